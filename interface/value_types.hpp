#pragma once
// Values handed to and taken from callers (Py*), and the interface's internal twins.

#include <array>
#include <cstdint>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace davazad {
namespace robot {

namespace detail {
// A negative motor count is refused before anything is allocated, with the text the
// standard library gives for an impossible vector length.
inline std::size_t MotorCount(int n) {
  if (n < 0) {
    throw std::length_error("cannot create std::vector larger than max_size()");
  }
  return static_cast<std::size_t>(n);
}
}  // namespace detail

struct PyImuState {
  std::array<float, 3> rpy{};
  std::array<float, 3> omega{};
  std::array<float, 4> quat{};
  std::array<float, 3> accel{};
};

struct PyMotorState {
  std::vector<float> q;
  std::vector<float> dq;
  std::vector<float> ddq;
  std::vector<float> tau_est;
  std::vector<int32_t> temperature;
  std::vector<float> voltage;

  explicit PyMotorState(int n)
      : q(detail::MotorCount(n)), dq(q.size()), ddq(q.size()), tau_est(q.size()), temperature(q.size()),
        voltage(q.size()) {}
};

struct PyMotorCommand {
  std::vector<float> q_target;
  std::vector<float> dq_target;
  std::vector<float> kp;
  std::vector<float> kd;
  std::vector<float> tau_ff;

  explicit PyMotorCommand(int n)
      : q_target(detail::MotorCount(n)), dq_target(q_target.size()), kp(q_target.size()), kd(q_target.size()),
        tau_ff(q_target.size()) {}
};

struct PyWirelessController {
  float lx = 0;
  float ly = 0;
  float rx = 0;
  float ry = 0;
  uint16_t keys = 0;
};

struct PyOdomState {
  std::array<float, 3> position{};
  std::array<float, 3> velocity{};
  float yaw_speed = 0;
  std::array<float, 4> quat{};
};

struct PyLowState {
  PyImuState imu;
  PyMotorState motor;
  uint32_t tick = 0;
  uint8_t mode_machine = 0;

  explicit PyLowState(int n) : motor(n) {}
};

// Internal twins kept in the interface's buffers; distinct types, converted member by member.

struct ImuState {
  std::array<float, 3> rpy{};
  std::array<float, 3> omega{};
  std::array<float, 4> quat{};
  std::array<float, 3> accel{};
};

struct MotorState {
  std::vector<float> q;
  std::vector<float> dq;
  std::vector<float> ddq;
  std::vector<float> tau_est;
  std::vector<int32_t> temperature;
  std::vector<float> voltage;

  explicit MotorState(int n)
      : q(detail::MotorCount(n)), dq(q.size()), ddq(q.size()), tau_est(q.size()), temperature(q.size()),
        voltage(q.size()) {}
};

struct MotorCommand {
  std::vector<float> q_target;
  std::vector<float> dq_target;
  std::vector<float> kp;
  std::vector<float> kd;
  std::vector<float> tau_ff;

  explicit MotorCommand(int n)
      : q_target(detail::MotorCount(n)), dq_target(q_target.size()), kp(q_target.size()), kd(q_target.size()),
        tau_ff(q_target.size()) {}
};

}  // namespace robot
}  // namespace davazad
