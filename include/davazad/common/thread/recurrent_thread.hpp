#pragma once
// A thread that calls one function once per period of a monotonic timer until it is stopped;
// the log writer and the command writer run on one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "davazad/common/thread/thread.hpp"

namespace davazad::common {

// A Thread that calls a function at once and then once per period of a monotonic timer
// (back to back when the period is 0) until it is stopped. Failures of the function are
// printed and the loop goes on. Destroying it stops it and waits for the running call.
class RecurrentThread : public Thread {
public:
  template <typename F, typename... Args>
  RecurrentThread(const std::string& name, int32_t cpuId, uint64_t intervalMicrosec, F&& f,
                  Args&&... args)
      : Thread(name, cpuId),
        mQuit(false),
        mInterval(intervalMicrosec),
        mFunc([f = std::forward<F>(f), args = std::make_tuple(std::forward<Args>(
                                           args)...)]() mutable { std::apply(f, args); }) {
    if (mInterval != 0) {
      Run(&RecurrentThread::ThreadFunc, this);
    } else {
      Run(&RecurrentThread::ThreadFunc_0, this);
    }
  }

  ~RecurrentThread() override;

  // Stops the loop after its current call (and timer wait) and waits as Future::Wait does.
  bool Wait(int64_t microsec) override;

private:
  int32_t ThreadFunc();
  int32_t ThreadFunc_0();

  std::atomic<bool> mQuit;
  uint64_t mInterval;
  std::function<void()> mFunc;
};

// Builds and starts a RecurrentThread; it is running when this returns.
template <typename F, typename... Args>
std::shared_ptr<Thread> CreateRecurrentThreadEx(const std::string& name, int32_t cpuId,
                                                uint64_t intervalMicrosec, F&& f, Args&&... args) {
  return std::make_shared<RecurrentThread>(name, cpuId, intervalMicrosec, std::forward<F>(f),
                                           std::forward<Args>(args)...);
}

}  // namespace davazad::common
