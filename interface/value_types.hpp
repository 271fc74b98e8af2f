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

namespace detail {
// The caller-side values (Py*) and the internal twins kept in the interface's buffers share
// their members but are distinct types, converted member by member; one definition serves both.
struct CallerSide {};
struct InternalSide {};

template <class Side>
struct ImuValue {
  std::array<float, 3> rpy{};
  std::array<float, 3> omega{};
  std::array<float, 4> quat{};
  std::array<float, 3> accel{};
};

template <class Side>
struct MotorStateValue {
  std::vector<float> q;
  std::vector<float> dq;
  std::vector<float> ddq;
  std::vector<float> tau_est;
  std::vector<int32_t> temperature;
  std::vector<float> voltage;

  explicit MotorStateValue(int n)
      : q(MotorCount(n)), dq(q.size()), ddq(q.size()), tau_est(q.size()), temperature(q.size()), voltage(q.size()) {}
};

template <class Side>
struct MotorCommandValue {
  std::vector<float> q_target;
  std::vector<float> dq_target;
  std::vector<float> kp;
  std::vector<float> kd;
  std::vector<float> tau_ff;

  explicit MotorCommandValue(int n)
      : q_target(MotorCount(n)), dq_target(q_target.size()), kp(q_target.size()), kd(q_target.size()),
        tau_ff(q_target.size()) {}
};
}  // namespace detail

using PyImuState = detail::ImuValue<detail::CallerSide>;
using PyMotorState = detail::MotorStateValue<detail::CallerSide>;
using PyMotorCommand = detail::MotorCommandValue<detail::CallerSide>;

using ImuState = detail::ImuValue<detail::InternalSide>;
using MotorState = detail::MotorStateValue<detail::InternalSide>;
using MotorCommand = detail::MotorCommandValue<detail::InternalSide>;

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

}  // namespace robot
}  // namespace davazad
