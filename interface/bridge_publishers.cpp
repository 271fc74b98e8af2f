// Publishers a simulation bridge uses to play the robot: state, remote controller, odometry.

#include "interface/crc32.hpp"
#include "interface/dravik_interface.hpp"
#include "interface/motor_limits.hpp"

namespace davazad::robot {

namespace {

template <class IMU>
void FillImu(IMU& out, const PyImuState& imu) {
  for (std::size_t k = 0; k < 4; ++k) {
    out.quaternion[k] = imu.quat[k];
  }
  for (std::size_t k = 0; k < 3; ++k) {
    out.gyroscope[k] = imu.omega[k];
    out.accelerometer[k] = imu.accel[k];
    out.rpy[k] = imu.rpy[k];
  }
}

void RequireMotorEntries(const PyMotorState& motor, int n, bool with_voltage) {
  detail::ForEachMotorStateMember(
      [&](const char* name, const auto& sequence) {
        if (with_voltage || static_cast<const void*>(&sequence) != &motor.voltage) {
          RequireEntries(name, sequence.size(), n);
        }
      },
      motor);
}

}  // namespace

// Chooses the message family at run time; each branch instantiates SendLowState for that family's
// state type, the same one InitializeChannels built the state publisher for.
void DravikInterface::PublishLowState(const PyLowState& state) {
  if (IsHg()) {
    SendLowState<HgLowState>(state);
  } else {
    SendLowState<GoLowState>(state);
  }
}

template <class LowState>
void DravikInterface::SendLowState(const PyLowState& state) {
  // hg is a compile-time constant, so the voltage, HG temperature and mode_machine steps below are
  // compiled only into the HG instantiation.
  constexpr bool hg = kIsHgMessage<LowState>;
  const int n = config_.num_motors;
  // Only the sequences the family sends are read; GO2 state carries no voltage.
  RequireMotorEntries(state.motor, n, hg);
  const auto count = static_cast<std::size_t>(n);
  const PyMotorState& motor = state.motor;
  LowState msg;
  FillImu(msg.imu_state, state.imu);
  // at(i) would throw std::out_of_range past the message's motor array; construction already
  // bounds the count by the family's capacity.
  for (std::size_t i = 0; i < count; ++i) {
    auto& m = msg.motor_state.at(i);
    m.q = motor.q[i];
    m.dq = motor.dq[i];
    m.ddq = motor.ddq[i];
    m.tau_est = motor.tau_est[i];
    if constexpr (hg) {
      m.temperature[0] = static_cast<int16_t>(static_cast<uint16_t>(motor.temperature[i]));
      m.vol = motor.voltage[i];
    } else {
      m.temperature = static_cast<uint8_t>(motor.temperature[i]);
    }
  }
  msg.tick = state.tick;
  if constexpr (hg) {
    msg.mode_machine = state.mode_machine;
  }
  // The stamp comes after every other field, tick and mode_machine included, because it covers
  // every word before the crc member.
  msg.crc = MessageCrc(msg);
  // FamilyPublisher casts the untyped member back to the publisher type; the cast is right only
  // because IsHg picks the same family that InitializeFamilyChannels used.
  FamilyPublisher<LowState>(lowstate_publisher_)->Write(msg, 0);
}

void DravikInterface::PublishWirelessController(const PyWirelessController& controller) {
  WirelessMsg msg;
  msg.lx = controller.lx;
  msg.ly = controller.ly;
  msg.rx = controller.rx;
  msg.ry = controller.ry;
  msg.keys = controller.keys;
  // The local copy holds its own reference to the publisher for the duration of the write.
  const auto publisher = wireless_publisher_;
  publisher->Write(msg, 0);
}

void DravikInterface::PublishOdomState(const PyOdomState& odom) {
  OdomMsg msg;
  // Only position, velocity, yaw speed and the quaternion are filled; other members keep their
  // default values.
  for (std::size_t k = 0; k < 3; ++k) {
    msg.position[k] = odom.position[k];
    msg.velocity[k] = odom.velocity[k];
  }
  msg.yaw_speed = odom.yaw_speed;
  for (std::size_t k = 0; k < 4; ++k) {
    msg.imu_state.quaternion[k] = odom.quat[k];
  }
  const auto publisher = odom_publisher_;
  publisher->Write(msg, 0);
}

}  // namespace davazad::robot
