// Loggers: the record prefix and arguments, the level gate, a logger without store, and the
// names of levels and store types.

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "davazad/common/exception.hpp"
#include "davazad/common/log/logger.hpp"

namespace davazad::common {
namespace {

// Keeps every record handed to it.
class CaptureStore : public LogStore {
public:
  // The base is built with nullptr; records are kept only in the vector below, which each test
  // reads after its Log calls.
  CaptureStore() : LogStore(nullptr) {}
  void Append(const std::string& text) override { records.push_back(text); }
  std::vector<std::string> records;
};

// Builds a regex for everything before the arguments: the bracketed local time with milliseconds,
// the level name, the process id and the kernel thread id from SYS_gettid, each part followed by
// one space. The ids come from the caller, so the pattern matches only records logged on the
// calling thread, for example "[YYYY-MM-DD hh:mm:ss.mmm] [ERROR] [pid] [tid] ".
std::string ExpectedPrefixPattern(const char* level) {
  // Seven capture groups hold year, month, day, hour, minute, second and milliseconds; the time
  // check below reads groups 1 to 6.
  return std::string(R"(^\[(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.(\d{3})\] \[)") +
         level + "\\] \\[" + std::to_string(::getpid()) + "\\] \\[" +
         std::to_string(::syscall(SYS_gettid)) + "\\] ";
}

TEST(Logger, RecordHasPrefixThenArgumentsBackToBack) {
  auto store = std::make_shared<CaptureStore>();
  const Logger logger(LOG_ALL, store);
  // Read from the same clock as the record: time() follows a coarse clock that can still show
  // the previous second.
  const std::time_t before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Arguments are written back to back with no separator; double and float come out in six-decimal
  // fixed form, so 1.5 gives 1.500000 and -2.25f gives -2.250000.
  logger.Log(LOG_ERROR, "value:", 1.5, "/", 7, "|", -2.25f, "|", std::string("end"));
  const std::time_t after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());

  ASSERT_EQ(store->records.size(), 1u);
  const std::string& record = store->records[0];
  std::smatch m;
  ASSERT_TRUE(std::regex_search(record, m, std::regex(ExpectedPrefixPattern("ERROR")))) << record;
  // m.length(0) is the length of the matched prefix, so the rest is exactly the arguments plus the
  // closing newline.
  EXPECT_EQ(record.substr(m.length(0)), "value:1.500000/7|-2.250000|end\n");

