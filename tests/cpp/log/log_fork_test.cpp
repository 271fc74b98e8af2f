// The log system across fork(): children made while other threads log exit without waiting on
// a lock those threads held, and never write the parent's records, nor their own, into the
// parent's log files.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "davazad/common/log/log_decl.hpp"
#include "davazad/common/log/logger.hpp"
#include "davazad/common/utility/time_helper.hpp"
#include "log_test_util.hpp"
#include "test_support/child_process.hpp"

namespace {

// Set in the forked children, which leave on purpose what the parent's threads own.
bool inForkedChild = false;

}  // namespace

// The sanitizers' hooks: no leak check at a forked child's exit, and no pause of a second at
// every exit, which each of the children would take.
extern "C" int __lsan_is_turned_off() { return inForkedChild ? 1 : 0; }
extern "C" const char* __tsan_default_options() { return "atexit_sleep_ms=0"; }

namespace davazad::common {
namespace {

using dravik_test::ReadAll;
using dravik_test::TempDir;
using dravik_test::WriteAll;

constexpr int kChildren = 150;
constexpr int kLoggingThreads = 3;

class LogAcrossFork : public testing::TestWithParam<const char*> {};

TEST_P(LogAcrossFork, ChildrenExitAndTheParentsRecordsAreWrittenOnce) {
  TempDir dir;
  const std::string conf = dir / "conf.json";
  WriteAll(conf, std::string(R"({"Policy": {"/": {"Level": "ALL", "Store": "s"}},
        "Store": {"s": {"Type": ")") +
                     GetParam() + R"(", "FileName": ")" + dir.Path() +
                     R"(/parent", "FileWriteInter": 2000}}})");
  LogFinal();
  LogInit(conf, false);
  Logger* logger = GetLogger("/davazad/dds/dds_entity_wrapper");
  ASSERT_NE(logger, nullptr);

  // Threads that keep a store's locks busy, as a flooded reader's evictions do.
  std::atomic<bool> stop{false};
  std::vector<int> written(kLoggingThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kLoggingThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!stop.load()) {
        logger->Log(LOG_WARNING, "record ", t, "-", written[t]++);
        MicroSleep(20);  // a few MB in all: the file never reaches its rotation size
      }
    });
  }
  int hung = 0;
  int failed = 0;
  for (int i = 0; i < kChildren; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      inForkedChild = true;
      logger->Log(LOG_WARNING, "record of the child");
      std::exit(0);  // the normal exit: the log system is torn down as at any process end
    }
    const int status = test_support::WaitForChild(pid);
    hung += status == -1;
    failed += status != 0 && status != -1;
  }
  stop = true;
  for (std::thread& t : threads) {
    t.join();
  }
  LogFinal();
  EXPECT_EQ(hung, 0);
  EXPECT_EQ(failed, 0);

  // Every record of the parent once, in each thread's order, and no other line.
  const std::regex line(R"(\[[^\]]*\] \[WARNING\] \[(\d+)\] \[\d+\] record (\d+)-(\d+))");
  std::vector<int> next(kLoggingThreads, 0);
  std::istringstream file(ReadAll(dir / "parent.LOG"));
  std::string text;
  int strays = 0;
  int outOfOrder = 0;
  while (std::getline(file, text)) {
    std::smatch m;
    if (!std::regex_match(text, m, line) || std::stoi(m[1]) != getpid()) {
      if (++strays <= 3) ADD_FAILURE() << "not a record of the parent: " << text;
      continue;
    }
    const int t = std::stoi(m[2]);
    const int n = std::stoi(m[3]);
    if (n != next[t] && ++outOfOrder <= 3) {
      ADD_FAILURE() << "thread " << t << ": record " << n << " where " << next[t]
                    << " was due (one repeated or lost)";
    }
    next[t] = n + 1;
  }
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(next, written);
}

INSTANTIATE_TEST_SUITE_P(Stores, LogAcrossFork, testing::Values("FILE", "ASYNCFILE"));

}  // namespace
}  // namespace davazad::common
