/*
 * Fixed byte image of one HG state message: the IMU record and 35 motor records sit inline, so the
 * struct is a single 2092-byte block whose member offsets the asserts below pin down.
 */
#pragma once
// Low-level robot state of the HG family, received on "rt/lowstate".

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "idl/hg/IMUState_.hpp"
#include "idl/hg/MotorState_.hpp"

namespace davazad_hg::msg::dds_ {

struct LowState_ {
  std::array<uint32_t, 2> version;
  uint8_t mode_pr;
  uint8_t mode_machine;
  // Two padding bytes after mode_machine put tick at offset 12; the zeroing constructor clears
  // them.
  uint32_t tick;
  IMUState_ imu_state;
  // 35 records of 56 bytes each: 72 + 1960 = 2032, where wireless_remote begins.
  std::array<MotorState_, 35> motor_state;
  std::array<uint8_t, 40> wireless_remote;
  std::array<uint32_t, 4> reserve;
  uint32_t crc;

  // The whole image starts zero, padding included: the CRC covers padding bytes.
  LowState_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<LowState_>::value &&
                  std::is_standard_layout<LowState_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(LowState_) == 2092 && alignof(LowState_) == 4, "LowState_ image size");
static_assert(offsetof(LowState_, mode_pr) == 8 && offsetof(LowState_, mode_machine) == 9 &&
                  offsetof(LowState_, tick) == 12 && offsetof(LowState_, imu_state) == 16 &&
                  offsetof(LowState_, motor_state) == 72 &&
                  offsetof(LowState_, wireless_remote) == 2032 &&
                  offsetof(LowState_, reserve) == 2072 && offsetof(LowState_, crc) == 2088,
              "LowState_ member offsets");

}  // namespace davazad_hg::msg::dds_
