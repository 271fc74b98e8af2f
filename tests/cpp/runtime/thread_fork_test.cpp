// Threads across fork(): the child gets the Thread objects but not the threads, so waiting for
// or destroying them there must return; the parent's threads run on untouched.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>

#include "davazad/common/thread/recurrent_thread.hpp"
#include "davazad/common/thread/thread.hpp"
#include "davazad/common/utility/time_helper.hpp"
#include "test_support/child_process.hpp"

using namespace davazad::common;

namespace {

// Runs child() in a forked child; its exit code, or -1 when it hung (see WaitForChild).
int RunInChild(const std::function<int()>& child) {
  const pid_t pid = fork();
  if (pid == 0) {
    _exit(child());
  }
  return test_support::WaitForChild(pid);
}

}  // namespace

TEST(ThreadAcrossFork, TheChildAbandonsThreadsStartedBeforeTheFork) {
  std::atomic<bool> release{false};
  std::atomic<int> calls{0};
  auto blocked = std::make_shared<Thread>("blocked", -1);
  blocked->Run([&] {
    while (!release) {
      MicroSleep(1000);
    }
    return 1;
  });
  auto finished = std::make_shared<Thread>("finished", -1);
  finished->Run([] { return 2; });
  ASSERT_TRUE(finished->Wait(0));
  std::shared_ptr<Thread> recurrent =
      CreateRecurrentThreadEx("recurrent", -1, 2000, [&] { ++calls; });

  // Exit codes name the first step that went wrong.
  const int code = RunInChild([&] {
    if (!blocked->StartedInAnotherProcess() || !recurrent->StartedInAnotherProcess()) return 1;
    if (blocked->Wait(0)) return 2;    // no outcome will ever come
    if (!finished->Wait(0)) return 3;  // the one it had at the fork stays
    if (recurrent->Wait(0)) return 4;
    try {
      blocked->SetPriority(0);  // the id would name nothing here, or another thread
      return 5;
    } catch (const CommonException&) {
    }
    blocked.reset();
    finished.reset();
    recurrent.reset();
    return 0;
  });
  EXPECT_EQ(code, 0);

  EXPECT_FALSE(blocked->StartedInAnotherProcess());
  const int before = calls.load();
  for (int i = 0; i < 1000 && calls.load() == before; ++i) {
    MicroSleep(10000);
  }
  EXPECT_GT(calls.load(), before);
  release = true;
  EXPECT_EQ(AnyCast<int>(blocked->GetValue(0)), 1);
  EXPECT_TRUE(recurrent->Wait(0));
}
