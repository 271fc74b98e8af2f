#pragma once
// Values handed to and taken from callers (Py*), and the interface's internal twins.

#include <array>
#include <cstdint>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace davazad::robot {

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

// The member list of each value that has an internal twin, written once: the struct definitions
// below, the twin conversions (CopyMembers) and the per-motor entry checks all expand it, so a
// member added to a list is declared, sized, copied and checked everywhere.
//   MEMBER(type, name), in declaration order
#define DAVAZAD_IMU_MEMBERS(MEMBER) \
  MEMBER(Float3, rpy)               \
  MEMBER(Float3, omega)             \
  MEMBER(Float4, quat)              \
  MEMBER(Float3, accel)

#define DAVAZAD_MOTOR_STATE_MEMBERS(MEMBER) \
  MEMBER(Floats, q)                         \
  MEMBER(Floats, dq)                        \
  MEMBER(Floats, ddq)                       \
  MEMBER(Floats, tau_est)                   \
  MEMBER(Int32s, temperature)               \
  MEMBER(Floats, voltage)

#define DAVAZAD_MOTOR_COMMAND_MEMBERS(MEMBER) \
  MEMBER(Floats, q_target)                    \
  MEMBER(Floats, dq_target)                   \
  MEMBER(Floats, kp)                          \
  MEMBER(Floats, kd)                          \
  MEMBER(Floats, tau_ff)

namespace detail {
// The caller-side values (Py*) and the internal twins kept in the interface's buffers share
// their members but are distinct types, converted member by member; one definition serves both.
struct CallerSide {};
struct InternalSide {};

using Float3 = std::array<float, 3>;
using Float4 = std::array<float, 4>;
using Floats = std::vector<float>;
using Int32s = std::vector<int32_t>;

// ForEach*Member(f, values...) calls f(name, values.member...) for every member of the list, in
// order; the values are of one kind (either side) and may be const.
#define DAVAZAD_VISIT_MEMBER(TYPE, NAME) f(#NAME, values.NAME...);
template <class F, class... Values>
void ForEachImuMember(F&& f, Values&... values) {
  DAVAZAD_IMU_MEMBERS(DAVAZAD_VISIT_MEMBER)
}
template <class F, class... Values>
void ForEachMotorStateMember(F&& f, Values&... values) {
  DAVAZAD_MOTOR_STATE_MEMBERS(DAVAZAD_VISIT_MEMBER)
}
template <class F, class... Values>
void ForEachMotorCommandMember(F&& f, Values&... values) {
  DAVAZAD_MOTOR_COMMAND_MEMBERS(DAVAZAD_VISIT_MEMBER)
}
#undef DAVAZAD_VISIT_MEMBER

#define DAVAZAD_DECLARE_MEMBER(TYPE, NAME) TYPE NAME{};

template <class Side>
struct ImuValue {
  DAVAZAD_IMU_MEMBERS(DAVAZAD_DECLARE_MEMBER)
};

template <class Side>
struct MotorStateValue {
  DAVAZAD_MOTOR_STATE_MEMBERS(DAVAZAD_DECLARE_MEMBER)

  explicit MotorStateValue(int n) {
    ForEachMotorStateMember(
        [count = MotorCount(n)](const char*, auto& sequence) { sequence.resize(count); }, *this);
  }
};

template <class Side>
struct MotorCommandValue {
  DAVAZAD_MOTOR_COMMAND_MEMBERS(DAVAZAD_DECLARE_MEMBER)

  explicit MotorCommandValue(int n) {
    ForEachMotorCommandMember(
        [count = MotorCount(n)](const char*, auto& sequence) { sequence.resize(count); }, *this);
  }
};

#undef DAVAZAD_DECLARE_MEMBER

struct AssignMember {
  template <class T>
  void operator()(const char*, T& to, const T& from) const {
    to = from;
  }
};

// Copies a value into its twin (either way), member by member.
template <class To, class From>
void CopyMembers(ImuValue<To>& to, const ImuValue<From>& from) {
  ForEachImuMember(AssignMember(), to, from);
}
template <class To, class From>
void CopyMembers(MotorStateValue<To>& to, const MotorStateValue<From>& from) {
  ForEachMotorStateMember(AssignMember(), to, from);
}
template <class To, class From>
void CopyMembers(MotorCommandValue<To>& to, const MotorCommandValue<From>& from) {
  ForEachMotorCommandMember(AssignMember(), to, from);
}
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

}  // namespace davazad::robot
