// The optional wait of a write for a first matched reader, counted through its two seams:
// the matched-status read and the sleep.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "davazad/common/dds/dds_writer.hpp"

namespace {

struct WaitCase {
  int64_t waitMicrosec;
  int readerFromRead;  // the status read that first sees a reader; 0: none comes
  int reads;
  int sleeps;
};

TEST(DdsWriterWait, ReadsAndSleepsFollowTheBudget) {
  const WaitCase cases[] = {
      {0, 0, 0, 0},
      {-20000, 0, 0, 0},
      {9999, 0, 0, 0},
      {9999, 1, 0, 0},
      {10000, 0, 1, 1},
      {10000, 1, 1, 0},
      {25000, 0, 2, 2},
      {25000, 2, 2, 1},
      {2000000, 0, 100, 100},
      {2000001, 0, 100, 100},
      {2000001, 30, 30, 29},
      {2000002, 0, 100, 100},
      {INT64_MAX, 0, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "wait " << c.waitMicrosec << ", reader from read " << c.readerFromRead);
    int reads = 0;
    std::vector<uint64_t> sleeps;
    davazad::common::WaitForFirstReader(
        c.waitMicrosec, [&] { return ++reads == c.readerFromRead; },
        [&](uint64_t microsec) { sleeps.push_back(microsec); });
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(sleeps, std::vector<uint64_t>(c.sleeps, 10000));
  }
}

}  // namespace
