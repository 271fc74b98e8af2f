// Write-to-listener latency of the HG LowState_ between two processes over "lo": a ping is
// written, an echo process's listener writes it back, and our listener sees the pong. Our
// binding on both ends against libddsc's C API on idlc's type on both ends, in the same run.
// Run inside a private loopback-only network namespace (scripts/run-bench.sh does).

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "davazad_hg.h"
#include "dds/dds.hpp"
#include "idl/hg/davazad_hg.hpp"

// The process environment, copied into the echo child's environment by spawn_echo.
extern char** environ;

namespace {

using Msg = davazad_hg::msg::dds_::LowState_;
using CMsg = davazad_hg_msg_dds__LowState_;
// CEnd::ping copies sizeof(CMsg) bytes out of our message, so the two types must have the same
// size.
static_assert(sizeof(Msg) == sizeof(CMsg), "idlc's type has our image");

// A CycloneDDS XML configuration that limits the domain to the "lo" interface. Both kinds of end
// pass it when they create domain 0.
const char* lo_config =
    "<CycloneDDS><Domain><General><Interfaces><NetworkInterface "
    "name=\"lo\"/></Interfaces></General></Domain>"
    "</CycloneDDS>";

// Latest tick seen on the pong topic, and a wake-up for the pinging thread.
struct Pong {
  // The listener thread calls seen and the pinging thread calls wait. The mutex guards tick.
  std::mutex m;
  std::condition_variable cv;
  uint32_t tick = 0;
  // The tick is stored under the lock and the waiter is notified after the lock is released. Each
  // new tick overwrites the previous one.
  void seen(uint32_t t) {
    {
      std::lock_guard<std::mutex> lock(m);
      tick = t;
    }
    cv.notify_one();
  }
  // Returns true once tick equals t and false after 5 s. A pong for t that arrives after the
  // timeout is lost, because the next ping waits for t+1.
  bool wait(uint32_t t) {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, std::chrono::seconds(5), [&] { return tick == t; });
  }
};

// ---- our binding ----

struct OursEnd {
  using Write = void (*)(OursEnd&, const Msg&);
  struct Listener : dds::sub::NoOpDataReaderListener<Msg> {
    explicit Listener(OursEnd& e) : end(e) {}
    // Takes every available sample and passes on only those with valid data, so samples that carry
    // only status info are ignored.
    void on_data_available(dds::sub::DataReader<Msg>& r) override {
      for (const auto& s : r.take())
        if (s.info().valid()) end.on_sample(s.data());
    }
    OursEnd& end;
  };

  // Members are built in declaration order: participant, publisher, subscriber, topics, writer,
  // reader, then the listener, which needs *this.
  OursEnd(const char* in, const char* out, bool echo)
      : dp(0, dds::domain::DomainParticipant::default_participant_qos(), nullptr,
           dds::core::status::StatusMask::none(), lo_config),
        pub(dp),
        sub(dp),
        in_topic(dp, in),
        out_topic(dp, out),
        writer(pub, out_topic),
        reader(sub, in_topic),
        listener(*this),
        echo(echo) {
    // The listener is attached after every member is built, with the reader locked while it is
    // set, so on_sample never sees a half-built end.
    reader->lock();
    reader->listener_set(&listener, dds::core::status::StatusMask::data_available());
    reader->unlock();
  }
  // Members are destroyed in reverse order, so listener would go before reader. Nulling reader
  // here removes the reader first, while its listener still exists.
  ~OursEnd() { reader = dds::core::null; }

  // The echo end writes each sample back on its out topic, while the pinging end records its tick.
  void on_sample(const Msg& m) {
    if (echo)
      writer.write(m);
    else
      pong.seen(m.tick);
  }
  void ping(Msg& m) { writer.write(m); }

  dds::domain::DomainParticipant dp;
  dds::pub::Publisher pub;
  dds::sub::Subscriber sub;
  dds::topic::Topic<Msg> in_topic, out_topic;
  dds::pub::DataWriter<Msg> writer;
  dds::sub::DataReader<Msg> reader;
  Listener listener;
  Pong pong;
  bool echo;
};

// ---- libddsc's C API ----

struct CEnd {
  // Domain 0 is created from lo_config before the participant, so the participant joins a domain
  // that uses only "lo".
  CEnd(const char* in, const char* out, bool echo) : echo(echo) {
    domain = dds_create_domain(0, lo_config);
    dp = dds_create_participant(0, nullptr, nullptr);
    const dds_entity_t in_topic =
        dds_create_topic(dp, &davazad_hg_msg_dds__LowState__desc, in, nullptr, nullptr);
    const dds_entity_t out_topic =
        dds_create_topic(dp, &davazad_hg_msg_dds__LowState__desc, out, nullptr, nullptr);
    writer = dds_create_writer(dp, out_topic, nullptr, nullptr);
    dds_listener_t* l = dds_create_listener(this);
    dds_lset_data_available(l, on_data);
    reader = dds_create_reader(dp, in_topic, nullptr, l);
    // The reader holds its own copy of the listener settings, so the listener object can be
    // deleted here.
    dds_delete_listener(l);
  }
  // Deleting the domain also deletes every entity created in it.
  ~CEnd() { dds_delete(domain); }

