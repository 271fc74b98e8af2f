#pragma once
// Low-level command of the HG family, sent on "rt/lowcmd" every command cycle.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "idl/hg/MotorCmd_.hpp"

namespace davazad_hg::msg::dds_ {

struct LowCmd_ {
  uint8_t mode_pr;
  uint8_t mode_machine;
  std::array<MotorCmd_, 35> motor_cmd;
  std::array<uint32_t, 4> reserve;
  uint32_t crc;

  // The whole image starts zero, padding included: the CRC covers padding bytes.
  LowCmd_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<LowCmd_>::value && std::is_standard_layout<LowCmd_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(LowCmd_) == 1004 && alignof(LowCmd_) == 4, "LowCmd_ image size");
static_assert(offsetof(LowCmd_, mode_machine) == 1 && offsetof(LowCmd_, motor_cmd) == 4 &&
                  offsetof(LowCmd_, reserve) == 984 && offsetof(LowCmd_, crc) == 1000,
              "LowCmd_ member offsets");

}  // namespace davazad_hg::msg::dds_
