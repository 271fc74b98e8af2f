// Against an independent DDS implementation: tests/peers/robot_peer.py (the PyPI cyclonedds
// package, its own message definitions and its own CRC) plays the robot in a separate process.

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/dravik_interface.hpp"
#include "interface_test_support.hpp"

using namespace davazad::robot;

namespace {

struct PeerCase {
  const char* label;
  RobotType robot_type;
  MessageType message_type;
  const char* family;
  int mode_machine;
};

void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.label; }

// Runs the peer to completion and returns its report as key -> value text.
std::map<std::string, std::string> RunPeer(const std::string& args) {
  const std::string command = std::string("'") + DRAVIK_SOURCE_DIR + "/.venv/bin/python' '" + DRAVIK_SOURCE_DIR +
                              "/tests/peers/robot_peer.py' " + args;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buf[4096];
  while (pipe && std::fgets(buf, sizeof buf, pipe.get())) text += buf;
  std::map<std::string, std::string> report;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const auto eq = word.find('=');
    report[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
  }
  if (report.count("crc_ok") == 0) ADD_FAILURE() << "peer said: " << text;
  return report;
}

std::string Joined(const std::vector<float>& values, int n) {
  // The peer prints Python float reprs; every value used here prints as "<int>.<digits>".
  std::ostringstream out;
  for (int i = 0; i < n; ++i) {
    out << (i ? "," : "");
    std::ostringstream one;
    one << values[i];
    std::string text = one.str();
    if (text.find('.') == std::string::npos && text.find('e') == std::string::npos) text += ".0";
    out << text;
  }
  return out.str();
}

class Peer : public ::testing::TestWithParam<PeerCase> {};

TEST_P(Peer, ExchangesStateAndCommands) {
  const PeerCase& c = GetParam();
  itest::StdoutCapture out;
  auto robot = std::make_shared<DravikInterface>(itest::kLo, c.robot_type, c.message_type);
  const int n = robot->GetNumMotors();
  const bool hg = c.message_type == MessageType::HG;

  PyMotorCommand cmd(n);
  for (int i = 0; i < n; ++i) {
    cmd.q_target[i] = 0.5f * i;
    cmd.dq_target[i] = -1.0f * i;
    cmd.kp[i] = 20.0f + i;
    cmd.kd[i] = 0.25f * i;
    cmd.tau_ff[i] = 2.0f - i;
  }
  robot->SetControlMode(PyControlMode::AB);
  robot->WriteLowCommand(cmd);

  // The peer sends its state (alternately with a correct and a wrong CRC) until it has seen a
  // command that already carries its machine mode.
  auto report = RunPeer(std::string(c.family) + " " + std::to_string(n) + " " + std::to_string(c.mode_machine));
  EXPECT_EQ(report["crc_ok"], "1");
  EXPECT_EQ(report["unused_zero"], "1");
  EXPECT_EQ(report["mode_pr"], hg ? "1" : "-1");
  EXPECT_EQ(report["mode_machine"], hg ? std::to_string(c.mode_machine) : "-1");
  std::string ones;
  for (int i = 0; i < n; ++i) ones += i ? ",1" : "1";
  EXPECT_EQ(report["mode"], ones);
  EXPECT_EQ(report["q"], Joined(cmd.q_target, n));
  EXPECT_EQ(report["dq"], Joined(cmd.dq_target, n));
  EXPECT_EQ(report["tau"], Joined(cmd.tau_ff, n));
  EXPECT_EQ(report["kp"], Joined(cmd.kp, n));
  EXPECT_EQ(report["kd"], Joined(cmd.kd, n));

  // The correctly stamped state was taken (values of the peer's docstring), the wrong one never.
  const PyLowState state = robot->ReadLowState();
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(state.motor.q[i], 0.5f + i) << i;
    EXPECT_EQ(state.motor.dq[i], -1.0f * i);
    EXPECT_EQ(state.motor.tau_est[i], 0.25f * i);
    EXPECT_EQ(state.motor.temperature[i], 40 + i);
    EXPECT_EQ(state.motor.voltage[i], hg ? 24.0f + i : 0.0f);
  }
  EXPECT_EQ(state.imu.quat, (std::array<float, 4>{1, 2, 3, 4}));
  EXPECT_EQ(state.imu.omega, (std::array<float, 3>{5, 6, 7}));
  EXPECT_EQ(state.imu.accel, (std::array<float, 3>{8, 9, 10}));
  EXPECT_EQ(state.imu.rpy, (std::array<float, 3>{11, 12, 13}));
  EXPECT_EQ(state.mode_machine, hg ? c.mode_machine : 0);
  const std::string crc_line = std::string("[ERROR] low_state CRC Error (") + (hg ? "HG" : "GO2") + ")\n";
  EXPECT_TRUE(itest::WaitFor([&] { return out.Count(crc_line) >= 1; })) << out.Text();
}

INSTANTIATE_TEST_SUITE_P(Families, Peer,
                         ::testing::Values(PeerCase{"HG", RobotType::G1, MessageType::HG, "hg", 5},
                                           PeerCase{"GO2", RobotType::GO2, MessageType::GO2, "go2", 0}),
                         [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.label); });

}  // namespace
