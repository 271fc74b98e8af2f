#pragma once
// Remote controller state, shared by both families on "rt/wirelesscontroller".

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_go::msg::dds_ {

struct WirelessController_ {
  float lx;
  float ly;
  float rx;
  float ry;
  uint16_t keys;

  WirelessController_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<WirelessController_>::value &&
                  std::is_standard_layout<WirelessController_>::value,
              "message image must be copyable as bytes");

}  // namespace davazad_go::msg::dds_
