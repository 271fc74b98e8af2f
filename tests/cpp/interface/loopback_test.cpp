// Loop-back through DDS: an interface hears its own publications (the library delivers them
// locally), so each conversion is checked end to end: value -> message -> DDS -> handler -> read.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/dravik_interface.hpp"
#include "interface/idle_counter.hpp"
#include "interface_test_support.hpp"

using namespace davazad::robot;

namespace {

// One parameter row. Tests take the motor count from the interface itself rather than from motors.
struct Family {
  const char* label;
  RobotType robot_type;
  MessageType message_type;
  int motors;
};

// Lets gtest print a parameter by its label instead of its raw bytes.
void PrintTo(const Family& f, std::ostream* os) { *os << f.label; }

// Each test gets a fresh interface built with its robot type's default motor count; n_ holds that
// count.
class Loopback : public ::testing::TestWithParam<Family> {
protected:
  void SetUp() override {
    robot_ = std::make_shared<DravikInterface>(itest::kLo, GetParam().robot_type,
                                               GetParam().message_type);
    n_ = robot_->GetNumMotors();
  }
  // Compares against HG only, so the Type5 row, whose message type value lies outside the enum,
  // counts as GO2 here.
  bool IsHg() const { return GetParam().message_type == MessageType::HG; }

  std::shared_ptr<DravikInterface> robot_;
  int n_ = 0;
};

// Gives every field and index a distinct value so that a shifted or swapped entry shows. For
// example, base 1.5 at index 2 gives q 3.5, dq -1, kp 12, kd 0.5 and tau_ff 1.
PyMotorCommand MakeCommand(int entries, float base) {
  PyMotorCommand cmd(entries);
  for (int i = 0; i < entries; ++i) {
    cmd.q_target[i] = base + i;
    cmd.dq_target[i] = -0.5f * i;
    cmd.kp[i] = 10.0f + i;
    cmd.kd[i] = 0.25f * i;
    cmd.tau_ff[i] = 3.0f - i;
  }
  return cmd;
}

// Copies the first n entries; n must not exceed v.size().
std::vector<float> Head(const std::vector<float>& v, int n) {
  return std::vector<float>(v.begin(), v.begin() + n);
}

// Before any sample arrives, every read returns zero-filled sequences sized to the motor count.
TEST_P(Loopback, ReadsAreZeroBeforeAnySample) {
  const PyLowState state = robot_->ReadLowState();
  const std::vector<float> zeros(n_, 0.0f);
  EXPECT_EQ(state.motor.q, zeros);
  EXPECT_EQ(state.motor.dq, zeros);
  EXPECT_EQ(state.motor.ddq, zeros);
  EXPECT_EQ(state.motor.tau_est, zeros);
  EXPECT_EQ(state.motor.voltage, zeros);
  EXPECT_EQ(state.motor.temperature, std::vector<int32_t>(n_, 0));
  EXPECT_EQ(state.imu.quat, (std::array<float, 4>{}));
  EXPECT_EQ(state.tick, 0u);
  EXPECT_EQ(state.mode_machine, 0);

  const PyMotorCommand cmd = robot_->ReadIncomingCommand();
  for (const auto* seq : {&cmd.q_target, &cmd.dq_target, &cmd.kp, &cmd.kd, &cmd.tau_ff})
    EXPECT_EQ(*seq, zeros);

  const PyWirelessController pad = robot_->ReadWirelessController();
  EXPECT_EQ(pad.keys, 0);
  EXPECT_EQ(pad.lx, 0.0f);
  const PyOdomState odom = robot_->ReadOdomState();
  EXPECT_EQ(odom.position, (std::array<float, 3>{}));
  EXPECT_EQ(odom.yaw_speed, 0.0f);
}

// The stored command is published by the command thread and received by the interface's own reader
// as an incoming command.
TEST_P(Loopback, WrittenCommandComesBackAsIncomingCommand) {
  // Longer sequences are accepted; the entries beyond the motor count are not sent.
  const PyMotorCommand sent = MakeCommand(n_ + 3, 1.5f);
  robot_->WriteLowCommand(sent);
  // q_target[0] equal to 1.5 marks that the first command has made the round trip.
  ASSERT_TRUE(
      test_support::WaitUntil([&] { return robot_->ReadIncomingCommand().q_target[0] == 1.5f; }));
  const PyMotorCommand got = robot_->ReadIncomingCommand();
  EXPECT_EQ(got.q_target, Head(sent.q_target, n_));
  EXPECT_EQ(got.dq_target, Head(sent.dq_target, n_));
  EXPECT_EQ(got.kp, Head(sent.kp, n_));
  EXPECT_EQ(got.kd, Head(sent.kd, n_));
  EXPECT_EQ(got.tau_ff, Head(sent.tau_ff, n_));

  // A replacement is sent from a later cycle on.
  robot_->WriteLowCommand(MakeCommand(n_, -7.0f));
  // The reader sees -7 only once a cycle after the replacement has published it.
  ASSERT_TRUE(
      test_support::WaitUntil([&] { return robot_->ReadIncomingCommand().q_target[0] == -7.0f; }));
}

TEST_P(Loopback, PublishedStateComesBackConverted) {
  PyLowState sent(n_);
  sent.imu.quat = {1, 2, 3, 4};
  sent.imu.omega = {5, 6, 7};
  sent.imu.accel = {8, 9, 10};
  sent.imu.rpy = {11, 12, 13};
  sent.tick = 1234;
  // Only HG carries the machine mode, so GO2 sends 0 and expects 0.
  sent.mode_machine = IsHg() ? 3 : 0;
  // Temperatures that show the width of the message field: HG keeps a signed 16-bit value,
  // GO2 an unsigned 8-bit one.
  const std::vector<std::pair<int32_t, int32_t>> temps =
      IsHg() ? std::vector<std::pair<int32_t, int32_t>>{{-5, -5},
                                                        {70000, 4464},
                                                        {-1, -1},
                                                        {32767, 32767}}
             : std::vector<std::pair<int32_t, int32_t>>{{250, 250}, {300, 44}, {-1, 255}, {7, 7}};
  // Temperatures cycle through the pairs. On HG, 70000 keeps its low 16 bits: 70000 - 65536 =
  // 4464. On GO2, 300 - 256 = 44 and -1 becomes 255.
  for (int i = 0; i < n_; ++i) {
    sent.motor.q[i] = 0.5f + i;
    sent.motor.dq[i] = -1.0f * i;
    sent.motor.ddq[i] = 9.0f;
    sent.motor.tau_est[i] = 0.125f * i;
    sent.motor.temperature[i] = temps[i % temps.size()].first;
    sent.motor.voltage[i] = 24.0f + i;
  }
  robot_->PublishLowState(sent);
  // The handler stores the machine mode after the motor values: wait for both.
  ASSERT_TRUE(test_support::WaitUntil([&] {
    const PyLowState now = robot_->ReadLowState();
    return now.motor.q[0] == 0.5f && now.mode_machine == sent.mode_machine;
  }));

  const PyLowState got = robot_->ReadLowState();
  EXPECT_EQ(got.motor.q, sent.motor.q);
  EXPECT_EQ(got.motor.dq, sent.motor.dq);
  EXPECT_EQ(got.motor.tau_est, sent.motor.tau_est);
  // ddq and tick do not come back and read as zero, and voltage comes back only on HG.
  EXPECT_EQ(got.motor.ddq, std::vector<float>(n_, 0.0f));
  EXPECT_EQ(got.motor.voltage, IsHg() ? sent.motor.voltage : std::vector<float>(n_, 0.0f));
  for (int i = 0; i < n_; ++i)
    EXPECT_EQ(got.motor.temperature[i], temps[i % temps.size()].second) << i;
  EXPECT_EQ(got.imu.quat, sent.imu.quat);
  EXPECT_EQ(got.imu.omega, sent.imu.omega);
  EXPECT_EQ(got.imu.accel, sent.imu.accel);
  EXPECT_EQ(got.imu.rpy, sent.imu.rpy);
  EXPECT_EQ(got.tick, 0u);
  EXPECT_EQ(got.mode_machine, IsHg() ? 3 : 0);
}

TEST_P(Loopback, ControllerAndOdometryComeBack) {
  PyWirelessController pad;
  pad.lx = 0.25f;
  pad.ly = -0.5f;
  pad.rx = 0.75f;
  pad.ry = -1.0f;
  // All sixteen bits are set, so a lost key bit shows.
  pad.keys = 0xFFFF;
  robot_->PublishWirelessController(pad);
  ASSERT_TRUE(
      test_support::WaitUntil([&] { return robot_->ReadWirelessController().keys == 0xFFFF; }));
  const PyWirelessController got_pad = robot_->ReadWirelessController();
  EXPECT_EQ(got_pad.lx, 0.25f);
  EXPECT_EQ(got_pad.ly, -0.5f);
  EXPECT_EQ(got_pad.rx, 0.75f);
  EXPECT_EQ(got_pad.ry, -1.0f);

  PyOdomState odom;
  odom.position = {1, 2, 3};
  odom.velocity = {4, 5, 6};
  odom.yaw_speed = 7;
  odom.quat = {0.5f, 0.25f, 0.125f, 1};
  robot_->PublishOdomState(odom);
  // yaw_speed is checked last; the other fields arrive in the same sample.
  ASSERT_TRUE(test_support::WaitUntil([&] { return robot_->ReadOdomState().yaw_speed == 7.0f; }));
  const PyOdomState got = robot_->ReadOdomState();
  EXPECT_EQ(got.position, odom.position);
  EXPECT_EQ(got.velocity, odom.velocity);
  EXPECT_EQ(got.quat, odom.quat);
}

// Every sequence shorter than the motor count is refused with std::invalid_argument before
// anything is stored or sent.
TEST_P(Loopback, ShortSequencesAreRefusedAndNothingIsStored) {
  using Shorten = void (*)(PyMotorCommand&);
  const std::vector<std::pair<const char*, Shorten>> commands = {
      {"q_target", [](PyMotorCommand& c) { c.q_target.pop_back(); }},
      {"dq_target", [](PyMotorCommand& c) { c.dq_target.pop_back(); }},
      {"kp", [](PyMotorCommand& c) { c.kp.clear(); }},
      {"kd", [](PyMotorCommand& c) { c.kd.pop_back(); }},
      {"tau_ff", [](PyMotorCommand& c) { c.tau_ff.pop_back(); }},
  };
  for (const auto& [name, shorten] : commands) {
    PyMotorCommand cmd = MakeCommand(n_, 2.0f);
    // Removes one entry, or empties kp entirely, so the length is below n_.
    shorten(cmd);
    try {
      robot_->WriteLowCommand(cmd);
      ADD_FAILURE() << name << " accepted";
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      // The message names both the field and the required count.
      EXPECT_NE(what.find(name), std::string::npos) << what;
      EXPECT_NE(what.find(std::to_string(n_)), std::string::npos) << what;
    }
  }
  // Nothing was stored: the command thread keeps finding no command.
  const int32_t idle = no_command_counter.load();
  // The idle counter keeps advancing only while no command is stored, so three more idle cycles
  // show nothing was kept.
  EXPECT_TRUE(test_support::WaitUntil([&] { return no_command_counter.load() >= idle + 3; }));

  using ShortenState = void (*)(PyMotorState&);
  std::vector<std::pair<const char*, ShortenState>> states = {
      {"q", [](PyMotorState& m) { m.q.pop_back(); }},
      {"dq", [](PyMotorState& m) { m.dq.pop_back(); }},
      {"ddq", [](PyMotorState& m) { m.ddq.pop_back(); }},
      {"tau_est", [](PyMotorState& m) { m.tau_est.clear(); }},
      {"temperature", [](PyMotorState& m) { m.temperature.pop_back(); }},
  };
  // Voltage length is checked only on HG, the family that carries it.
  if (IsHg()) states.push_back({"voltage", [](PyMotorState& m) { m.voltage.pop_back(); }});
  for (const auto& [name, shorten] : states) {
    PyLowState state(n_);
    shorten(state.motor);
    try {
      robot_->PublishLowState(state);
      ADD_FAILURE() << name << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  if (!IsHg()) {
    // GO2 state carries no voltage, so an empty voltage sequence is not read and not refused.
    PyLowState state(n_);
    state.motor.voltage.clear();
    state.motor.q[0] = 42.0f;
    robot_->PublishLowState(state);
    ASSERT_TRUE(
        test_support::WaitUntil([&] { return robot_->ReadLowState().motor.q[0] == 42.0f; }));
  }
}

// Runs every Loopback test for HG, GO2 and the out-of-range message type 5, each test named after
// its label.
INSTANTIATE_TEST_SUITE_P(
    Families, Loopback,
    ::testing::Values(Family{"HG", RobotType::G1, MessageType::HG, 29},
                      Family{"GO2", RobotType::GO2, MessageType::GO2, 12},
                      Family{"Type5", RobotType::GO2, static_cast<MessageType>(5), 12}),
    [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.label); });

// In the sequence 0, 5, 5, 0, 7, only the moves to 5 and to 7 print a line. Repeating 5 and
// dropping back to 0 print nothing.
TEST(MachineMode, LineOnEveryChangeFromZero) {
  itest::StdoutCapture out;
  auto robot = std::make_shared<DravikInterface>(itest::kLo, RobotType::G1, MessageType::HG);
  const int n = robot->GetNumMotors();
  const std::vector<uint8_t> modes = {0, 5, 5, 0, 7};
  for (std::size_t k = 0; k < modes.size(); ++k) {
    PyLowState state(n);
    // A distinct q per step lets the wait tell this sample apart from the one before it.
    state.motor.q[0] = 100.0f + k;  // marks which sample the handler has taken
    state.mode_machine = modes[k];
    // Re-sent until handled: a repeated sample does not change the machine mode again. The
    // handler prints, then stores the mode after the motor values: wait for both.
    const auto handled = [&] {
      const PyLowState now = robot->ReadLowState();
      return now.motor.q[0] == state.motor.q[0] && now.mode_machine == modes[k];
    };
    // The outer wait republishes every 100 ms until the handler has taken the sample, so a lost
    // sample does not stall the step.
    ASSERT_TRUE(test_support::WaitUntil([&] {
      robot->PublishLowState(state);
      return test_support::WaitUntil(handled, std::chrono::milliseconds(100));
    })) << k;
  }
  // Two lines in total, one per mode shown, each with the robot name.
  EXPECT_EQ(out.Count(" type: "), 2u) << out.Text();
  EXPECT_EQ(out.Count("G1-HG type: 5\n"), 1u);
  EXPECT_EQ(out.Count("G1-HG type: 7\n"), 1u);
}

}  // namespace
