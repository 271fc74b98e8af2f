#pragma once
// How many motors a message family carries, and the checks that keep every per-motor loop
// inside both the message and the caller's sequences.

#include <cstddef>
#include <string>

#include "interface/robot_types.hpp"

namespace davazad::robot {

inline int MotorCapacity(MessageType message_type) {
  return VisitFamily(message_type, [](auto family) { return decltype(family)::kMotorCapacity; });
}

// Throws std::invalid_argument when the configuration drives more motors than its family's
// messages carry: such an interface could never send a command.
void RequireMotorCapacity(const RobotConfig& config);

// Throws std::invalid_argument when a per-motor sequence holds fewer than num_motors entries.
void RequireEntries(const char* sequence, std::size_t size, int num_motors);

}  // namespace davazad::robot
