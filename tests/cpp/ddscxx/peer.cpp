// The peer roles: write or read a seeded sequence of samples through this binding or through
// libddsc's C API with idlc's types, and the spawning of peers in other processes.

#include "peer.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "davazad_go.h"
#include "davazad_hg.h"
#include "ddscxx_test_support.hpp"

// The POSIX list of this process's environment strings; spawn copies it so that a child inherits
// all of it plus one extra variable.
extern char** environ;

namespace ddscxx_test {

namespace {

// Pairs each of our message types with the C struct idlc generates for it and that struct's topic
// descriptor. A type with no specialization below fails to compile in c_write and c_read.
template <typename T>
struct c_type;
// C##_desc pastes "_desc" onto the C type's name, which names the descriptor idlc emits next to
// each struct.
#define DDSCXX_C_TYPE(T, C)                                           \
  template <>                                                         \
  struct c_type<T> {                                                  \
    using type = C;                                                   \
    static const dds_topic_descriptor_t* desc() { return &C##_desc; } \
  };
DDSCXX_C_TYPE(go::LowCmd_, davazad_go_msg_dds__LowCmd_)
DDSCXX_C_TYPE(go::LowState_, davazad_go_msg_dds__LowState_)
DDSCXX_C_TYPE(go::WirelessController_, davazad_go_msg_dds__WirelessController_)
DDSCXX_C_TYPE(go::SportModeState_, davazad_go_msg_dds__SportModeState_)
DDSCXX_C_TYPE(hg::LowCmd_, davazad_hg_msg_dds__LowCmd_)
DDSCXX_C_TYPE(hg::LowState_, davazad_hg_msg_dds__LowState_)
#undef DDSCXX_C_TYPE

template <typename T>
std::vector<T> expected_samples(unsigned seed, int count) {
  // Both sides seed a fresh generator the same way and so derive the same samples on their own.
  // Only the seed and the count cross the process boundary.
  std::mt19937 rng(seed);
  std::vector<T> v;
  for (int i = 0; i < count; i++) v.push_back(random_sample<T>(rng));
  return v;
}

// Returns 0 only when exactly count samples arrived and each one, after canonical, has the same
// image as the seeded sample at its position. Otherwise it reports to stderr and returns 1.
template <typename T>
int check(const std::vector<T>& got, unsigned seed, int count) {
  const std::vector<T> want = expected_samples<T>(seed, count);
  if (got.size() != want.size()) {
    std::fprintf(stderr, "peer: %zu of %d samples arrived\n", got.size(), count);
    return 1;
  }
  for (size_t i = 0; i < want.size(); i++)
    if (!same_image(canonical(got[i]), want[i])) {
      std::fprintf(stderr, "peer: sample %zu differs\n", i);
      return 1;
    }
  return 0;
}

// Exit codes are 2 when no reader matched and 3 when not every sample was acknowledged within 20
// seconds. Waiting for acknowledgements keeps the writer alive until the reliable data is
// delivered; the writer is destroyed on return.
template <typename T>
int ours_write(const std::string& type, int version, unsigned seed, int count) {
  auto dp = lo_participant();
  dds::topic::Topic<T> topic(dp, peer_topic(type));
  dds::pub::Publisher pub(dp);
  dds::pub::DataWriter<T> writer(pub, topic, writer_qos(version));
  if (!wait_matched(writer)) return 2;
  for (const T& s : expected_samples<T>(seed, count)) writer.write(s);
  return dds_wait_for_acks(writer->get_ddsc_entity(), DDS_SECS(20)) == DDS_RETCODE_OK ? 0 : 3;
}

// Returns check's verdict on whatever wait_for(count) hands back. A shortfall shows up as exit
// code 1.
template <typename T>
int ours_read(const std::string& type, unsigned seed, int count) {
  auto dp = lo_participant();
  dds::topic::Topic<T> topic(dp, peer_topic(type));
  dds::sub::Subscriber sub(dp);
  Collector<T> collector;
  dds::sub::DataReader<T> reader(sub, topic, reader_qos());
  attach(reader, &collector);
  return check(collector.wait_for(count), seed, count);
}

// The C API side: a participant of its own on "lo", idlc's descriptor for the type.
struct CEntities {
  // Creates domain 0 from lo_config, a participant in it, and the topic under the name peer_topic
  // gives. It also builds the reliable keep-all QoS shared by the writer or reader. Failures are
  // not thrown; ok() reports them.
  explicit CEntities(const std::string& type, const dds_topic_descriptor_t* desc) {
    domain = dds_create_domain(0, lo_config().c_str());
    participant = dds_create_participant(0, nullptr, nullptr);
    topic = dds_create_topic(participant, desc, peer_topic(type).c_str(), nullptr, nullptr);
    qos = dds_create_qos();
    dds_qset_reliability(qos, DDS_RELIABILITY_RELIABLE, DDS_SECS(1));
    dds_qset_history(qos, DDS_HISTORY_KEEP_ALL, 0);
  }
  // Deleting the domain also deletes the participant, the topic and any writer or reader created
  // under them. The QoS object is not an entity, so it is freed on its own.
  ~CEntities() {
    dds_delete_qos(qos);
    dds_delete(domain);
  }
  // Handles of created entities are positive; a failed create returns a negative code.
  bool ok() const { return domain > 0 && participant > 0 && topic > 0; }
  dds_entity_t domain, participant, topic;
  dds_qos_t* qos;
};

template <typename T>
int c_write(const std::string& type, int version, unsigned seed, int count) {
  using C = typename c_type<T>::type;
  // The memcpy below treats idlc's struct and ours as the same bytes. This compile-time size check
  // is what guards that here.
  static_assert(sizeof(C) == sizeof(T), "idlc's type has our image");
  CEntities e(type, c_type<T>::desc());
  if (!e.ok()) return 4;
  // Version 2 selects XCDR2; any other value, such as 1 or 0, selects XCDR1.
  const dds_data_representation_id_t repr =
      version == 2 ? DDS_DATA_REPRESENTATION_XCDR2 : DDS_DATA_REPRESENTATION_XCDR1;
  dds_qset_data_representation(e.qos, 1, &repr);
  const dds_entity_t writer = dds_create_writer(e.participant, e.topic, e.qos, nullptr);
  if (writer < 0) return 4;
  // The wait ends when a reader has matched or when the status call fails (nonzero return). If
  // WaitUntil gives up, the role exits with 2.
  dds_publication_matched_status_t st{};
  if (!test_support::WaitUntil([&] {
        return dds_get_publication_matched_status(writer, &st) != 0 || st.current_count != 0;
      }))
    return 2;
  for (const T& s : expected_samples<T>(seed, count)) {
    C c;
    std::memcpy(static_cast<void*>(&c), &s, sizeof(C));
    if (dds_write(writer, &c) != DDS_RETCODE_OK) return 5;
  }
  return dds_wait_for_acks(writer, DDS_SECS(20)) == DDS_RETCODE_OK ? 0 : 3;
}

template <typename T>
int c_read(const std::string& type, unsigned seed, int count) {
  using C = typename c_type<T>::type;
  CEntities e(type, c_type<T>::desc());
  if (!e.ok()) return 4;
  const dds_entity_t reader = dds_create_reader(e.participant, e.topic, e.qos, nullptr);
  if (reader < 0) return 4;
  std::vector<T> got;
  // Takes one sample per call until count valid samples are collected. A take that finds nothing
  // returns false, so WaitUntil polls again. WaitUntil's own result is ignored because check
  // reports any shortfall. Samples without valid data are skipped, but their loans are still
  // returned.
  test_support::WaitUntil([&] {
    for (;;) {
      void* buf[1] = {nullptr};
      dds_sample_info_t info;
      // A null buf[0] asks dds_take to loan the sample instead of copying into caller storage.
      const int n = dds_take(reader, buf, &info, 1, 1);
      if (n <= 0) return false;
      if (info.valid_data) {
        T t;
        // Copies sizeof(C) bytes of idlc's sample into our struct. This relies on the two having
        // the same layout.
        std::memcpy(static_cast<void*>(&t), buf[0], sizeof(C));
        got.push_back(t);
      }
      dds_return_loan(reader, buf, n);
      if (static_cast<int>(got.size()) >= count) return true;
    }
  });
  return check(got, seed, count);
}

// A peer started by a test runs its role before any test is looked at, and exits.
const int peer_exit = [] {
  // An unset variable means an ordinary test run, so peer_exit is 0 and the tests go ahead.
  const char* spec = std::getenv("DDSCXX_PEER");
  if (spec == nullptr) return 0;
  std::istringstream in(spec);
  std::string role, type;
  int version = 1, count = 0;
  unsigned seed = 0;
  in >> role >> type >> version >> seed >> count;
  // Stays 9 when play_role throws.
  int rc = 9;
  try {
    rc = play_role(role, type, version, seed, count);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "peer %s: %s\n", role.c_str(), e.what());
  }
  // _Exit skips static destructors and atexit handlers, so stdio buffers are flushed by hand
  // first. Because this runs during static initialization, the process ends before main and gtest
  // never starts.
  std::fflush(nullptr);
  std::_Exit(rc);
}();

}  // namespace

std::string peer_topic(const std::string& type) { return "ddscxx/peer/" + type; }

int play_role(const std::string& role, const std::string& type, int version, unsigned seed,
              int count) {
  // Remains 8 when with_type does not recognise the type or the role is none of the four names.
  int rc = 8;  // unknown role or type
  with_type(type, [&](auto tag) {
    using T = typename decltype(tag)::type;
    if (role == "ours-write")
      rc = ours_write<T>(type, version, seed, count);
    else if (role == "ours-read")
      rc = ours_read<T>(type, seed, count);
    else if (role == "c-write")
      rc = c_write<T>(type, version, seed, count);
    else if (role == "c-read")
      rc = c_read<T>(type, seed, count);
  });
  return rc;
}

namespace {

// args[0] serves as both the program path and argv[0]; posix_spawn does no PATH search. The
// pointers refer into argv and extra_env, which must outlive the call. Returns -1 when the spawn
// fails.
pid_t spawn(const std::vector<std::string>& argv, const std::string& extra_env) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; e++) env.push_back(*e);
  if (!extra_env.empty()) env.push_back(const_cast<char*>(extra_env.c_str()));
  env.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) return -1;
  return pid;
}

}  // namespace

// On Linux, /proc/self/exe is this very executable, so the child is the same test binary; its
// static initialization turns it into a peer.
pid_t spawn_peer(const std::string& role, const std::string& type, int version, unsigned seed,
                 int count) {
  std::ostringstream spec;
  // For example, c-read on go2_lowcmd with version 1, seed 7920 and count 4 gives
  // "DDSCXX_PEER=c-read go2_lowcmd 1 7920 4".
  spec << "DDSCXX_PEER=" << role << ' ' << type << ' ' << version << ' ' << seed << ' ' << count;
  return spawn({"/proc/self/exe"}, spec.str());
}

pid_t spawn_shell(const std::string& command) { return spawn({"/bin/sh", "-c", command}, ""); }

// Returns -1 for a nonpositive pid, a failed wait or a death by signal.
int wait_peer(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ddscxx_test
