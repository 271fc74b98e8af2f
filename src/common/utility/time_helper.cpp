// The sleep that resumes after signals, the monotonic clock, and the local time stamp of log
// records.

#include "davazad/common/utility/time_helper.hpp"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "davazad/common/exception.hpp"

namespace davazad::common {

// nanosleep writes the unslept time back into remaining, so after a signal the loop sleeps only
// what is left; any error other than EINTR ends the process.
void MicroSleep(uint64_t microsec) {
  timespec remaining{static_cast<time_t>(microsec / 1000000),
                     static_cast<long>(microsec % 1000000) * 1000};
  while (nanosleep(&remaining, &remaining) != 0) {
    DAVAZAD_ASSERT_EQUAL(errno, EINTR, false);
  }
}

uint64_t GetCurrentMonotonicTimeNanosecond() {
  timespec now{};
  DAVAZAD_ASSERT_EQUAL(clock_gettime(CLOCK_MONOTONIC, &now), 0, false);
  // Counts from an unspecified start, so only differences between two readings have meaning.
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec);
}

// Wall-clock local time as "YYYY-MM-DD hh:mm:ss.mmm". The milliseconds are tv_nsec / 1000000,
// truncated rather than rounded.
std::string GetTimeMillisecondString() {
  timespec now{};
  DAVAZAD_ASSERT_EQUAL(clock_gettime(CLOCK_REALTIME, &now), 0, false);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char text[64];
  snprintf(text, sizeof(text), "%d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
           local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
           static_cast<int>(now.tv_nsec / 1000000));
  return text;
}

}  // namespace davazad::common
