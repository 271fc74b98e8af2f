// Samples across processes, inside the one private loopback-only network namespace: our
// writer to our reader, and ours against libddsc's C API on idlc's types for the same IDL,
// both ways. Type matching between different implementations relies on our type information.

#include <gtest/gtest.h>

#include "ddscxx_test_support.hpp"
#include "peer.hpp"

using namespace ddscxx_test;

namespace {

struct Case {
  const char* type;
  const char* writer;  // role of the writing side
  const char* reader;
  int version;  // the writer's data representation
};

std::string name_of(const Case& c) {
  std::string name = std::string(c.writer) + "_to_" + c.reader + "_" + c.type + "_xcdr" +
                     std::to_string(c.version);
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << name_of(c); }
std::string case_name(const ::testing::TestParamInfo<Case>& info) { return name_of(info.param); }

class AcrossProcesses : public ::testing::TestWithParam<Case> {};

// The reading side runs in a peer process, the writing side here; then the other way round.
TEST_P(AcrossProcesses, EverySampleArrivesIntact) {
  const Case& c = GetParam();
  const unsigned seed =
      7919u * static_cast<unsigned>(c.version) + static_cast<unsigned>(std::string(c.type).size());
  const int count = 4;
  const pid_t far_reader = spawn_peer(c.reader, c.type, c.version, seed, count);
  ASSERT_GT(far_reader, 0);
  EXPECT_EQ(play_role(c.writer, c.type, c.version, seed, count), 0);
  EXPECT_EQ(wait_peer(far_reader), 0);

  const pid_t far_writer = spawn_peer(c.writer, c.type, c.version, seed + 1, count);
  ASSERT_GT(far_writer, 0);
  EXPECT_EQ(play_role(c.reader, c.type, c.version, seed + 1, count), 0);
  EXPECT_EQ(wait_peer(far_writer), 0);
}

const Case cases[] = {
    {"hg_lowstate", "ours-write", "ours-read", 1},
    {"go2_lowcmd", "ours-write", "ours-read", 2},
    {"go2_lowcmd", "ours-write", "c-read", 1},
    {"go2_lowstate", "ours-write", "c-read", 2},
    {"wirelesscontroller", "ours-write", "c-read", 1},
    {"sportmodestate", "ours-write", "c-read", 2},
    {"hg_lowcmd", "ours-write", "c-read", 1},
    {"hg_lowstate", "ours-write", "c-read", 2},
    {"go2_lowcmd", "c-write", "ours-read", 2},
    {"go2_lowstate", "c-write", "ours-read", 1},
    {"wirelesscontroller", "c-write", "ours-read", 2},
    {"sportmodestate", "c-write", "ours-read", 1},
    {"hg_lowcmd", "c-write", "ours-read", 2},
    {"hg_lowstate", "c-write", "ours-read", 1},
};
INSTANTIATE_TEST_SUITE_P(Peers, AcrossProcesses, ::testing::ValuesIn(cases), case_name);

}  // namespace

namespace {

// Through a peer on the PyPI cyclonedds package: it receives what we write on one topic and
// publishes what it received on another, where we read it back. Values pass through its own
// type declarations and JSON, so both directions must keep every member.
struct PyCase {
  const char* type;
  int version;  // our writer's and the peer's data representation
};
std::ostream& operator<<(std::ostream& os, const PyCase& c) {
  return os << c.type << "_xcdr" << c.version;
}

class PythonPeer : public ::testing::TestWithParam<PyCase> {};

template <typename T>
void relay_through_python(const std::string& type, int version) {
  const std::string out = "ddscxx/py/out/" + type, back = "ddscxx/py/back/" + type;
  const std::string py = std::string(DRAVIK_SOURCE_DIR) + "/.venv/bin/python ";
  const std::string peer = std::string(DRAVIK_SOURCE_DIR) + "/tests/peers/py_peer.py ";
  const int count = 3;
  auto dp = lo_participant();
  dds::sub::Subscriber sub(dp);
  dds::pub::Publisher pub(dp);
  dds::topic::Topic<T> back_topic(dp, back);
  Collector<T> collector;
  dds::sub::DataReader<T> reader(sub, back_topic, reader_qos());
  attach(reader, &collector);

  const pid_t relay =
      spawn_shell(py + peer + "receive " + type + " --topic " + out + " --count 3 | " + py + peer +
                  "publish " + type + " --topic " + back + " --xcdr " + std::to_string(version));
  ASSERT_GT(relay, 0);
  dds::topic::Topic<T> out_topic(dp, out);
  dds::pub::DataWriter<T> writer(pub, out_topic, writer_qos(version));
  ASSERT_TRUE(wait_matched(writer)) << "the Python peer did not appear";
  std::mt19937 rng(static_cast<unsigned>(version * 31 + count));
  std::vector<T> sent;
  for (int i = 0; i < count; i++) {
    sent.push_back(random_sample<T>(rng));
    writer.write(sent.back());
  }
  const std::vector<T> got = collector.wait_for(sent.size());
  EXPECT_EQ(wait_peer(relay), 0);
  ASSERT_EQ(got.size(), sent.size());
  for (size_t i = 0; i < sent.size(); i++)
    EXPECT_TRUE(same_image(canonical(got[i]), sent[i])) << "sample " << i;
}

TEST_P(PythonPeer, ValuesSurviveTheRoundTrip) {
  const std::string type = GetParam().type;
  const int version = GetParam().version;
  ASSERT_TRUE(with_type(
      type, [&](auto tag) { relay_through_python<typename decltype(tag)::type>(type, version); }));
}

INSTANTIATE_TEST_SUITE_P(Python, PythonPeer,
                         ::testing::Values(PyCase{"go2_lowcmd", 1}, PyCase{"go2_lowstate", 2},
                                           PyCase{"wirelesscontroller", 1},
                                           PyCase{"sportmodestate", 2}, PyCase{"hg_lowcmd", 2},
                                           PyCase{"hg_lowstate", 1}),
                         [](const auto& info) {
                           return std::string(info.param.type) + "_xcdr" +
                                  std::to_string(info.param.version);
                         });

}  // namespace
