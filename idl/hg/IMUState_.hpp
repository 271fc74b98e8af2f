#pragma once
// Inertial unit (HG family).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_hg::msg::dds_ {

struct IMUState_ {
  std::array<float, 4> quaternion;
  std::array<float, 3> gyroscope;
  std::array<float, 3> accelerometer;
  std::array<float, 3> rpy;
  int16_t temperature;

  // The whole image starts zero, padding included: the message CRC covers padding bytes.
  IMUState_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<IMUState_>::value &&
                  std::is_standard_layout<IMUState_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(IMUState_) == 56 && alignof(IMUState_) == 4, "IMUState_ image size");
static_assert(offsetof(IMUState_, gyroscope) == 16 && offsetof(IMUState_, accelerometer) == 28 &&
                  offsetof(IMUState_, rpy) == 40 && offsetof(IMUState_, temperature) == 52,
              "IMUState_ member offsets");

}  // namespace davazad_hg::msg::dds_
