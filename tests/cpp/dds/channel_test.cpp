// Publishers and subscribers over the process's participant on the loopback interface.
// Publishers are declared before subscribers so that a subscriber goes first.

#include <gtest/gtest.h>

#include <dds/dds.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "channel_test_support.hpp"
#include "davazad/common/exception.hpp"
#include "davazad/robot/channel/channel_publisher.hpp"
#include "davazad/robot/channel/channel_subscriber.hpp"

namespace {

using namespace channel_test;
using davazad::common::CommonException;
using davazad::robot::ChannelPublisher;
using davazad::robot::ChannelSubscriber;

// Every test below uses this one topic, each with its own publisher and subscriber objects.
const char kTopic[] = "rt/channeltest";

// Writers (or readers) that exist in this process, counted by libddsc itself.
int CountEndpoints(bool writers) {
  // Walks the entity tree three levels deep: up to 4 participants, up to 64 children of each, and
  // up to 64 children of each of those. An entity counts as a writer when
  // dds_get_publication_matched_status succeeds on it, and as a reader when
  // dds_get_subscription_matched_status does. Any other kind makes the call fail and adds nothing.
  // A negative return from a lookup leaves its loop empty.
  dds_entity_t participants[4];
  const dds_return_t np = dds_lookup_participant(0, participants, 4);
  int count = 0;
  for (dds_return_t p = 0; p < np && p < 4; ++p) {
    dds_entity_t groups[64];
    const dds_return_t ng = dds_get_children(participants[p], groups, 64);
    for (dds_return_t g = 0; g < ng && g < 64; ++g) {
      dds_entity_t endpoints[64];
      const dds_return_t ne = dds_get_children(groups[g], endpoints, 64);
      for (dds_return_t e = 0; e < ne && e < 64; ++e) {
        // Only the return code is used, so no status struct is passed.
        const dds_return_t rc = writers
                                    ? dds_get_publication_matched_status(endpoints[e], nullptr)
                                    : dds_get_subscription_matched_status(endpoints[e], nullptr);
        // The comparison converts to 1 or 0, so each endpoint of the asked kind adds exactly one.
        count += rc == DDS_RETCODE_OK;
      }
    }
  }
  return count;
}

// Counts deliveries and remembers the keys, safely from any thread.
class Counter {
public:
  // The returned handler captures this Counter, so the Counter must outlive any subscriber holding
  // it. Every test declares its Counter before its subscriber, which is therefore destroyed first.
  davazad::common::DdsMessageHandler Handler() {
    return [this](const void* message) {
      std::lock_guard<std::mutex> lock(mMutex);
      // The message pointer is read as a Message, and only its keys field is kept, in arrival
      // order.
      mKeys.push_back(static_cast<const Message*>(message)->keys);
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeys.size();
  }
  std::vector<uint16_t> Keys() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeys;
  }

private:
  std::mutex mMutex;
  std::vector<uint16_t> mKeys;
};

// Writes until `counter` has seen more than it had; the bound is generous.
bool Deliver(ChannelPublisher<Message>& publisher, Counter& counter, uint16_t keys) {
  // The predicate writes one sample each time it is evaluated, so a sample written before the
  // reader is matched is simply followed by another. It succeeds once the count exceeds the one
  // taken here. Example: before is 0, a first write arrives too early and is lost, then the second
  // raises the count to 1 and Deliver returns true.
  const size_t before = counter.Count();
  return test_support::WaitUntil([&] {
    publisher.Write(MakeMessage(keys), 0);
    return counter.Count() > before;
  });
}

class ChannelTest : public testing::Test {
protected:
  // Runs before every test. The factory comes from Instance(), so each test calls Init on the same
  // process-wide object.
  void SetUp() override { InitFactoryOnLoopback(); }
};

TEST_F(ChannelTest, PublisherWritesNothingBeforeItsChannelExists) {
  ChannelPublisher<Message> publisher(kTopic);
  Counter counter;
  ChannelSubscriber<Message> subscriber(kTopic);
  subscriber.InitChannel(counter.Handler(), 1);

  // Before InitChannel the write is refused and no writer exists in the process, so key 1 never
  // reaches the counter and the first key it sees is 2.
  EXPECT_FALSE(publisher.Write(MakeMessage(1), 0));
  EXPECT_EQ(CountEndpoints(true), 0);
  publisher.InitChannel();
  ASSERT_TRUE(Deliver(publisher, counter, 2));
  EXPECT_EQ(counter.Keys().front(), 2);
}

TEST_F(ChannelTest, PublisherInitPausesAndASecondInitReplacesTheChannel) {
  ChannelPublisher<Message> publisher(kTopic);
  Counter counter;
  ChannelSubscriber<Message> subscriber(kTopic);
  subscriber.InitChannel(counter.Handler(), 1);

  for (uint16_t round : {1, 2}) {
    SCOPED_TRACE(round);
    // Each InitChannel, both the first and the one that replaces it, must take at least 100 ms.
    // Afterwards the process holds exactly one writer, so the second call replaced the writer
    // rather than adding one.
    const auto start = std::chrono::steady_clock::now();
    publisher.InitChannel();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(CountEndpoints(true), 1);
    ASSERT_TRUE(Deliver(publisher, counter, round));
  }
}

TEST_F(ChannelTest, SubscriberSecondInitReplacesTheChannelAndItsHandler) {
  ChannelPublisher<Message> publisher(kTopic);
  publisher.InitChannel();
  Counter first;
  Counter second;
  ChannelSubscriber<Message> subscriber(kTopic);
  subscriber.InitChannel(first.Handler(), 1);
  ASSERT_TRUE(Deliver(publisher, first, 1));

  // Replacing the channel installs the second handler. The reader count stays at one, and two more
  // deliveries to the second Counter leave the first one's count unchanged.
  subscriber.InitChannel(second.Handler(), 1);
  const size_t firstCount = first.Count();  // final: the old reader and its thread are gone
  EXPECT_EQ(CountEndpoints(false), 1);
  ASSERT_TRUE(Deliver(publisher, second, 2));
  ASSERT_TRUE(Deliver(publisher, second, 3));
  EXPECT_EQ(first.Count(), firstCount);
}

TEST_F(ChannelTest, EmptyHandlerIsRefusedAndLeavesTheChannelAsItWas) {
  ChannelPublisher<Message> publisher(kTopic);
  publisher.InitChannel();
  Counter counter;
  ChannelSubscriber<Message> subscriber(kTopic);
  // A default-constructed handler is empty, which InitChannel refuses.
  const davazad::common::DdsMessageHandler empty;

  const auto expectRefused = [&](int64_t queueLen) {
    try {
      subscriber.InitChannel(empty, queueLen);
      ADD_FAILURE() << "nothing thrown";
    } catch (const CommonException& e) {
      // The refusal carries code 1001 and its text. Its throw site names the subscriber header,
      // the templated InitChannel as the compiler spells it with MSG bound to Message, and a
      // positive line.
      EXPECT_EQ(e.GetCode(), 1001);
      EXPECT_STREQ(e.what(), "subscribe handler is invalid");
      EXPECT_NE(e.GetFile().find("channel_subscriber.hpp"), std::string::npos);
      EXPECT_NE(e.GetFunction().find("ChannelSubscriber<MSG>::InitChannel() [with MSG = "
                                     "davazad_go::msg::dds_::WirelessController_]"),
                std::string::npos)
          << e.GetFunction();
      EXPECT_GT(e.GetLine(), 0);
    }
  };
  // Refused before any channel exists, so no reader is created.
  expectRefused(1);
  EXPECT_EQ(CountEndpoints(false), 0);

  subscriber.InitChannel(counter.Handler(), 1);
  // Refused after a working channel: the existing reader stays, the count is still one, and it
  // keeps delivering.
  expectRefused(5);
  EXPECT_EQ(CountEndpoints(false), 1);
  ASSERT_TRUE(Deliver(publisher, counter, 1));
}

TEST_F(ChannelTest, QueueLengthChoosesTheHandlersThread) {
  struct Case {
    int64_t queueLen;
    bool onHandlerThread;
  };
  ChannelPublisher<Message> publisher(kTopic);
  publisher.InitChannel();
  // Lengths beyond an int32 keep their meaning: -(2^32 - 1) would wrap to 1, INT64_MAX to -1.
  for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{-1, false},
                       Case{-4294967295LL, false}, Case{INT64_MAX, true}}) {
    SCOPED_TRACE(c.queueLen);
    std::mutex mutex;
    std::vector<std::string> threads;
    // A fresh subscriber for each case, destroyed when the iteration ends, so the current case's
    // handler is the only one recording.
    ChannelSubscriber<Message> subscriber(kTopic);
    subscriber.InitChannel(
        [&](const void*) {
          const std::string name = CurrentThreadName();
          std::lock_guard<std::mutex> lock(mutex);
          threads.push_back(name);
        },
        c.queueLen);
    ASSERT_TRUE(test_support::WaitUntil([&] {
      publisher.Write(MakeMessage(1), 0);
      std::lock_guard<std::mutex> lock(mutex);
      return !threads.empty();
    }));
    std::lock_guard<std::mutex> lock(mutex);
    // Positive lengths, INT64_MAX included, run the handler on the thread named rlsnr. Zero and
    // negative lengths, -(2^32 - 1) included, run it elsewhere.
    EXPECT_EQ(threads.front() == "rlsnr", c.onHandlerThread) << threads.front();
  }
}

TEST_F(ChannelTest, FailedHandlerEndsOnlyItsOwnSubscriber) {
  ChannelPublisher<Message> publisher(kTopic);
  publisher.InitChannel();
  std::atomic<int> failingCalls{0};
  ChannelSubscriber<Message> failing(kTopic);
  failing.InitChannel(
      [&](const void*) {
        ++failingCalls;
        throw std::runtime_error("handler failed");
      },
      1);
  Counter healthy;
  ChannelSubscriber<Message> other(kTopic);
  other.InitChannel(healthy.Handler(), 1);

  // Keeps writing until the failing handler has run once.
  ASSERT_TRUE(test_support::WaitUntil([&] {
    publisher.Write(MakeMessage(1), 0);
    return failingCalls.load() > 0;
  }));
  // Five more samples reach the other subscriber, while the failing one is not called again and
  // its count stays at one.
  for (uint16_t keys = 2; keys < 7; ++keys) {
    ASSERT_TRUE(Deliver(publisher, healthy, keys));
  }
  EXPECT_EQ(failingCalls.load(), 1);
}

}  // namespace
