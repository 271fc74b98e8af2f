#pragma once
// The two message families: per family its command and state messages, the name text printed
// for it, its topic names and how many motors its messages carry.

#include <tuple>
#include <type_traits>

#include "idl/go2/LowCmd_.hpp"
#include "idl/go2/LowState_.hpp"
#include "idl/hg/LowCmd_.hpp"
#include "idl/hg/LowState_.hpp"

namespace davazad::robot {

struct HgFamily {
  using LowCmd = davazad_hg::msg::dds_::LowCmd_;
  using LowState = davazad_hg::msg::dds_::LowState_;
  static constexpr const char* kName = "HG";
  static constexpr const char* kCmdTopic = "rt/lowcmd";
  static constexpr const char* kStateTopic = "rt/lowstate";
  // 35: the length of the messages' motor arrays.
  static constexpr int kMotorCapacity = std::tuple_size<decltype(LowCmd::motor_cmd)>::value;
};

struct Go2Family {
  using LowCmd = davazad_go::msg::dds_::LowCmd_;
  using LowState = davazad_go::msg::dds_::LowState_;
  static constexpr const char* kName = "GO2";
  static constexpr const char* kCmdTopic = "rt/lowcmd";
  static constexpr const char* kStateTopic = "rt/lowstate";
  // 20: the length of the messages' motor arrays.
  static constexpr int kMotorCapacity = std::tuple_size<decltype(LowCmd::motor_cmd)>::value;
};

static_assert(HgFamily::kMotorCapacity ==
                      std::tuple_size<decltype(HgFamily::LowState::motor_state)>::value &&
                  Go2Family::kMotorCapacity ==
                      std::tuple_size<decltype(Go2Family::LowState::motor_state)>::value,
              "a family's command and state messages carry the same number of motors");

// The family a command or state message belongs to.
template <class MSG>
struct FamilyOfMessage;
template <>
struct FamilyOfMessage<HgFamily::LowCmd> {
  using type = HgFamily;
};
template <>
struct FamilyOfMessage<HgFamily::LowState> {
  using type = HgFamily;
};
template <>
struct FamilyOfMessage<Go2Family::LowCmd> {
  using type = Go2Family;
};
template <>
struct FamilyOfMessage<Go2Family::LowState> {
  using type = Go2Family;
};

template <class MSG>
using FamilyOf = typename FamilyOfMessage<MSG>::type;

// True for the messages of the HG family, the one that carries the control and machine modes.
template <class MSG>
constexpr bool kIsHgMessage = std::is_same<FamilyOf<MSG>, HgFamily>::value;

}  // namespace davazad::robot
