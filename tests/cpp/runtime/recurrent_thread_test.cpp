// Recurrent threads: calls on the timer grid, overruns without catch-up, zero period, stopping
// on release, and failures that do not end the loop.

#include "davazad/common/thread/recurrent_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "davazad/common/utility/time_helper.hpp"

using namespace davazad::common;

namespace {

// Records the start time of each call; one call may be made to take long.
class Recorder {
public:
  Recorder(uint64_t busyUs, size_t longCall = SIZE_MAX, uint64_t longUs = 0)
      : mBusyUs(busyUs), mLongCall(longCall), mLongUs(longUs) {}

  void Call() {
    size_t index;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      index = mStarts.size();
      mStarts.push_back(GetCurrentMonotonicTimeNanosecond());
    }
    MicroSleep(index == mLongCall ? mLongUs : mBusyUs);
    if (index == mLongCall) {
      mLongEnd = GetCurrentMonotonicTimeNanosecond();
    }
  }

  std::vector<uint64_t> Starts() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStarts;
  }

  size_t Count() { return Starts().size(); }

  void WaitForCalls(size_t n) {
    while (Count() < n) {
      MicroSleep(1000);
    }
  }

  std::atomic<uint64_t> mLongEnd{0};

private:
  const uint64_t mBusyUs;
  const size_t mLongCall;
  const uint64_t mLongUs;
  std::mutex mMutex;
  std::vector<uint64_t> mStarts;
};

constexpr uint64_t kMs = 1000000;  // nanoseconds

}  // namespace

TEST(RecurrentThread, CallsAtOnceThenOnlyOnTicksAndNotAfterWait) {
  const uint64_t constructed = GetCurrentMonotonicTimeNanosecond();
  Recorder r(0);
  std::shared_ptr<Thread> t = CreateRecurrentThreadEx("rt_once", -1, 1000000, &Recorder::Call, &r);
  r.WaitForCalls(1);
  // The first call does not wait for the one-second tick.
  EXPECT_LT(r.Starts()[0] - constructed, 500 * kMs);
  EXPECT_TRUE(t->Wait(0));
  EXPECT_EQ(t->GetState(), Future::READY);
  EXPECT_EQ(AnyCast<int>(t->GetValue(0)), 0);
  const size_t calls = r.Count();
  MicroSleep(20000);
  EXPECT_EQ(r.Count(), calls);
}

TEST(RecurrentThread, KeepsToTheTimerGridWhateverTheCallTakes) {
  // Each call takes half a period: a pause after each call would make the period 1.5x.
  const uint64_t periodUs = 20000;
  const uint64_t constructed = GetCurrentMonotonicTimeNanosecond();
  Recorder r(periodUs / 2);
  std::shared_ptr<Thread> t = CreateRecurrentThreadEx("rt_grid", -1, periodUs, &Recorder::Call, &r);
  r.WaitForCalls(16);
  t->Wait(0);
  const std::vector<uint64_t> s = r.Starts();
  for (size_t k = 1; k < s.size(); ++k) {
    // The timer never fires early: call k is at least k periods after arming.
    EXPECT_GE(s[k] - constructed, k * periodUs * 1000) << "call " << k;
  }
  const uint64_t mean = (s[15] - s[0]) / 15;
  EXPECT_LT(mean, periodUs * 1000 * 5 / 4);
}

TEST(RecurrentThread, OverrunCallIsFollowedAtOnceAndMissedTicksAreNotMadeUp) {
  // Period 100 ms; call 2 starts at 200 ms and takes 230 ms, past the ticks at 300 and
  // 400 ms. Call 3 starts at once (about 430 ms, not at the 500 ms tick) and call 4 waits
  // for the 500 ms tick instead of catching up on the missed one.
  const uint64_t periodUs = 100000;
  const uint64_t constructed = GetCurrentMonotonicTimeNanosecond();
  Recorder r(0, 2, 230000);
  std::shared_ptr<Thread> t =
      CreateRecurrentThreadEx("rt_overrun", -1, periodUs, &Recorder::Call, &r);
  r.WaitForCalls(5);
  t->Wait(0);
  const std::vector<uint64_t> s = r.Starts();
  const uint64_t longEnd = r.mLongEnd.load();
  EXPECT_LT(s[3] - longEnd, 35 * kMs);
  EXPECT_GE(s[4] - constructed, 500 * kMs);
  EXPECT_GE(s[4] - s[3], 25 * kMs);
}

TEST(RecurrentThread, ZeroIntervalCallsBackToBackUntilStopped) {
  std::atomic<long> calls{0};
  auto t = CreateRecurrentThreadEx("rt_spin", -1, 0, [&] { ++calls; });
  while (calls.load() < 10000) {
    MicroSleep(1000);
  }
  EXPECT_TRUE(t->Wait(0));
  const long stopped = calls.load();
  MicroSleep(10000);
  EXPECT_EQ(calls.load(), stopped);
}

TEST(RecurrentThread, ReleasingTheLastOwnerStopsAndWaitsForTheRunningCall) {
  for (uint64_t interval : {uint64_t(0), uint64_t(2000)}) {
    SCOPED_TRACE(interval);
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
    auto t = CreateRecurrentThreadEx("rt_release", -1, interval, [&] {
      inside = true;
      ++calls;
      MicroSleep(30000);
      inside = false;
    });
    while (!inside.load()) {
      MicroSleep(1000);
    }
    t.reset();
    EXPECT_FALSE(inside.load());
    const int after = calls.load();
    MicroSleep(10000);
    EXPECT_EQ(calls.load(), after);
  }
}

TEST(RecurrentThread, FailuresArePrintedAndTheLoopGoesOn) {
  std::string function;
  int line = 0;
  auto throwCommon = [&] {
    function = __PRETTY_FUNCTION__;
    line = __LINE__ + 1;
    DAVAZAD_THROW(CommonException, "motor 4 silent");
  };
  struct Case {
    const char* what;
    uint64_t interval;
    std::function<void()> body;
    std::function<std::string()> stderrLine;
    std::string stdoutLine;
  } cases[] = {
      {"runtime exception, timer", 2000, throwCommon,
       [&] {
         return "RecurrentThread Execute Func error. e:Catch CommonException code:1001, "
                "message:motor 4 silent\n"
                " at __FILE__:" +
                std::string(__FILE__) + ", __LINE__:" + std::to_string(line) +
                ", __FUNCTION__:" + function + "\n\n";
       },
       ""},
      {"standard exception, timer", 2000, [] { throw std::runtime_error("bad frame"); },
       [] { return std::string("RecurrentThread Execute Func error. what:bad frame\n"); }, ""},
      {"standard exception, back to back", 0, [] { throw std::runtime_error("bad frame"); },
       [] { return std::string("RecurrentThread Execute Func error. what:bad frame\n"); }, ""},
      {"other, timer", 2000, [] { throw 3; }, [] { return std::string(); }, ""},
      {"other, back to back", 0, [] { throw 3; }, [] { return std::string(); },
       "RecurrentThread Execute Func error.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<int> calls{0};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
      auto t = CreateRecurrentThreadEx("rt_fail", -1, c.interval, [&] {
        ++calls;
        c.body();
      });
      while (calls.load() < 3) {
        MicroSleep(1000);
      }
      t->Wait(0);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expectedErr;
    std::string expectedOut;
    for (int i = 0; i < calls.load(); ++i) {
      expectedErr += c.stderrLine();
      expectedOut += c.stdoutLine;
    }
    EXPECT_EQ(err, expectedErr);
    EXPECT_EQ(out, expectedOut);
  }
}
