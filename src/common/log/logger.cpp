// The record prefix a logger writes: time, level, process id and thread id.

#include "davazad/common/log/logger.hpp"

#include <iomanip>

#include "davazad/common/utility/os_helper.hpp"
#include "davazad/common/utility/time_helper.hpp"

namespace davazad::common {

Logger::Logger(int32_t level, std::shared_ptr<LogStore> store)
    : mLevel(level), mStore(std::move(store)) {}

Logger::~Logger() = default;

// Writes "[time] [level] [pid] [tid]" with no trailing separator; LogEnd ends the record with
// std::endl, which also flushes the stream.
void Logger::LogBegin(std::ostringstream& out, int32_t level) const {
  const OsHelper* os = OsHelper::Instance();
  out << "[" << GetTimeMillisecondString() << "] "
      << "[" << GetLogLevelDesc(level) << "] "
      << "[" << os->GetProcessId() << "] "
      << "[" << os->GetTid() << "]";
  // Left on the stream, so any floating-point value streamed after the prefix prints with six
  // decimals, for example 0.5 as 0.500000.
  out << std::fixed << std::setprecision(6);
}

void Logger::LogEnd(std::ostringstream& out) const { out << std::endl; }

}  // namespace davazad::common
