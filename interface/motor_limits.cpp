// The motor-count checks: a configuration has no more motors than its family's messages
// carry, and a caller's sequence holds an entry for every motor.

#include "interface/motor_limits.hpp"

#include <stdexcept>

namespace davazad::robot {

void RequireMotorCapacity(const RobotConfig& config) {
  const int capacity = MotorCapacity(config.message_type);
  if (config.num_motors > capacity) {
    throw std::invalid_argument("motor count " + std::to_string(config.num_motors) +
                                " exceeds the capacity of " + std::to_string(capacity) +
                                " motors of " + FamilyName(config.message_type) + " messages");
  }
}

void RequireEntries(const char* sequence, std::size_t size, int num_motors) {
  if (num_motors > 0 && size < static_cast<std::size_t>(num_motors)) {
    throw std::invalid_argument(std::string(sequence) + " holds " + std::to_string(size) +
                                " entries, fewer than the " + std::to_string(num_motors) +
                                " motors of this interface");
  }
}

}  // namespace davazad::robot
