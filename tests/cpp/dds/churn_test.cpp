// Subscribers created and released while samples flow: run under the sanitizers, this is
// where races between the DDS library's thread, the handler thread and release show.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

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
    ASSERT_TRUE(WaitUntil([&] { return received.load() >= 2; })) << "round " << round;
    subscriber.reset();
  }
  stop = true;
  writer.join();
}

}  // namespace
