// The bounded queue between the DDS library's thread and a subscriber's handler thread.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "davazad/common/dds/dds_block_queue.hpp"
#include "test_support/wait_until.hpp"

namespace {

using davazad::common::BlockQueue;

// Put returns whether it dropped an element to make room, recorded here per put.
struct PutCase {
  uint64_t capacity;
  int puts;                    // puts 1..puts
  std::vector<bool> evicted;   // per put
  std::vector<int> remaining;  // oldest first
};

// A full queue drops its oldest element. With capacity 3 and puts 1 to 5, puts 4 and 5 each evict,
// leaving 3, 4, 5 for Get in that order.
TEST(BlockQueue, FullQueueDropsItsOldestElement) {
  const PutCase cases[] = {
      {1, 1, {false}, {1}},
      {1, 3, {false, true, true}, {3}},
      {3, 5, {false, false, false, true, true}, {3, 4, 5}},
      {0, 4, {false, false, false, false}, {1, 2, 3, 4}},  // 0: as many as an int32 counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", puts " << c.puts);
    BlockQueue<int> queue(c.capacity);
    std::vector<bool> evicted;
    for (int i = 1; i <= c.puts; ++i) {
      evicted.push_back(queue.Put(i));
    }
    EXPECT_EQ(evicted, c.evicted);
    std::atomic<bool> stop{false};
    std::vector<int> taken;
    // Gets only as many elements as are expected, because a Get on an empty queue waits until a
    // Put or a Stop.
    for (size_t i = 0; i < c.remaining.size(); ++i) {
      int element = 0;
      ASSERT_TRUE(queue.Get(element, stop));
      taken.push_back(element);
    }
    EXPECT_EQ(taken, c.remaining);
  }
}

// After Stop, Get returns false even though an element is still queued. Stop also sets the flag it
// is given.
TEST(BlockQueue, StopIsSeenBeforeQueuedElements) {
  BlockQueue<int> queue(4);
  queue.Put(1);
  std::atomic<bool> stop{false};
  queue.Stop(stop);
  EXPECT_TRUE(stop.load());
  int element = 0;
  EXPECT_FALSE(queue.Get(element, stop));
}

// The taker loops until Get returns false. The Put wakes it to take 7, and the later Stop wakes it
// from its next wait so that join returns.
TEST(BlockQueue, WaitingTakerIsWokenByPutAndByStop) {
  BlockQueue<int> queue(1);
  std::atomic<bool> stop{false};
  std::atomic<int> taken{0};
  std::atomic<bool> returned{false};
  std::thread taker([&] {
    int element = 0;
    while (queue.Get(element, stop)) {
      taken += element;
    }
    returned = true;
  });
  queue.Put(7);
  EXPECT_TRUE(test_support::WaitUntil([&] { return taken.load() == 7; }));
  queue.Stop(stop);
  taker.join();
  EXPECT_TRUE(returned.load());
}

}  // namespace
