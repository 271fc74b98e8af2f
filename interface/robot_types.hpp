#pragma once
// Robot models, message families, control modes, robot configurations and topic names.

#include <cstdint>
#include <string>
#include <utility>

namespace davazad {
namespace robot {

enum class RobotType : int32_t { G1 = 0, H1 = 1, H1_2 = 2, GO2 = 3, CUSTOM = 99 };

// HG selects the davazad_hg family; every other value selects davazad_go.
enum class MessageType : int32_t { HG = 0, GO2 = 1 };

// Sent as the HG command's mode_pr byte.
enum class PyControlMode : int32_t { PR = 0, AB = 1 };

struct RobotConfig {
  RobotType robot_type;
  MessageType message_type;
  int32_t num_motors;
  std::string name;

  RobotConfig(RobotType robot_type, MessageType message_type, int32_t num_motors, std::string name)
      : robot_type(robot_type), message_type(message_type), num_motors(num_motors), name(std::move(name)) {}
};

// Namespace-scope constants: every including unit holds its own equal copy.
const std::string HG_CMD_TOPIC = "rt/lowcmd";
const std::string HG_STATE_TOPIC = "rt/lowstate";
const std::string GO2_CMD_TOPIC = "rt/lowcmd";
const std::string GO2_STATE_TOPIC = "rt/lowstate";
const std::string WIRELESS_CONTROLLER_TOPIC = "rt/wirelesscontroller";
const std::string ODOM_TOPIC = "rt/odommodestate";

const RobotConfig G1_HG_CONFIG(RobotType::G1, MessageType::HG, 29, "G1-HG");
const RobotConfig H1_GO2_CONFIG(RobotType::H1, MessageType::GO2, 19, "H1-GO2");
const RobotConfig H1_2_HG_CONFIG(RobotType::H1_2, MessageType::HG, 29, "H1-2-HG");
const RobotConfig GO2_GO2_CONFIG(RobotType::GO2, MessageType::GO2, 12, "GO2-GO2");

}  // namespace robot
}  // namespace davazad
