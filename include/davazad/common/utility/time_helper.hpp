#pragma once
// Time helpers: a sleep that signals do not cut short, the monotonic clock in nanoseconds, and
// the wall-clock stamp of log records.

#include <cstdint>
#include <string>

namespace davazad::common {

// Sleeps the calling thread for at least microsec microseconds; signals do not cut it short.
void MicroSleep(uint64_t microsec);

uint64_t GetCurrentMonotonicTimeNanosecond();

// Local wall-clock time as "YYYY-MM-DD hh:mm:ss.mmm".
std::string GetTimeMillisecondString();

}  // namespace davazad::common