  // The time is local wall-clock time.
  std::tm stamp{};
  stamp.tm_year = std::stoi(m[1]) - 1900;
  stamp.tm_mon = std::stoi(m[2]) - 1;
  stamp.tm_mday = std::stoi(m[3]);
  stamp.tm_hour = std::stoi(m[4]);
  stamp.tm_min = std::stoi(m[5]);
  stamp.tm_sec = std::stoi(m[6]);
  // -1 lets mktime decide daylight saving itself, so the local stamp maps back to the right epoch
  // second. The milliseconds are dropped, and before and after are whole seconds too, so the
  // bounds can hold.
  stamp.tm_isdst = -1;
  const std::time_t written = std::mktime(&stamp);
  EXPECT_GE(written, before);
  EXPECT_LE(written, after);
}

TEST(Logger, EveryLevelNameAppearsInItsRecord) {
  const char* names[] = {"NONE", "CRIT", "FATAL", "ERROR", "WARNING", "INFO", "DEBUG", "ALL"};
  auto store = std::make_shared<CaptureStore>();
  const Logger logger(LOG_ALL, store);
  // Levels are consecutive integers from zero, so names[level] is the level's name and each call
  // adds exactly one record.
  for (int32_t level = LOG_NONE; level <= LOG_ALL; ++level) {
    logger.Log(level, "x");
    ASSERT_EQ(store->records.size(), static_cast<size_t>(level + 1));
    EXPECT_TRUE(std::regex_search(store->records.back(),
                                  std::regex(ExpectedPrefixPattern(names[level]) + "x\n$")))
        << store->records.back();
  }
}

TEST(Logger, LevelGateLetsThroughAtMostTheLoggersLevel) {
  for (int32_t loggerLevel = LOG_NONE; loggerLevel <= LOG_ALL; ++loggerLevel) {
    auto store = std::make_shared<CaptureStore>();
    const Logger logger(loggerLevel, store);
    for (int32_t level = LOG_NONE; level <= LOG_ALL; ++level) {
      logger.Log(level, "x");
    }
    // A record passes when its level is at most the logger's level, so a logger at level L keeps
    // levels 0 to L. At LOG_ERROR (3) that is NONE, CRIT, FATAL and ERROR, 4 records, and even a
    // LOG_NONE logger keeps its one NONE record.
    EXPECT_EQ(store->records.size(), static_cast<size_t>(loggerLevel + 1))
        << "logger level " << loggerLevel;
  }
}

TEST(Logger, WithoutStoreWritesNothing) {
  // A null store is accepted, and Log then produces nothing and does not throw.
  const Logger logger(LOG_ALL, nullptr);
  EXPECT_NO_THROW(logger.Log(LOG_CRIT, "x"));
}

TEST(Logger, NegativeLevelThatPassesTheGateThrows) {
  auto store = std::make_shared<CaptureStore>();
  const Logger logger(LOG_ALL, store);
  // -1 is below LOG_ALL, so it passes the gate, but it has no name, and the throw comes before
  // anything reaches the store.
  EXPECT_THROW(logger.Log(-1, "x"), CommonException);
  EXPECT_TRUE(store->records.empty());
}

TEST(LogNames, LevelsAndStoreTypes) {
  EXPECT_EQ(GetLogLevel("WARNING"), LOG_WARNING);
  EXPECT_STREQ(GetLogLevelDesc(LOG_DEBUG), "DEBUG");
  // Both word orders and the bare ASYNC name map to the asynchronous file store.
  EXPECT_EQ(GetLogStoreType("FILEASYNC"), LOG_STORE_FILE_ASYNC);
  EXPECT_EQ(GetLogStoreType("ASYNCFILE"), LOG_STORE_FILE_ASYNC);
  EXPECT_EQ(GetLogStoreType("ASYNC"), LOG_STORE_FILE_ASYNC);
  EXPECT_EQ(GetLogStoreType("FILE"), LOG_STORE_FILE);
  EXPECT_EQ(GetLogStoreType("STDOUT"), LOG_STORE_STDOUT);
  EXPECT_EQ(GetLogStoreType("STDERR"), LOG_STORE_STDERR);

  // Unknown names and levels report their message and the real throw site of this build.
  struct Case {
    void (*call)();
    const char* message;
    const char* function;
  };
  // Names are matched exactly: lower-case "info" and " FILE" with a leading space are refused.
  // Level 8, one above LOG_ALL (7), is refused, and so is -1.
  const Case cases[] = {
      {[] { GetLogLevel("info"); }, "unknown log level desc:info", "GetLogLevel("},
      {[] { GetLogLevelDesc(8); }, "unknown log level", "GetLogLevelDesc("},
      {[] { GetLogLevelDesc(-1); }, "unknown log level", "GetLogLevelDesc("},
      {[] { GetLogStoreType(" FILE"); }, "unknown log store type desc: FILE", "GetLogStoreType("},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    try {
      k.call();
      ADD_FAILURE() << "no exception";
    } catch (const CommonException& e) {
      EXPECT_STREQ(e.what(), k.message);
      // File and function are checked by substring, since the recorded path may carry a directory
      // prefix and the function text is the full signature.
      EXPECT_NE(e.GetFile().find("src/common/log/log_decl.cpp"), std::string::npos) << e.GetFile();
      EXPECT_NE(e.GetFunction().find(k.function), std::string::npos) << e.GetFunction();
      EXPECT_GT(e.GetLine(), 0);
    }
  }
}

}  // namespace
}  // namespace davazad::common
