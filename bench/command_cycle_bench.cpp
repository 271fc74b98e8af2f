// Cost of one command cycle (build, CRC, encode, write) against the CRC alone and against a raw
// libddsc write of the same message bytes, and heap allocations per cycle on the calling thread.
// The write reaches the interface's own command reader on this thread, so the counts include the
// receive path: one malloc for the serialized sample, and two news for the copy that the reader
// queues and its queue node; the reader's take itself allocates nothing.
// Runs in a loopback-only namespace (scripts/run-bench.sh) on interface "lo".

#include <dds/dds.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "davazad_hg.h"  // idlc's C type and topic descriptor of the same IDL
#include "interface/crc32.hpp"
#include "interface/dravik_interface.hpp"

using namespace davazad::robot;

// ---- allocation counting on the measuring thread
// ------------------------------------------------- operator new is replaced for C++ allocations;
// malloc/calloc/realloc are interposed so that the DDS library's own allocations are seen too.
static __thread long tl_news = 0;
static __thread long tl_mallocs = 0;
static __thread bool tl_counting = false;

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

extern "C" void* malloc(size_t n) {
  if (tl_counting) ++tl_mallocs;
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m) {
  if (tl_counting) ++tl_mallocs;
  return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, size_t n) {
  if (tl_counting) ++tl_mallocs;
  return __libc_realloc(p, n);
}

void* operator new(size_t n) {
  if (tl_counting) ++tl_news;
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Released the way operator new allocated: the compiler pairs std::free with malloc only.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }

namespace {

struct Counting {
  long news0 = tl_news, mallocs0 = tl_mallocs;
  Counting() { tl_counting = true; }
  ~Counting() { tl_counting = false; }
  void Report(benchmark::State& state) const {
    tl_counting = false;
    const double n = static_cast<double>(state.iterations());
    state.counters["new_per_cycle"] = static_cast<double>(tl_news - news0) / n;
    state.counters["malloc_per_cycle"] = static_cast<double>(tl_mallocs - mallocs0) / n;
  }
};

// One commanding HG interface for the whole run; its own thread keeps sending at 500 Hz too.
DravikInterface& Robot() {
  static std::shared_ptr<DravikInterface> robot = [] {
    auto r = DravikInterface::CreateG1("lo", MessageType::HG);
    PyMotorCommand cmd = r->CreateZeroCommand();
    for (int i = 0; i < r->GetNumMotors(); ++i) cmd.q_target[i] = 0.1f * i;
    r->WriteLowCommand(cmd);
    return r;
  }();
  return *robot;
}

davazad_hg::msg::dds_::LowCmd_ StampedCommand() {
  davazad_hg::msg::dds_::LowCmd_ msg;
  for (std::size_t i = 0; i < 29; ++i) {
    msg.motor_cmd[i].mode = 1;
    msg.motor_cmd[i].q = 0.1f * i;
    msg.motor_cmd[i].kp = 60.0f;
    msg.motor_cmd[i].kd = 1.0f;
  }
  msg.crc = Crc32Core(reinterpret_cast<const uint32_t*>(&msg), 250);
  return msg;
}

void CrcAlone(benchmark::State& state) {
  const auto msg = StampedCommand();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Crc32Core(reinterpret_cast<const uint32_t*>(&msg), 250));
  }
}

void RawDdsWrite(benchmark::State& state) {
  Robot();  // the process's domain is configured for "lo" by the interface's factory
  const dds_entity_t participant = dds_create_participant(0, nullptr, nullptr);
  const dds_entity_t topic = dds_create_topic(participant, &davazad_hg_msg_dds__LowCmd__desc,
                                              "bench/lowcmd", nullptr, nullptr);
  // Like the interface's own command subscriber, a local reader receives every write.
  dds_qos_t* qos = dds_create_qos();
  dds_qset_durability(qos, DDS_DURABILITY_VOLATILE);
  dds_qset_history(qos, DDS_HISTORY_KEEP_LAST, 1);
  const dds_entity_t writer = dds_create_writer(participant, topic, qos, nullptr);
  const dds_entity_t reader = dds_create_reader(participant, topic, qos, nullptr);
  dds_delete_qos(qos);
  if (participant < 0 || topic < 0 || writer < 0 || reader < 0) {
    state.SkipWithError("libddsc entities");
    return;
  }
  const auto stamped = StampedCommand();
  davazad_hg_msg_dds__LowCmd_ sample;
  static_assert(sizeof sample == sizeof stamped, "same image");
  std::memcpy(&sample, &stamped, sizeof sample);
  {
    Counting counting;
    for (auto _ : state) {
      dds_write(writer, &sample);
    }
    counting.Report(state);
  }
  dds_delete(participant);
}

void FullCycle(benchmark::State& state) {
  DravikInterface& robot = Robot();
  Counting counting;
  for (auto _ : state) {
    robot.LowCommandWriter();
  }
  counting.Report(state);
}

BENCHMARK(CrcAlone)->Name("command_cycle/baseline");
BENCHMARK(RawDdsWrite)->Name("command_cycle/raw_libddsc_write");
BENCHMARK(FullCycle)->Name("command_cycle/full_cycle");

}  // namespace

BENCHMARK_MAIN();
