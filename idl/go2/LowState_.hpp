/*
 * Fixed 1180-byte state image that gathers imu_state, twenty motor states, a battery state, and
 * foot, power and fan readings. Every offset is asserted, which also pins the sizes of the nested
 * structs it holds.
 */
#pragma once
// Low-level robot state of the GO2 family, received on "rt/lowstate".

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "idl/go2/BmsState_.hpp"
#include "idl/go2/IMUState_.hpp"
#include "idl/go2/MotorState_.hpp"

namespace davazad_go::msg::dds_ {

struct LowState_ {
  std::array<uint8_t, 2> head;
  uint8_t level_flag;
  uint8_t frame_reserve;
  std::array<uint32_t, 2> sn;
  std::array<uint32_t, 2> version;
  // Two padding bytes at 22 and 23 follow bandwidth, so imu_state starts at 24.
  uint16_t bandwidth;
  // The asserted offsets leave 56 bytes, from 24 to 80, for imu_state.
  IMUState_ imu_state;
  // Twenty 48-byte motor states fill 80 to 1040, which matches the size asserted for MotorState_.
  std::array<MotorState_, 20> motor_state;
  BmsState_ bms_state;
  std::array<int16_t, 4> foot_force;
  std::array<int16_t, 4> foot_force_est;
  uint32_t tick;
  std::array<uint8_t, 40> wireless_remote;
  // Three padding bytes at 1145 to 1147 follow bit_flag, so adc_reel is 4-aligned at 1148.
  uint8_t bit_flag;
  float adc_reel;
  uint8_t temperature_ntc1;
  // Two padding bytes at 1154 and 1155 follow this byte, before power_v at 1156.
  uint8_t temperature_ntc2;
  float power_v;
  float power_a;
  std::array<uint16_t, 4> fan_frequency;
  uint32_t reserve;
  uint32_t crc;

  // The whole image starts zero, padding included: the CRC covers padding bytes.
  LowState_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<LowState_>::value &&
                  std::is_standard_layout<LowState_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(LowState_) == 1180 && alignof(LowState_) == 4, "LowState_ image size");
static_assert(
    offsetof(LowState_, level_flag) == 2 && offsetof(LowState_, frame_reserve) == 3 &&
        offsetof(LowState_, sn) == 4 && offsetof(LowState_, version) == 12 &&
        offsetof(LowState_, bandwidth) == 20 && offsetof(LowState_, imu_state) == 24 &&
        offsetof(LowState_, motor_state) == 80 && offsetof(LowState_, bms_state) == 1040 &&
        offsetof(LowState_, foot_force) == 1084 && offsetof(LowState_, foot_force_est) == 1092 &&
        offsetof(LowState_, tick) == 1100 && offsetof(LowState_, wireless_remote) == 1104 &&
        offsetof(LowState_, bit_flag) == 1144 && offsetof(LowState_, adc_reel) == 1148 &&
        offsetof(LowState_, temperature_ntc1) == 1152 &&
        offsetof(LowState_, temperature_ntc2) == 1153 && offsetof(LowState_, power_v) == 1156 &&
        offsetof(LowState_, power_a) == 1160 && offsetof(LowState_, fan_frequency) == 1164 &&
        offsetof(LowState_, reserve) == 1172 && offsetof(LowState_, crc) == 1176,
    "LowState_ member offsets");

}  // namespace davazad_go::msg::dds_
