#pragma once
// The bounded wait for a forked child of the C++ tests: a child that hangs is killed and
// reported, never waited for forever.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_support/wait_until.hpp"

namespace test_support {

// The child's exit code; -2 when it ended by a signal, -1 when it had not ended within the
// tests' wait limit (it is killed then).
inline int WaitForChild(pid_t pid) {
  int status = 0;
  if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

}  // namespace test_support
