#pragma once
// Command of one motor (HG family).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_hg::msg::dds_ {

struct MotorCmd_ {
  uint8_t mode;
  float q;
  float dq;
  float tau;
  float kp;
  float kd;
  uint32_t reserve;

  // The whole image starts zero, padding included: the message CRC covers padding bytes.
  MotorCmd_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<MotorCmd_>::value &&
                  std::is_standard_layout<MotorCmd_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(MotorCmd_) == 28 && alignof(MotorCmd_) == 4, "MotorCmd_ image size");
static_assert(offsetof(MotorCmd_, q) == 4 && offsetof(MotorCmd_, dq) == 8 &&
                  offsetof(MotorCmd_, tau) == 12 && offsetof(MotorCmd_, kp) == 16 &&
                  offsetof(MotorCmd_, kd) == 20 && offsetof(MotorCmd_, reserve) == 24,
              "MotorCmd_ member offsets");

}  // namespace davazad_hg::msg::dds_
