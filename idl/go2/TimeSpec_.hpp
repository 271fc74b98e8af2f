/*
 * Time stamp made of a signed sec and an unsigned nanosec. Construction zeroes both, so a default
 * stamp reads 0 and 0.
 */
#pragma once
// Time stamp nested in SportModeState_.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_go::msg::dds_ {

struct TimeSpec_ {
  int32_t sec;
  uint32_t nanosec;

  TimeSpec_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<TimeSpec_>::value &&
                  std::is_standard_layout<TimeSpec_>::value,
              "message image must be copyable as bytes");

}  // namespace davazad_go::msg::dds_
