/*
 * Four-byte command image made of one byte and three reserved bytes with alignment 1, so it has no
 * padding, and the asserts hold that layout for copying as raw bytes.
 */
#pragma once
// Battery-management command (GO2 family).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_go::msg::dds_ {

struct BmsCmd_ {
  uint8_t off;
  std::array<uint8_t, 3> reserve;

  BmsCmd_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<BmsCmd_>::value && std::is_standard_layout<BmsCmd_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(BmsCmd_) == 4 && alignof(BmsCmd_) == 1, "BmsCmd_ image size");
static_assert(offsetof(BmsCmd_, reserve) == 1, "BmsCmd_ member offsets");

}  // namespace davazad_go::msg::dds_
