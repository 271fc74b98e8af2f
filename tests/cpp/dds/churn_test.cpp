// Subscribers created and released while samples flow: run under the sanitizers, this is
// where races between the DDS library's thread, the handler thread and release show.

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "channel_test_support.hpp"
#include "davazad/robot/channel/channel_publisher.hpp"
#include "davazad/robot/channel/channel_subscriber.hpp"

namespace {

using namespace channel_test;
using davazad::robot::ChannelPublisher;
using davazad::robot::ChannelSubscriber;

TEST(ChannelChurn, SubscribersComeAndGoWhileSamplesFlow) {
  InitFactoryOnLoopback();
  ChannelPublisher<Message> publisher("rt/churntest");
  publisher.InitChannel();
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (uint16_t keys = 0; !stop.load(); ++keys) {
      publisher.Write(MakeMessage(keys), 0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  for (int round = 0; round < 40; ++round) {
    std::atomic<int> received{0};
    auto subscriber = std::make_shared<ChannelSubscriber<Message>>("rt/churntest");
    // Queued and direct delivery, and a handler slow enough to overlap a release.
    subscriber->InitChannel(
        [&](const void* message) {
          received += static_cast<const Message*>(message)->lx > 0.f;
          std::this_thread::sleep_for(std::chrono::microseconds(300));
        },
        round % 3 == 2 ? 0 : 1);
    ASSERT_TRUE(test_support::WaitUntil([&] { return received.load() >= 2; })) << "round " << round;
    subscriber.reset();
  }
  stop = true;
  writer.join();
}

// Samples flow from several writing threads without pause while queued subscribers are
// created and released, from several threads at once. Every sample, a new subscriber's
// first included, must reach its handler on that subscriber's "rlsnr" thread: a listener
// attached before its queue exists hands the samples of that gap to the handler on the
// writing thread. The gap is short, so it takes many subscribers, and samples arriving from
// more than one thread, to hit it.
TEST(ChannelChurn, QueuedSubscriberDeliversEvenItsFirstSamplesOnItsHandlerThread) {
  constexpr int kWriters = 2;
  constexpr int kCreators = 8;
  constexpr int kSubscribersPerCreator = 75;
  const std::string topic = "rt/firstsampletest";
  InitFactoryOnLoopback();
  std::vector<std::unique_ptr<ChannelPublisher<Message>>> publishers;
  for (int i = 0; i < kWriters; ++i) {
    publishers.push_back(std::make_unique<ChannelPublisher<Message>>(topic));
    publishers.back()->InitChannel();
  }

  std::atomic<bool> stop{false};
  std::atomic<int> received{0};
  std::mutex mutex;
  std::string wrongThread;
  const auto onWrongThread = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return !wrongThread.empty();
  };
  const auto handler = [&](const void*) {
    const std::string name = CurrentThreadName();
    if (name != "rlsnr") {
      std::lock_guard<std::mutex> lock(mutex);
      wrongThread = name;
    }
    ++received;
  };

  std::vector<std::thread> writers;
  for (auto& publisher : publishers) {
    writers.emplace_back([&stop, &publisher] {
      pthread_setname_np(pthread_self(), "sampleWriter");
      for (uint16_t keys = 0; !stop.load(); ++keys) {
        publisher->Write(MakeMessage(keys), 0);
      }
    });
  }
  std::vector<std::thread> creators;
  for (int i = 0; i < kCreators; ++i) {
    creators.emplace_back([&] {
      for (int n = 0; n < kSubscribersPerCreator && !onWrongThread(); ++n) {
        ChannelSubscriber<Message> subscriber(topic);
        subscriber.InitChannel(handler, 1);
      }
    });
  }
  for (auto& creator : creators) {
    creator.join();
  }
  stop = true;
  for (auto& writer : writers) {
    writer.join();
  }

  EXPECT_FALSE(onWrongThread()) << "a handler ran on \"" << wrongThread << "\"";
  EXPECT_GT(received.load(), 0);
}

}  // namespace
