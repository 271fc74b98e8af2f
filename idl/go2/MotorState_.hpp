/*
 * Forty-eight-byte image of one motor's readings, used twenty times inside LowState_. The asserts
 * fix its size and every offset, so that array keeps the span LowState_ asserts for it.
 */
#pragma once
// State of one motor (GO2 family).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_go::msg::dds_ {

struct MotorState_ {
  // Three padding bytes at 1 to 3 follow mode, so the first float sits at 4.
  uint8_t mode;
  float q;
  float dq;
  float ddq;
  float tau_est;
  float q_raw;
  float dq_raw;
  float ddq_raw;
  // temperature at 32 is followed by three more padding bytes, which puts lost at 36. Together
  // with mode's padding, the image holds six padding bytes.
  uint8_t temperature;
  uint32_t lost;
  std::array<uint32_t, 2> reserve;

  // The whole image starts zero, padding included: the message CRC covers padding bytes.
  MotorState_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<MotorState_>::value &&
                  std::is_standard_layout<MotorState_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(MotorState_) == 48 && alignof(MotorState_) == 4, "MotorState_ image size");
static_assert(offsetof(MotorState_, q) == 4 && offsetof(MotorState_, dq) == 8 &&
                  offsetof(MotorState_, ddq) == 12 && offsetof(MotorState_, tau_est) == 16 &&
                  offsetof(MotorState_, q_raw) == 20 && offsetof(MotorState_, dq_raw) == 24 &&
                  offsetof(MotorState_, ddq_raw) == 28 &&
                  offsetof(MotorState_, temperature) == 32 && offsetof(MotorState_, lost) == 36 &&
                  offsetof(MotorState_, reserve) == 40,
              "MotorState_ member offsets");

}  // namespace davazad_go::msg::dds_
