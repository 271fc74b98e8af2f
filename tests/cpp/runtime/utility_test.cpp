// The operating-system helpers: executable and ids, the log time stamp, a sleep that signals
// do not shorten, and timed condition waits.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <ctime>
#include <regex>
#include <string>
#include <thread>

#include "davazad/common/utility/mutex.hpp"
#include "davazad/common/utility/os_helper.hpp"
#include "davazad/common/utility/time_helper.hpp"

using namespace davazad::common;

// DRAVIK_BINARY_DIR comes from the build; realpath resolves it so the comparison does not depend
// on symbolic links or relative parts in that path.
TEST(OsHelper, NamesTheRunningExecutableAndItsIds) {
  OsHelper* os = OsHelper::Instance();
  char real[PATH_MAX];
  ASSERT_NE(realpath(DRAVIK_BINARY_DIR "/tests/cpp", real), nullptr);
  const std::string dir = real;
  EXPECT_EQ(os->GetProcessName(), "test_runtime");
  EXPECT_EQ(os->GetProcessDirectory(false), dir);
  // The flag only adds a trailing slash: for a directory "/a/b" the call with true gives "/a/b/".
  EXPECT_EQ(os->GetProcessDirectory(true), dir + "/");
  EXPECT_EQ(os->GetProcessFileName(), dir + "/test_runtime");
  EXPECT_EQ(os->GetProcessId(), static_cast<uint32_t>(getpid()));

  // The kernel's own view of the calling thread: "/proc/thread-self" -> "<pid>/task/<tid>".
  char link[64] = {};
  // readlink writes no terminating zero, so one byte is held back and the zeroed buffer supplies
  // it.
  ASSERT_GT(readlink("/proc/thread-self", link, sizeof(link) - 1), 0);
  EXPECT_EQ(std::string(link), std::to_string(getpid()) + "/task/" + std::to_string(os->GetTid()));
}

TEST(TimeHelper, MillisecondStringIsTheLocalTimeInRecordFormat) {
  // Formats a time at whole seconds in local time, in the layout of the stamp's first 19
  // characters.
  auto seconds = [](time_t t) {
    tm local{};
    localtime_r(&t, &local);
    char text[32];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text);
  };
  // Not time(): it may read a coarser clock that lags the precise one by a tick.
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec;
  };
  // A second boundary may pass between these reads, so the stamp's seconds must match either
  // bound.
  const time_t before = now();
  const std::string text = GetTimeMillisecondString();
  const time_t after = now();
  // The layout is date, time and three millisecond digits, 23 characters in all.
  ASSERT_TRUE(std::regex_match(
      text, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}")))
      << text;
  const std::string whole = text.substr(0, 19);
  EXPECT_TRUE(whole == seconds(before) || whole == seconds(after)) << text;
}

namespace {
void IgnoreSignal(int) {}
}  // namespace

TEST(TimeHelper, MicroSleepLastsItsTimeEvenWhenASignalArrives) {
  struct sigaction action{};
  // sa_flags stays zero, so SA_RESTART is not set.
  action.sa_handler = IgnoreSignal;  // no SA_RESTART: the signal interrupts the sleep
  struct sigaction previous{};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  std::atomic<bool> asleep{false};
  uint64_t elapsed = 0;
  std::thread sleeper([&] {
    asleep = true;
    const uint64_t start = GetCurrentMonotonicTimeNanosecond();
    MicroSleep(100000);
    elapsed = GetCurrentMonotonicTimeNanosecond() - start;
  });
  // The flag is set just before the sleep begins; the extra 10 ms makes it likely that the signal
  // lands inside the 100 ms sleep.
  while (!asleep) {
    MicroSleep(1000);
  }
  MicroSleep(10000);
  pthread_kill(sleeper.native_handle(), SIGUSR1);
  sleeper.join();
  // Restores the previous handler so later tests see SIGUSR1 as before.
  sigaction(SIGUSR1, &previous, nullptr);
  // 100000 µs is 100,000,000 ns: the sleep must not end early when the signal interrupts it.
  EXPECT_GE(elapsed, 100000000u);
}

TEST(MutexCond, TimedWaitEndsFalseAndNotifyEndsTrue) {
  MutexCond cond;
  cond.Lock();
  const uint64_t start = GetCurrentMonotonicTimeNanosecond();
  EXPECT_FALSE(cond.Wait(2000));
  // Wait(2000) must last at least 2,000,000 ns, so its argument is taken as microseconds.
  EXPECT_GE(GetCurrentMonotonicTimeNanosecond() - start, 2000000u);
  cond.Unlock();

  // A plain bool, read and written only while the cond's lock is held.
  bool flag = false;
  std::thread notifier([&] {
    LockGuard<MutexCond> guard(cond);
    flag = true;
    cond.Notify();
  });
  {
    LockGuard<MutexCond> guard(cond);
    // If the notifier has already run, the loop skips the wait; it also absorbs wakeups that come
    // before the flag is set. The 60 s limit only keeps a failing test from hanging.
    while (!flag) {
      EXPECT_TRUE(cond.Wait(60000000));
    }
  }
  notifier.join();
}
