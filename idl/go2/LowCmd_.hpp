/*
 * Fixed 812-byte command image that holds twenty motor commands and one battery command by value.
 * The asserts pin every offset, so a change to a nested struct's size or to the member order fails
 * to compile instead of silently shifting the image.
 */
#pragma once
// Low-level command of the GO2 family, sent on "rt/lowcmd" every command cycle.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "idl/go2/BmsCmd_.hpp"
#include "idl/go2/MotorCmd_.hpp"

namespace davazad_go::msg::dds_ {

struct LowCmd_ {
  std::array<uint8_t, 2> head;
  uint8_t level_flag;
  uint8_t frame_reserve;
  std::array<uint32_t, 2> sn;
  std::array<uint32_t, 2> version;
  // bandwidth ends at 22, which leaves two padding bytes before motor_cmd at 24.
  uint16_t bandwidth;
  // The twenty elements span 24 to 744, which is 720 bytes, so each MotorCmd_ must be 36 bytes.
  std::array<MotorCmd_, 20> motor_cmd;
  BmsCmd_ bms_cmd;
  std::array<uint8_t, 40> wireless_remote;
  std::array<uint8_t, 12> led;
  std::array<uint8_t, 2> fan;
  // A padding byte at 803 follows gpio, so reserve sits 4-aligned at 804.
  uint8_t gpio;
  uint32_t reserve;
  uint32_t crc;

  // The whole image starts zero, padding included: the CRC covers padding bytes.
  LowCmd_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<LowCmd_>::value && std::is_standard_layout<LowCmd_>::value,
              "message image must be copyable as bytes");
static_assert(sizeof(LowCmd_) == 812 && alignof(LowCmd_) == 4, "LowCmd_ image size");
static_assert(offsetof(LowCmd_, level_flag) == 2 && offsetof(LowCmd_, frame_reserve) == 3 &&
                  offsetof(LowCmd_, sn) == 4 && offsetof(LowCmd_, version) == 12 &&
                  offsetof(LowCmd_, bandwidth) == 20 && offsetof(LowCmd_, motor_cmd) == 24 &&
                  offsetof(LowCmd_, bms_cmd) == 744 && offsetof(LowCmd_, wireless_remote) == 748 &&
                  offsetof(LowCmd_, led) == 788 && offsetof(LowCmd_, fan) == 800 &&
                  offsetof(LowCmd_, gpio) == 802 && offsetof(LowCmd_, reserve) == 804 &&
                  offsetof(LowCmd_, crc) == 808,
              "LowCmd_ member offsets");

}  // namespace davazad_go::msg::dds_
