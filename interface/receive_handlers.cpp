// Receive handlers (run on each subscriber's own thread) and the reads callers make.

#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include "interface/crc32.hpp"
#include "interface/dravik_interface.hpp"

namespace davazad::robot {

namespace {

// Copies the three rpy, gyroscope and accelerometer entries into rpy, omega and accel and the four
// quaternion entries into quat, for either family's imu_state.
template <class IMU>
ImuState ToImuState(const IMU& imu) {
  ImuState out;
  for (std::size_t k = 0; k < 3; ++k) {
    out.rpy[k] = imu.rpy[k];
    out.omega[k] = imu.gyroscope[k];
    out.accel[k] = imu.accelerometer[k];
  }
  for (std::size_t k = 0; k < 4; ++k) {
    out.quat[k] = imu.quaternion[k];
  }
  return out;
}

// Reads the first n motor_cmd entries; at() throws std::out_of_range when n exceeds the message
// array (35 for HG, 20 for GO2), and a negative n throws std::length_error in the MotorCommand
// constructor.
template <class LowCmd>
MotorCommand ToIncomingCommand(const LowCmd& msg, int n) {
  MotorCommand out(n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const auto& entry = msg.motor_cmd.at(i);
    out.q_target[i] = entry.q;
    out.dq_target[i] = entry.dq;
    out.kp[i] = entry.kp;
    out.kd[i] = entry.kd;
    out.tau_ff[i] = entry.tau;
  }
  return out;
}

// One write per line: the command thread and the other handlers print too, and a line written
// in pieces can be split by theirs.
void PrintLine(const std::string& line) { std::cout << (line + '\n') << std::flush; }

// Copies the received message whole into `out` and checks its stamp; a mismatch prints
// "[ERROR] <what> CRC Error (<family>)".
template <class MSG>
bool CopyChecked(const void* msg, MSG& out, const char* what) {
  std::memcpy(static_cast<void*>(&out), msg, sizeof out);
  // On a mismatch the caller drops the message, and the buffers keep the last message that passed.
  if (out.crc == MessageCrc(out)) {
    return true;
  }
  PrintLine(std::string("[ERROR] ") + what + " CRC Error (" + FamilyOf<MSG>::kName + ")");
  return false;
}

}  // namespace

// Which family's message to expect follows from the configuration (IsHg), so msg must hold a whole
// message of that family: CopyChecked copies sizeof of the local message from it.
void DravikInterface::LowStateHandler(const void* msg) {
  // The check runs on a local copy of the whole image, padding included.
  if (IsHg()) {
    HgLowState state;
    if (CopyChecked(msg, state, "low_state")) {
      ProcessHgLowState(state);
    }
  } else {
    GoLowState state;
    if (CopyChecked(msg, state, "low_state")) {
      ProcessGo2LowState(state);
    }
  }
}

template <class LowState>
void DravikInterface::ProcessLowState(const LowState& s) {
  const int n = config_.num_motors;
  MotorState motors(n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const auto& m = s.motor_state.at(i);
    motors.q[i] = m.q;
    motors.dq[i] = m.dq;
    motors.tau_est[i] = m.tau_est;
    // HG motors report temperature as an array, of which only the first entry is kept; GO2 motors
    // report no voltage, so voltage stays at the zero the constructor's resize gave it.
    if constexpr (kIsHgMessage<LowState>) {
      motors.temperature[i] = m.temperature[0];
      motors.voltage[i] = m.vol;
    } else {
      motors.temperature[i] = m.temperature;
    }
  }
  // Motors and IMU go to separate buffers, so a ReadLowState running between these two calls can
  // pair this message's motors with the previous message's IMU.
  motor_state_buffer_.SetData(std::move(motors));
  imu_buffer_.SetData(ToImuState(s.imu_state));

  if constexpr (kIsHgMessage<LowState>) {
    // The line prints only when the stored value was 0: a first value of 5 after 0 prints "<name>
    // type: 5", and a later change from 5 to 6 is stored without a line.
    const uint8_t previous = mode_machine_.load();
    if (previous != s.mode_machine) {
      if (previous == 0) {
        PrintLine(config_.name + " type: " + std::to_string(static_cast<unsigned>(s.mode_machine)));
      }
      mode_machine_.store(s.mode_machine);
    }
  }
}

void DravikInterface::ProcessHgLowState(const HgLowState& state) { ProcessLowState(state); }

void DravikInterface::ProcessGo2LowState(const GoLowState& state) { ProcessLowState(state); }

// Commands arriving on the command topic pass the same stamp check and are kept for
// ReadIncomingCommand, converted to num_motors entries.
void DravikInterface::IncomingCommandHandler(const void* msg) {
  if (IsHg()) {
    HgLowCmd cmd;
    if (CopyChecked(msg, cmd, "incoming low_cmd")) {
      incoming_command_buffer_.SetData(ToIncomingCommand(cmd, config_.num_motors));
    }
  } else {
    GoLowCmd cmd;
    if (CopyChecked(msg, cmd, "incoming low_cmd")) {
      incoming_command_buffer_.SetData(ToIncomingCommand(cmd, config_.num_motors));
    }
  }
}

// Controller messages get no stamp check; the value is stored under wireless_mutex_.
void DravikInterface::WirelessControllerHandler(const void* msg) {
  const auto& in = *static_cast<const WirelessMsg*>(msg);
  PyWirelessController value;
  value.lx = in.lx;
  value.ly = in.ly;
  value.rx = in.rx;
  value.ry = in.ry;
  value.keys = in.keys;
  std::lock_guard<std::mutex> guard(wireless_mutex_);
  wireless_buffer_.SetData(value);
}

void DravikInterface::OdomStateHandler(const void* msg) {
  const auto& in = *static_cast<const OdomMsg*>(msg);
  PyOdomState value;
  for (std::size_t k = 0; k < 3; ++k) {
    value.position[k] = in.position[k];
    value.velocity[k] = in.velocity[k];
  }
  value.yaw_speed = in.yaw_speed;
  for (std::size_t k = 0; k < 4; ++k) {
    // The odometry quaternion comes from the message's imu_state.
    value.quat[k] = in.imu_state.quaternion[k];
  }
  odom_buffer_.SetData(value);
}

PyLowState DravikInterface::ReadLowState() {
  // Before any state has arrived the result keeps the zeros its constructor sized for num_motors,
  // and tick stays 0 in every case.
  PyLowState out(config_.num_motors);
  const std::shared_ptr<MotorState> motors = motor_state_buffer_.GetData();
  const std::shared_ptr<ImuState> imu = imu_buffer_.GetData();
  // A stored motor state holds n entries in every sequence, ddq always zeros.
  if (motors) {
    detail::CopyMembers(out.motor, *motors);
  }
  if (imu) {
    detail::CopyMembers(out.imu, *imu);
  }
  out.mode_machine = mode_machine_.load();
  return out;
}

PyMotorCommand DravikInterface::ReadIncomingCommand() {
  // With no command received yet, each sequence holds num_motors zeros.
  PyMotorCommand out(config_.num_motors);
  if (const std::shared_ptr<MotorCommand> cmd = incoming_command_buffer_.GetData()) {
    detail::CopyMembers(out, *cmd);
  }
  return out;
}

PyWirelessController DravikInterface::ReadWirelessController() {
  const std::shared_ptr<PyWirelessController> value = wireless_buffer_.GetData();
  return value ? *value : PyWirelessController();
}

PyOdomState DravikInterface::ReadOdomState() {
  const std::shared_ptr<PyOdomState> value = odom_buffer_.GetData();
  return value ? *value : PyOdomState();
}

}  // namespace davazad::robot
