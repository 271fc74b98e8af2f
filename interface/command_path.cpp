// The 500 Hz command writer and the operations callers use to build and store commands.

#include <cstring>
#include <iostream>

#include "davazad/common/thread/recurrent_thread.hpp"
#include "interface/crc32.hpp"
#include "interface/dravik_interface.hpp"
#include "interface/idle_counter.hpp"
#include "interface/motor_limits.hpp"

namespace davazad::robot {

std::atomic<int32_t> no_command_counter{0};

namespace {

// One cycle every 2 ms: the command rate (500 Hz) the robot expects.
constexpr uint64_t kCommandPeriodUs = 2000;

}  // namespace

void DravikInterface::StartCommandThread() {
  // No CPU affinity (-1).
  command_thread_ = common::CreateRecurrentThreadEx("command_writer", -1, kCommandPeriodUs,
                                                    &DravikInterface::LowCommandWriter, this);
}

void DravikInterface::WriteLowCommand(const PyMotorCommand& cmd) {
  // The command thread reads entries 0 to n-1 of every sequence on every cycle.
  const int n = config_.num_motors;
  detail::ForEachMotorCommandMember(
      [n](const char* name, const std::vector<float>& sequence) {
        RequireEntries(name, sequence.size(), n);
      },
      cmd);
  command_buffer_.SetData(ToMotorCommand(cmd));
}

MotorCommand DravikInterface::ToMotorCommand(const PyMotorCommand& cmd) const {
  MotorCommand out(0);
  detail::CopyMembers(out, cmd);
  return out;
}

void DravikInterface::SetControlMode(PyControlMode mode) {
  control_mode_.store(static_cast<int32_t>(mode), std::memory_order_relaxed);
}

PyControlMode DravikInterface::GetControlMode() const {
  return static_cast<PyControlMode>(control_mode_.load(std::memory_order_relaxed));
}

PyMotorCommand DravikInterface::CreateZeroCommand() const {
  PyMotorCommand cmd(config_.num_motors);
  cmd.kp = default_kp_;
  cmd.kd = default_kd_;
  return cmd;
}

std::vector<float> DravikInterface::GetDefaultKp() const { return default_kp_; }

std::vector<float> DravikInterface::GetDefaultKd() const { return default_kd_; }

namespace {

template <class Entry>
void FillMotorCommand(Entry& entry, const MotorCommand& cmd, std::size_t i) {
  entry.mode = 1;
  entry.q = cmd.q_target[i];
  entry.dq = cmd.dq_target[i];
  entry.tau = cmd.tau_ff[i];
  entry.kp = cmd.kp[i];
  entry.kd = cmd.kd[i];
}

}  // namespace

template <class LowCmd>
void DravikInterface::SendCommand(const MotorCommand& cmd) {
  // Built on the stack in zero-filled storage: the CRC covers padding and unused motors.
  LowCmd msg;
  if constexpr (kIsHgMessage<LowCmd>) {
    msg.mode_pr = static_cast<uint8_t>(control_mode_.load(std::memory_order_relaxed));
    msg.mode_machine = mode_machine_.load(std::memory_order_relaxed);
  }
  const auto n = static_cast<std::size_t>(config_.num_motors);
  for (std::size_t i = 0; i < n; ++i) {
    FillMotorCommand(msg.motor_cmd.at(i), cmd, i);
  }
  msg.crc = MessageCrc(msg);
  FamilyPublisher<LowCmd>(lowcmd_publisher_)->Write(msg, 0);
}

void DravikInterface::LowCommandWriter() {
  const std::shared_ptr<MotorCommand> cmd = command_buffer_.GetData();
  if (!cmd) {
    const int32_t old = no_command_counter.fetch_add(1);
    if (old % kIdleCyclesPerLine == 0) {
      // One write, so that no other thread's output lands inside the line.
      std::cout << "[DEBUG] LowCommandWriter - No motor command available!\n" << std::flush;
    }
    return;
  }
  if (IsHg()) {
    SendCommand<HgLowCmd>(*cmd);
  } else {
    SendCommand<GoLowCmd>(*cmd);
  }
}

}  // namespace davazad::robot
