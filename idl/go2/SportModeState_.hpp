/*
 * Plain-data image of odometry and gait readings that nests a time stamp, an imu_state and ten
 * path points by value. The asserts here check that it copies as bytes and has standard layout.
 */
#pragma once
// Base odometry and locomotion state, shared by both families on "rt/odommodestate".

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "idl/go2/IMUState_.hpp"
#include "idl/go2/PathPoint_.hpp"
#include "idl/go2/TimeSpec_.hpp"

namespace davazad_go::msg::dds_ {

struct SportModeState_ {
  TimeSpec_ stamp;
  uint32_t error_code;
  IMUState_ imu_state;
  // Single-byte fields such as mode and gait_type sit just before floats, so padding follows them,
  // and the zeroing constructor clears that padding along with the members.
  uint8_t mode;
  float progress;
  uint8_t gait_type;
  float foot_raise_height;
  std::array<float, 3> position;
  float body_height;
  std::array<float, 3> velocity;
  float yaw_speed;
  std::array<float, 4> range_obstacle;
  std::array<int16_t, 4> foot_force;
  std::array<float, 12> foot_position_body;
  std::array<float, 12> foot_speed_body;
  std::array<PathPoint_, 10> path_point;

  SportModeState_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<SportModeState_>::value &&
                  std::is_standard_layout<SportModeState_>::value,
              "message image must be copyable as bytes");

}  // namespace davazad_go::msg::dds_
