#pragma once
// Robot types, message families and the rule that picks one, control modes, the robot
// configuration and the topic names.

#include <cstdint>
#include <string>
#include <utility>

#include "interface/message_families.hpp"

namespace davazad::robot {

// Every enumerator but CUSTOM has its row in the model table (interface/robot_models.hpp).
enum class RobotType : int32_t { G1 = 0, H1 = 1, H1_2 = 2, GO2 = 3, CUSTOM = 99 };

// HG selects the davazad_hg family; every other value selects davazad_go.
enum class MessageType : int32_t { HG = 0, GO2 = 1 };

// Sent as the HG command's mode_pr byte.
enum class PyControlMode : int32_t { PR = 0, AB = 1 };

// The one rule that picks a family: HG for MessageType::HG, GO2 for any other value.
inline bool SelectsHg(MessageType message_type) { return message_type == MessageType::HG; }

// Calls f with the traits of the family that message_type selects (HgFamily or Go2Family).
template <class F>
decltype(auto) VisitFamily(MessageType message_type, F&& f) {
  if (SelectsHg(message_type)) {
    return f(HgFamily{});
  }
  return f(Go2Family{});
}

// "HG" or "GO2".
inline const char* FamilyName(MessageType message_type) {
  return VisitFamily(message_type, [](auto family) { return decltype(family)::kName; });
}

struct RobotConfig {
  RobotType robot_type;
  MessageType message_type;
  int32_t num_motors;
  std::string name;

  RobotConfig(RobotType robot_type, MessageType message_type, int32_t num_motors, std::string name)
      : robot_type(robot_type),
        message_type(message_type),
        num_motors(num_motors),
        name(std::move(name)) {}
};

// Namespace-scope constants: every including unit holds its own equal copy.
const std::string HG_CMD_TOPIC = HgFamily::kCmdTopic;
const std::string HG_STATE_TOPIC = HgFamily::kStateTopic;
const std::string GO2_CMD_TOPIC = Go2Family::kCmdTopic;
const std::string GO2_STATE_TOPIC = Go2Family::kStateTopic;
const std::string WIRELESS_CONTROLLER_TOPIC = "rt/wirelesscontroller";
const std::string ODOM_TOPIC = "rt/odommodestate";

}  // namespace davazad::robot
