#pragma once
// Thread: runs one function on a new named thread, optionally pinned to a CPU, and delivers its
// result or failure through a future.

#include <pthread.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "davazad/common/any.hpp"
#include "davazad/common/exception.hpp"
#include "davazad/common/future.hpp"
#include "davazad/common/utility/mutex.hpp"

namespace davazad::common {

// Runs one function once on a new, named, detached thread and delivers its result or failure
// through its own future. The owner makes the function end, waits on the future and only
// then releases the Thread; destroying a started Thread waits for its function, it is never
// cancelled. fork() copies no thread: in a forked child a Thread started before the fork is
// abandoned, and waiting for it returns at once.
class Thread : public FutureWrapper {
public:
  Thread(const std::string& name, int32_t cpuId);
  ~Thread() override;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Binds f to args (f's result becomes the Any result) and starts the thread. A second call
  // is refused: the running thread reads the function and delivers to the one future.
  template <typename F, typename... Args>
  void Run(F&& f, Args&&... args) {
    if (mId != 0) {
      DAVAZAD_THROW(CommonException, "Thread Run error. thread already started. name:" + mName);
    }
    mBody = [f = std::forward<F>(f),
             args = std::make_tuple(std::forward<Args>(args)...)]() mutable -> Any {
      return Any(std::apply(f, args));
    };
    CreateThreadNative();
  }

  // As Future::Wait in the process that started the thread. In a process forked from it the
  // thread does not exist, so no outcome will come: returns at once whether there was one
  // at the fork.
  bool Wait(int64_t microsec) override;

  // True in a process forked after the thread was started: only the thread's memory is here.
  bool StartedInAnotherProcess() const;

  pthread_t GetThreadId() const { return mId; }

  // Above 0: the FIFO real-time policy with that priority; otherwise the ordinary policy.
  // Only for a started thread whose function is still running in this process: the thread is
  // detached, so once its function has ended its id may already name another thread.
  void SetPriority(int32_t priority);

protected:
  void CreateThreadNative();
  void Wrap(Future& future);
  void SetName();
  void SetCpu();

private:
  static void* ThreadMain(void* arg);

  pthread_t mId;
  pid_t mStarterPid;
  // Held while SetPriority acts on mId, and by the thread when its function has ended, so the
  // thread cannot go (and its id be reused) while it is being rescheduled.
  Mutex mEndMutex;
  bool mEnded;
  std::string mName;
  int32_t mCpuId;
  std::function<Any()> mBody;
};

}  // namespace davazad::common
