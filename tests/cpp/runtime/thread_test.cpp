// Threads: result and fault delivery, the system name, CPU pinning, waiting on destruction,
// and scheduling priority, granted or refused with the reason.

#include "davazad/common/thread/thread.hpp"

#include <gtest/gtest.h>
#include <grp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "davazad/common/utility/time_helper.hpp"

using namespace davazad::common;

namespace {

std::string CurrentThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

int LowestAllowedCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof(set), &set);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) {
      return cpu;
    }
  }
  return -1;
}

std::string AffinityText() {
  cpu_set_t set;
  CPU_ZERO(&set);
  pthread_getaffinity_np(pthread_self(), sizeof(set), &set);
  std::string text;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) {
      text += std::to_string(cpu) + ",";
    }
  }
  return text;
}

std::string FaultText(Thread& t) {
  EXPECT_TRUE(t.Wait(0));
  EXPECT_TRUE(t.IsFault());
  const Any& m = t.GetFaultMessage();
  return m.Empty() ? std::string("<empty>") : AnyCast<std::string>(m);
}

// A thread's scheduling as the kernel has it, read by the thread's kernel id.
struct Scheduling {
  int policy;
  int priority;
  bool operator==(const Scheduling& o) const {
    return policy == o.policy && priority == o.priority;
  }
};

std::ostream& operator<<(std::ostream& out, const Scheduling& s) {
  return out << "policy " << s.policy << " priority " << s.priority;
}

Scheduling KernelScheduling(pid_t tid) {
  sched_param param{};
  EXPECT_EQ(sched_getparam(tid, &param), 0);
  return {sched_getscheduler(tid), param.sched_priority};
}

// A started Thread whose function runs until the object goes, with its kernel id.
class ParkedThread {
public:
  ParkedThread() : mThread("parked", -1) {
    mThread.Run([this] {
      mTid = static_cast<pid_t>(syscall(SYS_gettid));
      while (!mRelease) {
        MicroSleep(1000);
      }
      return 0;
    });
    while (mTid == 0) {
      MicroSleep(1000);
    }
  }
  ~ParkedThread() { mRelease = true; }

  Thread& Get() { return mThread; }
  pid_t Tid() const { return mTid; }

private:
  std::atomic<bool> mRelease{false};
  std::atomic<pid_t> mTid{0};
  Thread mThread;  // last member: destroyed first, waiting for the released function
};

// The message of the refusal, or empty when SetPriority was granted.
std::string RequestPriority(Thread& t, int32_t priority) {
  try {
    t.SetPriority(priority);
    return "";
  } catch (const SystemException& e) {
    return e.GetMessage();
  }
}

std::string SchedulerError(int policy, int priority, int err) {
  return "invorke pthread_setschedparam error. policy:" + std::to_string(policy) +
         ", priority:" + std::to_string(priority) + ", errno:" + std::to_string(err);
}

}  // namespace

TEST(Thread, DeliversTheResultAndIsPendingWhileRunning) {
  std::atomic<bool> release{false};
  Thread t("worker", -1);
  t.Run(
      [&](int a, int b) {
        while (!release) {
          MicroSleep(1000);
        }
        return a + b;
      },
      3, 4);
  EXPECT_NE(t.GetThreadId(), pthread_t());
  EXPECT_EQ(t.GetState(), Future::DEFER);
  EXPECT_THROW(t.Run([] { return 0; }), CommonException);
  release = true;
  EXPECT_EQ(AnyCast<int>(t.GetValue(0)), 7);
  EXPECT_EQ(t.GetState(), Future::READY);
}

TEST(Thread, FailuresOfTheFunctionBecomeTheFaultMessage) {
  struct Case {
    const char* what;
    std::function<int()> body;
    std::string fault;
  } cases[] = {
      {"runtime exception", []() -> int { DAVAZAD_THROW(CommonException, "no motor"); },
       "no motor"},
      {"standard exception", []() -> int { throw std::runtime_error("bad state"); }, "bad state"},
      {"anything else", []() -> int { throw 42; }, "<empty>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Thread t("", -1);
    t.Run(c.body);
    EXPECT_EQ(FaultText(t), c.fault);
  }
  Thread t("", -1);
  t.Run([]() -> int { DAVAZAD_THROW(CommonException, "no motor"); });
  t.Wait(0);
  try {
    t.GetValue(0);
    ADD_FAILURE() << "nothing thrown";
  } catch (const FutureFaultException& e) {
    EXPECT_EQ(e.GetMessage(), "no motor");
  }
}

TEST(Thread, NamesTheSystemThreadWithItsFirst15Bytes) {
  const std::string inherited = CurrentThreadName();
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {"command_writer", "command_writer"},
      {"a_name_longer_than_fifteen", "a_name_longer_t"},
      {"", inherited},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Thread t(c.name, -1);
    t.Run([] { return CurrentThreadName(); });
    EXPECT_EQ(AnyCast<std::string>(t.GetValue(0)), c.expected);
  }
}

TEST(Thread, PinsToTheGivenCpuOrReportsWhyNot) {
  const int cpu = LowestAllowedCpu();
  ASSERT_GE(cpu, 0);
  {
    Thread t("pinned", cpu);
    t.Run([] { return AffinityText(); });
    EXPECT_EQ(AnyCast<std::string>(t.GetValue(0)), std::to_string(cpu) + ",");
  }
  {
    Thread t("free", -1);
    t.Run([] { return AffinityText(); });
    EXPECT_EQ(AnyCast<std::string>(t.GetValue(0)), AffinityText());
  }
  {
    // A CPU outside the set pins to none: the thread fails before running its function.
    std::atomic<bool> ran{false};
    Thread t("nowhere", 5000);
    t.Run([&] {
      ran = true;
      return 0;
    });
    EXPECT_EQ(FaultText(t),
              "invorke pthread_setaffinity_np error. cpuid5000, errno:" + std::to_string(EINVAL));
    EXPECT_FALSE(ran.load());
  }
}

