#pragma once
// Command cycles that found no stored command, counted over every interface of the process:
// the idle line is written when this count passes a multiple of kIdleCyclesPerLine.

#include <atomic>
#include <cstdint>

namespace davazad::robot {

extern std::atomic<int32_t> no_command_counter;

// Two seconds of one idle interface's cycles.
constexpr int32_t kIdleCyclesPerLine = 1000;

}  // namespace davazad::robot
