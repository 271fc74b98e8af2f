#pragma once
// Loggers, which format records and hand them to their store, and the process-wide entries:
// look up a logger by name, set logging up, tear it down.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "davazad/common/log/log_decl.hpp"
#include "davazad/common/log/log_store.hpp"

namespace davazad::common {

// A named, levelled sink. Immutable after construction, so any thread may log through it.
class Logger {
public:
  Logger(int32_t level, std::shared_ptr<LogStore> store);
  ~Logger();

  // Writes one record "[time] [LEVEL] [pid] [tid] " followed by the arguments, back to back,
  // floating-point values fixed with six decimals, and a line feed; only when level is at most
  // the logger's level and the logger has a store. Nothing is formatted for a store inherited
  // through fork(): the time of a record is read under the C library's time-zone lock, which a
  // thread of the parent may have held at the fork.
  template <typename... Args>
  void Log(int32_t level, Args&&... args) const {
    if (level > mLevel || !mStore || mStore->IsInherited()) {
      return;
    }
    std::ostringstream out;
    LogBegin(out, level);
    LogPend(out, std::forward<Args>(args)...);
    LogEnd(out);
    mStore->Append(out.str());
  }

private:
  void LogBegin(std::ostringstream& out, int32_t level) const;

  template <typename... Args>
  void LogPend(std::ostringstream& out, Args&&... args) const {
    out << ' ';
    (out << ... << std::forward<Args>(args));
  }

  void LogEnd(std::ostringstream& out) const;

  int32_t mLevel;
  std::shared_ptr<LogStore> mStore;
};

// The logger of the nearest configured ancestor of name ("/a/b", "/a", "/"), or null when logging
// is not configured. The first call of the process reads "default_logconf.json" from the
// executable's directory; any error in it leaves every logger null. Never throws.
Logger* GetLogger(const std::string& name);

// Configures logging from fileName (the default file when empty) unless it is configured already;
// with stdoutDefault and no default file, every logger writes everything to standard output.
void LogInit(const std::string& fileName, bool stdoutDefault);

// Destroys every logger; pointers handed out before become invalid.
void LogFinal();

}  // namespace davazad::common
