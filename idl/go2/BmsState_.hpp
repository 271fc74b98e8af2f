/*
 * Forty-four-byte state image whose members pack with no padding. The four single bytes fill
 * offsets 0 to 3, so the 32-bit current sits aligned at 4, and the struct takes its 4-byte
 * alignment from current.
 */
#pragma once
// Battery-management state (GO2 family).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace davazad_go::msg::dds_ {

struct BmsState_ {
  uint8_t version_high;
  uint8_t version_low;
  uint8_t status;
  uint8_t soc;
  int32_t current;
  uint16_t cycle;
  std::array<uint8_t, 2> bq_ntc;
  std::array<uint8_t, 2> mcu_ntc;
  // Fifteen 16-bit entries starting at offset 14 take 30 bytes and end exactly at 44, the asserted
  // size, so no tail padding follows.
  std::array<uint16_t, 15> cell_vol;

  BmsState_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<BmsState_>::value &&
                  std::is_standard_layout<BmsState_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(BmsState_) == 44 && alignof(BmsState_) == 4, "BmsState_ image size");
static_assert(offsetof(BmsState_, version_low) == 1 && offsetof(BmsState_, status) == 2 &&
                  offsetof(BmsState_, soc) == 3 && offsetof(BmsState_, current) == 4 &&
                  offsetof(BmsState_, cycle) == 8 && offsetof(BmsState_, bq_ntc) == 10 &&
                  offsetof(BmsState_, mcu_ntc) == 12 && offsetof(BmsState_, cell_vol) == 14,
              "BmsState_ member offsets");

}  // namespace davazad_go::msg::dds_
