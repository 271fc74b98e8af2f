/*
 * Fixed 56-byte image of one motor's state, repeated 35 times inside LowState_, so its size and
 * offsets must stay exactly as asserted.
 */
#pragma once
// State of one motor (HG family).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_hg::msg::dds_ {

struct MotorState_ {
  uint8_t mode;
  // Three padding bytes after mode bring q to offset 4.
  float q;
  float dq;
  float ddq;
  float tau_est;
  // Two int16_t fill offsets 20 to 23, so vol lands on 24 with no padding.
  std::array<int16_t, 2> temperature;
  float vol;
  std::array<uint32_t, 2> sensor;
  uint32_t motorstate;
  std::array<uint32_t, 4> reserve;

  // The whole image starts zero, padding included: the message CRC covers padding bytes.
  MotorState_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<MotorState_>::value &&
                  std::is_standard_layout<MotorState_>::value,
              "message image must be copyable as bytes");
// 40 + 16 reserve bytes end at 56, the record stride that LowState_'s asserted offsets rely on.
static_assert(sizeof(MotorState_) == 56 && alignof(MotorState_) == 4, "MotorState_ image size");
static_assert(offsetof(MotorState_, q) == 4 && offsetof(MotorState_, dq) == 8 &&
                  offsetof(MotorState_, ddq) == 12 && offsetof(MotorState_, tau_est) == 16 &&
                  offsetof(MotorState_, temperature) == 20 && offsetof(MotorState_, vol) == 24 &&
                  offsetof(MotorState_, sensor) == 28 && offsetof(MotorState_, motorstate) == 36 &&
                  offsetof(MotorState_, reserve) == 40,
              "MotorState_ member offsets");

}  // namespace davazad_hg::msg::dds_
