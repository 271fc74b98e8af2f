// The loops of a recurrent thread: on a timerfd grid that skips missed ticks, or back to back
// for a zero period; failures of the function are printed and the loop goes on.

#include "davazad/common/thread/recurrent_thread.hpp"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "davazad/common/exception.hpp"

namespace davazad::common {

RecurrentThread::~RecurrentThread() {
  // The loop runs on members of this object: it must have ended before they go.
  mQuit = true;
  Thread::Wait(0);
}

bool RecurrentThread::Wait(int64_t microsec) {
  mQuit = true;
  return Thread::Wait(microsec);
}

int32_t RecurrentThread::ThreadFunc() {
  const int fd = timerfd_create(CLOCK_MONOTONIC, 0);
  DAVAZAD_ASSERT_NOT_EQUAL(fd, -1, false);
  itimerspec spec{};
  spec.it_interval.tv_sec = static_cast<time_t>(mInterval / 1000000);
  spec.it_interval.tv_nsec = static_cast<long>(mInterval % 1000000) * 1000;
  spec.it_value = spec.it_interval;
  DAVAZAD_ASSERT_EQUAL(timerfd_settime(fd, 0, &spec, nullptr), 0, false);

  while (!mQuit) {
    try {
      mFunc();
    } catch (const Exception& e) {
      std::cerr << "RecurrentThread Execute Func error. e:" << e.ToString() << std::endl;
    } catch (const std::exception& e) {
      std::cerr << "RecurrentThread Execute Func error. what:" << e.what() << std::endl;
    } catch (...) {
    }
    // Blocks until the next tick of the grid; after an overrun it returns at once and the
    // missed ticks are not made up.
    uint64_t expirations = 0;
    ssize_t n;
    while ((n = read(fd, &expirations, sizeof(expirations))) == -1 && errno == EINTR) {
    }
    DAVAZAD_ASSERT_NOT_EQUAL(static_cast<int32_t>(n), -1, false);
  }
  close(fd);
  return 0;
}

int32_t RecurrentThread::ThreadFunc_0() {
  while (!mQuit) {
    try {
      mFunc();
    } catch (const Exception& e) {
      std::cerr << "RecurrentThread Execute Func error. e:" << e.ToString() << std::endl;
    } catch (const std::exception& e) {
      std::cerr << "RecurrentThread Execute Func error. what:" << e.what() << std::endl;
    } catch (...) {
      std::cout << "RecurrentThread Execute Func error." << std::endl;
    }
  }
  return 0;
}

}  // namespace davazad::common
