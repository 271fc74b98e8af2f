// The command thread's idle reporting and the teardown order: nothing of an interface runs after
// its destructor has returned, even while samples keep arriving.

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <dds/dds.h>
#include <gtest/gtest.h>

#include "davazad/common/exception.hpp"
#include "interface/dravik_interface.hpp"
#include "interface/idle_counter.hpp"
#include "interface_test_support.hpp"

using namespace davazad::robot;

namespace {

constexpr char kOdomTopic[] = "rt/odommodestate";

// While set, creating a reader on the topic of this name fails as if the DDS library were out of
// resources. The test executable links the binding's dds_create_reader calls to the wrapper below.
std::atomic<const char*> refused_reader_topic{nullptr};

}  // namespace

extern "C" dds_entity_t __real_dds_create_reader(dds_entity_t subscriber, dds_entity_t topic,
                                                 const dds_qos_t* qos,
                                                 const dds_listener_t* listener);

extern "C" dds_entity_t __wrap_dds_create_reader(dds_entity_t subscriber, dds_entity_t topic,
                                                 const dds_qos_t* qos,
                                                 const dds_listener_t* listener) {
  const char* refused = refused_reader_topic.load();
  char name[64] = {};
  if (refused != nullptr && dds_get_name(topic, name, sizeof name) > 0 &&
      std::strcmp(name, refused) == 0) {
    return DDS_RETCODE_OUT_OF_RESOURCES;
  }
  return __real_dds_create_reader(subscriber, topic, qos, listener);
}

namespace {

TEST(IdleLine, WrittenAtEveryThousandthIdleCycleOfTheWholeProcess) {
  itest::StdoutCapture out;
  const int32_t start = no_command_counter.load();
  auto first = std::make_shared<DravikInterface>(itest::kLo, RobotType::GO2, MessageType::GO2);
  auto second = std::make_shared<DravikInterface>(itest::kLo, RobotType::GO2, MessageType::GO2);
  // 2000 idle cycles take 4 s at the least.
  ASSERT_TRUE(test_support::WaitUntil([&] { return no_command_counter.load() > start + 2000; },
                                      std::chrono::seconds(120)));
  first.reset();
  second.reset();
  // One counter for both: a line for each count 0, 1000, 2000, ... that a cycle took, no other.
  const int32_t end = no_command_counter.load();
  const auto multiples_below = [](int32_t count) { return (count + 999) / 1000; };
  const std::size_t lines = out.Count("[DEBUG] LowCommandWriter - No motor command available!\n");
  EXPECT_EQ(lines, static_cast<std::size_t>(multiples_below(end) - multiples_below(start)))
      << start << ".." << end;
  EXPECT_GE(lines, 2u);
}

TEST(Teardown, CommandThreadHasEndedWhenTheDestructorReturns) {
  auto robot = std::make_shared<DravikInterface>(itest::kLo, RobotType::G1, MessageType::HG);
  const int32_t start = no_command_counter.load();
  ASSERT_TRUE(test_support::WaitUntil([&] { return no_command_counter.load() >= start + 3; }));
  robot.reset();
  const int32_t after = no_command_counter.load();
  // Twenty-five periods later no cycle has run.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(no_command_counter.load(), after);
}

TEST(Teardown, ConstructAndDestroyWhileAPeerFloods) {
  // The flooder sends state, controller, odometry and commands as fast as it can; the victims'
  // handlers are busy whenever they are torn down. Sanitizer builds turn a handler that outlives
  // its interface, a race or a leak into a failure.
  auto flooder = std::make_shared<DravikInterface>(itest::kLo, RobotType::G1, MessageType::HG);
  flooder->WriteLowCommand(flooder->CreateZeroCommand());
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    PyLowState state(flooder->GetNumMotors());
    PyWirelessController pad;
    PyOdomState odom;
    while (!stop.load()) {
      state.motor.q[0] += 1.0f;
      pad.keys = static_cast<uint16_t>(pad.keys + 1);
      odom.yaw_speed += 1.0f;
      flooder->PublishLowState(state);
      flooder->PublishWirelessController(pad);
      flooder->PublishOdomState(odom);
    }
  });
  for (int round = 0; round < 3; ++round) {
    auto victim = std::make_shared<DravikInterface>(itest::kLo, RobotType::G1, MessageType::HG);
    EXPECT_TRUE(test_support::WaitUntil([&] {
      return victim->ReadLowState().motor.q[0] != 0.0f &&
             victim->ReadWirelessController().keys != 0 &&
             victim->ReadOdomState().yaw_speed != 0.0f &&
             victim->ReadIncomingCommand().kp[0] != 0.0f;
    }));
    victim.reset();
  }
  stop = true;
  flood.join();
}

TEST(Teardown, ConstructionThatFailsWhileTheControllerHandlerRuns) {
  // Set-up fails at the odometry reader, after the controller subscriber exists and while a
  // peer keeps its handler busy. The half-built interface is unwound member by member; its
  // handler threads must stop before anything they use goes (sanitizer builds make a late
  // handler a failure).
  auto flooder = std::make_shared<DravikInterface>(itest::kLo, RobotType::GO2, MessageType::GO2);
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    PyWirelessController pad;
    while (!stop.load()) {
      pad.keys = static_cast<uint16_t>(pad.keys + 1);
      flooder->PublishWirelessController(pad);
    }
  });
  refused_reader_topic = kOdomTopic;
  for (int round = 0; round < 3; ++round) {
    EXPECT_THROW(std::make_shared<DravikInterface>(itest::kLo, RobotType::GO2, MessageType::GO2),
                 davazad::common::DdsException);
  }
  refused_reader_topic = nullptr;
  // The failures left the process able to build a whole interface that receives.
  auto robot = std::make_shared<DravikInterface>(itest::kLo, RobotType::GO2, MessageType::GO2);
  EXPECT_TRUE(test_support::WaitUntil([&] { return robot->ReadWirelessController().keys != 0; }));
  stop = true;
  flood.join();
}

}  // namespace
