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

std::ostream& operator<<(std::ostream& os, const Case& c)
{
  return os << c.writer << " -> " << c.reader << " " << c.type << " XCDR" << c.version;
}

class AcrossProcesses : public ::testing::TestWithParam<Case> {};

// The reading side runs in a peer process, the writing side here; then the other way round.
TEST_P(AcrossProcesses, EverySampleArrivesIntact)
{
  const Case& c = GetParam();
  const unsigned seed = 7919u * static_cast<unsigned>(c.version) + static_cast<unsigned>(std::string(c.type).size());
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
INSTANTIATE_TEST_SUITE_P(Peers, AcrossProcesses, ::testing::ValuesIn(cases));

}  // namespace
