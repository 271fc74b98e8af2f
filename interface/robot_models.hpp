#pragma once
// The robot models: one table row per model gives everything the interface and the Python
// module know of it (motor count, name text, default gains, the family of its ready-made
// configuration), and the ready-made configurations built from it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "interface/robot_types.hpp"

namespace davazad::robot {

// Default gains: kp_first for the motors below kGainSplitMotor, kp_rest for the others, kd for all.
constexpr std::size_t kGainSplitMotor = 15;

struct DefaultGains {
  float kp_first;
  float kp_rest;
  float kd;
};

constexpr DefaultGains kHumanoidGains{60.0f, 40.0f, 1.0f};
constexpr DefaultGains kQuadrupedGains{20.0f, 20.0f, 0.5f};
constexpr DefaultGains kCustomGains{40.0f, 40.0f, 1.0f};

struct RobotModel {
  RobotType type;
  const char*
      id;  // the enumerator's name: Python's RobotType member, prefix of the module's constants
  const char* name;    // first part of the robot name
  int32_t num_motors;  // default motor count
  MessageType
      message_type;  // family of the ready-made configuration and default of the model's factory
  DefaultGains gains;
};

// The model table. A new model is one row here plus its RobotType enumerator.
//   ROW(enumerator, name text, motors, family, default gains)
#define DAVAZAD_ROBOT_MODELS(ROW)           \
  ROW(G1, "G1", 29, HG, kHumanoidGains)     \
  ROW(H1, "H1", 19, GO2, kHumanoidGains)    \
  ROW(H1_2, "H1-2", 29, HG, kHumanoidGains) \
  ROW(GO2, "GO2", 12, GO2, kQuadrupedGains)

#define DAVAZAD_MODEL_ENTRY(TYPE, NAME, MOTORS, FAMILY, GAINS) \
  RobotModel{RobotType::TYPE, #TYPE, NAME, MOTORS, MessageType::FAMILY, GAINS},
inline constexpr RobotModel kRobotModels[] = {DAVAZAD_ROBOT_MODELS(DAVAZAD_MODEL_ENTRY)};
#undef DAVAZAD_MODEL_ENTRY

// CUSTOM, and every value that names no enumerator, acts as this model.
inline constexpr RobotModel kCustomModel{RobotType::CUSTOM, "CUSTOM",    "CUSTOM", 12,
                                         MessageType::HG,   kCustomGains};

// The row of a robot type, or null for CUSTOM and for a value that names no enumerator (a
// RobotType made from an integer in Python). The switch lists every enumerator, one case per
// row, and has no default: -Wswitch names an enumerator that has no row.
constexpr const RobotModel* FindModel(RobotType type) {
#define DAVAZAD_MODEL_CASE(TYPE, ...) case RobotType::TYPE:
  switch (type) {
    DAVAZAD_ROBOT_MODELS(DAVAZAD_MODEL_CASE)
    for (const RobotModel& model : kRobotModels) {
      if (model.type == type) {
        return &model;
      }
    }
    break;
    case RobotType::CUSTOM:
      break;
  }
#undef DAVAZAD_MODEL_CASE
  return nullptr;
}

constexpr const RobotModel& ModelOf(RobotType type) {
  const RobotModel* model = FindModel(type);
  return model ? *model : kCustomModel;
}

// "<model>-<family>", e.g. "G1-HG"; CUSTOM and unknown types give "CUSTOM-...".
inline std::string ComposeRobotName(RobotType robot_type, MessageType message_type) {
  return std::string(ModelOf(robot_type).name) + "-" + FamilyName(message_type);
}

// A model's ready-made configuration: its motors on its own family.
inline RobotConfig ModelConfig(const RobotModel& model) {
  return RobotConfig(model.type, model.message_type, model.num_motors,
                     ComposeRobotName(model.type, model.message_type));
}

// Namespace-scope constants: every including unit holds its own equal copy.
const RobotConfig G1_HG_CONFIG = ModelConfig(ModelOf(RobotType::G1));
const RobotConfig H1_GO2_CONFIG = ModelConfig(ModelOf(RobotType::H1));
const RobotConfig H1_2_HG_CONFIG = ModelConfig(ModelOf(RobotType::H1_2));
const RobotConfig GO2_GO2_CONFIG = ModelConfig(ModelOf(RobotType::GO2));

}  // namespace davazad::robot
