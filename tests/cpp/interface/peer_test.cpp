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

// The peer process: its first output line is its report on the first command it accepted.
class PeerProcess {
public:
  explicit PeerProcess(const std::string& args)
      : pipe_(popen((std::string("'") + DRAVIK_SOURCE_DIR + "/.venv/bin/python' '" +
                     DRAVIK_SOURCE_DIR + "/tests/peers/robot_peer.py' " + args)
                        .c_str(),
                    "r")) {}
  ~PeerProcess() {
    if (pipe_) pclose(pipe_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  std::map<std::string, std::string> Report() {
    std::string line;
    char buf[8192];
    while (pipe_ && std::fgets(buf, sizeof buf, pipe_)) {
      line += buf;
      if (!line.empty() && line.back() == '\n') break;
    }
    std::map<std::string, std::string> report;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      const auto eq = word.find('=');
      report[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
    }
    if (report.count("crc_ok") == 0) ADD_FAILURE() << "peer said: " << line;
    return report;
  }

private:
  FILE* pipe_;
};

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

  // The peer sends its state, alternately with a correct and a wrong CRC, and reports the first
  // command it accepts (for HG, the first that carries the machine mode of its state).
  PeerProcess peer(std::string(c.family) + " " + std::to_string(n) + " " +
                   std::to_string(c.mode_machine));
  auto report = peer.Report();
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

  // The correctly stamped state is taken (values of the peer's docstring), the wrong one never.
  EXPECT_TRUE(test_support::WaitUntil(
      [&] { return robot->ReadLowState().motor.q[n - 1] == 0.5f + (n - 1); }));
  const std::string crc_line =
      std::string("[ERROR] low_state CRC Error (") + (hg ? "HG" : "GO2") + ")\n";
  EXPECT_TRUE(test_support::WaitUntil([&] { return out.Count(crc_line) >= 1; })) << out.Text();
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

  cmd.q_target[0] = -99.0f;  // tells the peer to stop
  robot->WriteLowCommand(cmd);
}

INSTANTIATE_TEST_SUITE_P(
    Families, Peer,
    ::testing::Values(PeerCase{"HG", RobotType::G1, MessageType::HG, "hg", 5},
                      PeerCase{"GO2", RobotType::GO2, MessageType::GO2, "go2", 0}),
    [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.label); });

}  // namespace