  static void on_data(dds_entity_t rd, void* arg) {
    // One loaned take of what is there, as our reader's take does.
    auto* self = static_cast<CEnd*>(arg);
    // Null buffer pointers ask dds_take to lend up to 16 samples. Those loans are returned below
    // only when n > 0, since n < 0 means an error.
    constexpr int max = 16;
    void* buf[max] = {nullptr};
    dds_sample_info_t info[max];
    const int n = dds_take(rd, buf, info, max, max);
    for (int i = 0; i < n; i++) {
      if (!info[i].valid_data) continue;
      const auto* m = static_cast<const CMsg*>(buf[i]);
      if (self->echo)
        dds_write(self->writer, m);
      else
        self->pong.seen(m->tick);
    }
    if (n > 0) dds_return_loan(rd, buf, n);
  }
  void ping(Msg& m) {
    CMsg c;
    std::memcpy(static_cast<void*>(&c), &m, sizeof(c));
    dds_write(writer, &c);
  }

  dds_entity_t domain, dp, writer, reader;
  Pong pong;
  bool echo;
};

// ---- the echo process: this executable again, with DDSCXX_ECHO=ours or c ----

const int echo_exit = [] {
  // A static initializer that runs before main. When DDSCXX_ECHO is set, this process becomes the
  // echo: it blocks in pause until a signal ends it, and _Exit keeps it from reaching the
  // benchmarks.
  const char* kind = std::getenv("DDSCXX_ECHO");
  if (kind == nullptr) return 0;
  if (std::string(kind) == "ours") {
    OursEnd e("bench/ping", "bench/pong", true);
    pause();
  } else {
    CEnd e("bench/ping", "bench/pong", true);
    pause();
  }
  std::_Exit(0);
}();

// Starts this same executable through /proc/self/exe with the parent's environment plus
// DDSCXX_ECHO=kind. Returns the child's pid, or -1 if posix_spawn fails.
pid_t spawn_echo(const char* kind) {
  std::string env = std::string("DDSCXX_ECHO=") + kind;
  std::vector<char*> envp;
  for (char** e = environ; *e; e++) envp.push_back(*e);
  envp.push_back(env.data());
  envp.push_back(nullptr);
  char arg0[] = "/proc/self/exe";
  char* argv[] = {arg0, nullptr};
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

template <typename End>
void round_trip(benchmark::State& state, const char* echo_kind) {
  const pid_t echo = spawn_echo(echo_kind);
  {
    // Its topics are the mirror of the echo's: it reads "bench/pong" and writes "bench/ping".
    End end("bench/pong", "bench/ping", false);
    Msg m;
    uint32_t tick = 0;
    // Until the echo answers, both directions are not yet matched.
    bool up = false;
    // Warm-up: up to 200 pings, each waiting up to 5 s for the matching tick. The second check
    // catches a pong that lands just after the wait times out.
    for (int i = 0; i < 200 && !up; i++) {
      m.tick = ++tick;
      end.ping(m);
      up = end.pong.wait(tick) || end.pong.tick == tick;
    }
    if (!up) state.SkipWithError("the echo process did not answer");
    // Each iteration is one round trip. The tick goes up every time, so a late pong from an
    // earlier ping cannot satisfy the wait.
    for (auto _ : state) {
      m.tick = ++tick;
      end.ping(m);
      if (!end.pong.wait(tick)) {
        state.SkipWithError("a pong went missing");
        break;
      }
    }
  }
  // The echo child sits in pause, so SIGTERM ends it, and waitpid reaps it before the next
  // benchmark spawns its own.
  kill(echo, SIGTERM);
  waitpid(echo, nullptr, 0);
}

void BM_baseline(benchmark::State& state) { round_trip<CEnd>(state, "c"); }
void BM_ours(benchmark::State& state) { round_trip<OursEnd>(state, "ours"); }

}  // namespace

// Wall-clock time, because the pinging thread mostly sleeps in wait. Each variant runs exactly
// 20000 round trips.
BENCHMARK(BM_baseline)->Name("lowstate_round_trip/baseline")->UseRealTime()->Iterations(20000);
BENCHMARK(BM_ours)->Name("lowstate_round_trip/ours")->UseRealTime()->Iterations(20000);

BENCHMARK_MAIN();