TEST(Thread, DestroyingAStartedThreadWaitsForItsFunction) {
  std::atomic<bool> finished{false};
  {
    Thread t("slow", -1);
    t.Run([&] {
      MicroSleep(50000);
      finished = true;
      return 0;
    });
  }
  EXPECT_TRUE(finished.load());
}

TEST(Thread, SetPriorityGivesTheRunningThreadItsPolicy) {
  const int fifoMax = sched_get_priority_max(SCHED_FIFO);
  const pid_t caller = static_cast<pid_t>(syscall(SYS_gettid));
  const Scheduling callerBefore = KernelScheduling(caller);
  // One thread through a sequence: real-time requests up and back, then the ordinary policy.
  struct Step {
    int32_t priority;
    Scheduling granted;
  } steps[] = {
      {1, {SCHED_FIFO, 1}}, {fifoMax, {SCHED_FIFO, fifoMax}}, {0, {SCHED_OTHER, 0}},
      {1, {SCHED_FIFO, 1}}, {-3, {SCHED_OTHER, 0}},
  };
  ParkedThread t;
  for (const Step& s : steps) {
    SCOPED_TRACE("priority " + std::to_string(s.priority));
    const Scheduling before = KernelScheduling(t.Tid());
    const std::string fault = RequestPriority(t.Get(), s.priority);
    if (fault.empty()) {
      EXPECT_EQ(KernelScheduling(t.Tid()), s.granted);
    } else {
      // Without the right to real-time scheduling (not root, or no CAP_SYS_NICE) the
      // request is refused and leaves the thread as it was.
      EXPECT_EQ(s.granted.policy, SCHED_FIFO);
      EXPECT_EQ(fault, SchedulerError(SCHED_FIFO, s.priority, EPERM));
      EXPECT_EQ(KernelScheduling(t.Tid()), before);
    }
  }
  // The request went to that thread, not to the one asking.
  EXPECT_EQ(KernelScheduling(caller), callerBefore);
}

TEST(Thread, SetPriorityRefusalsSayWhy) {
  const int tooHigh = sched_get_priority_max(SCHED_FIFO) + 1;
  {
    ParkedThread t;
    const Scheduling before = KernelScheduling(t.Tid());
    EXPECT_EQ(RequestPriority(t.Get(), tooHigh), SchedulerError(SCHED_FIFO, tooHigh, EINVAL));
    EXPECT_EQ(KernelScheduling(t.Tid()), before);
  }
  {
    // Before Run there is no thread to schedule; the caller must not be changed instead.
    Thread t("idle", -1);
    EXPECT_THROW(t.SetPriority(1), CommonException);
  }
}

TEST(Thread, SetPriorityRefusesAThreadWhoseFunctionHasEnded) {
  const pid_t caller = static_cast<pid_t>(syscall(SYS_gettid));
  const Scheduling callerBefore = KernelScheduling(caller);
  Thread ended("ended", -1);
  ended.Run([] { return 0; });
  ASSERT_TRUE(ended.Wait(0));
  // The ended thread's id is free: the C library gives it (with the cached stack) to the next
  // thread once the old one has gone, which a short pause lets happen.
  MicroSleep(20000);
  ParkedThread next;
  const Scheduling nextBefore = KernelScheduling(next.Tid());
  RecordProperty("id_reused", next.Get().GetThreadId() == ended.GetThreadId() ? "yes" : "no");
  try {
    ended.SetPriority(10);
    ADD_FAILURE() << "SetPriority on an ended thread was not refused";
  } catch (const CommonException& e) {
    EXPECT_EQ(e.GetMessage(), "Thread SetPriority error. thread ended. name:ended");
  }
  // Neither the thread that now has the id nor the caller changed.
  EXPECT_EQ(KernelScheduling(next.Tid()), nextBefore);
  EXPECT_EQ(KernelScheduling(caller), callerBefore);
}

namespace {

// Run in a child: gives up the right to real-time scheduling (a real-time priority limit of 0
// and, under root, an ordinary user, which drops every capability), then asks for priority 1
// and prints the refusal in brackets, followed by " changed" if the thread was changed anyway.
void RequestRealTimeWithoutTheRight() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_RTPRIO, &none);
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                         setresuid(65534, 65534, 65534) != 0)) {
    std::cerr << "cannot drop root" << std::endl;
    std::exit(2);
  }
  ParkedThread t;
  const std::string fault = RequestPriority(t.Get(), 1);
  const bool unchanged = KernelScheduling(t.Tid()) == Scheduling{SCHED_OTHER, 0};
  std::cerr << "[" << fault << "]" << (unchanged ? "" : " changed") << std::endl;
  std::exit(0);
}

}  // namespace

TEST(ThreadDeathTest, SetPriorityWithoutRealTimeRightIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RequestRealTimeWithoutTheRight(), testing::ExitedWithCode(0),
              "\\[invorke pthread_setschedparam error\\. policy:1, priority:1, errno:" +
                  std::to_string(EPERM) + "\\]\n");
}
