// Starting a detached thread, naming and pinning it, delivering its outcome, its priority, and
// waits that stay safe in a forked child.

#include "davazad/common/thread/thread.hpp"

#include <sched.h>
#include <unistd.h>

#include "davazad/common/exception.hpp"
#include "davazad/common/utility/os_helper.hpp"

namespace davazad::common {

Thread::Thread(const std::string& name, int32_t cpuId)
    : mId(0), mStarterPid(0), mEnded(false), mName(name), mCpuId(cpuId) {}

Thread::~Thread() {
  if (mId != 0) {
    Thread::Wait(0);
  }
}

bool Thread::Wait(int64_t microsec) {
  if (StartedInAnotherProcess()) {
    // Never the future's lock: a thread of the parent may have held it at the fork.
    return !IsDeferred();
  }
  return FutureWrapper::Wait(microsec);
}

bool Thread::StartedInAnotherProcess() const { return mId != 0 && mStarterPid != getpid(); }

void Thread::CreateThreadNative() {
  pthread_attr_t attr;
  DAVAZAD_ASSERT_EQUAL(pthread_attr_init(&attr), 0, false);
  DAVAZAD_ASSERT_EQUAL(pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED), 0, false);
  pthread_t id = 0;
  const int r = pthread_create(&id, &attr, &Thread::ThreadMain, this);
  DAVAZAD_ASSERT_EQUAL(pthread_attr_destroy(&attr), 0, false);
  if (r != 0) {
    DAVAZAD_THROW(SystemException, "Thread pthread_create error. ret:" + std::to_string(r));
  }
  mId = id;
  mStarterPid = getpid();
}

void Thread::SetPriority(int32_t priority) {
  // Id 0 would name the calling thread to the utility, not this one.
  if (mId == 0) {
    DAVAZAD_THROW(CommonException, "Thread SetPriority error. thread not started. name:" + mName);
  }
  // Before the lock: a thread of the parent may have held it at the fork.
  if (StartedInAnotherProcess()) {
    DAVAZAD_THROW(CommonException,
                  "Thread SetPriority error. thread started in another process. name:" + mName);
  }
  LockGuard<Mutex> guard(mEndMutex);
  if (mEnded) {
    DAVAZAD_THROW(CommonException, "Thread SetPriority error. thread ended. name:" + mName);
  }
  if (priority > 0) {
    OsHelper::Instance()->SetScheduler(SCHED_FIFO, priority, mId);
  } else {
    OsHelper::Instance()->SetScheduler(SCHED_OTHER, 0, mId);
  }
}

void* Thread::ThreadMain(void* arg) {
  Thread* self = static_cast<Thread*>(arg);
  // The owner may release this Thread, and with it the future, as soon as the outcome is
  // delivered; this reference keeps the future's lock alive until delivery has returned.
  std::shared_ptr<Future> future = self->mFuture;
  self->Wrap(*future);
  return nullptr;
}

void Thread::Wrap(Future& future) {
  Any result;
  Any fault;
  bool ok = false;
  try {
    SetName();
    SetCpu();
    result = mBody();
    ok = true;
  } catch (const Exception& e) {
    fault = e.GetMessage();
  } catch (const std::exception& e) {
    fault = std::string(e.what());
  } catch (...) {
  }
  {
    // From here on the thread may end at any moment: SetPriority must no longer use its id.
    LockGuard<Mutex> guard(mEndMutex);
    mEnded = true;
  }
  // Last touch of this object's members was above; the owner may destroy it from here on.
  if (ok) {
    future.Ready(result);
  } else {
    future.Fault(fault);
  }
}

void Thread::SetName() {
  if (!mName.empty()) {
    OsHelper::Instance()->SetThreadName(mName, 0);
  }
}

void Thread::SetCpu() {
  if (mCpuId >= 0) {
    OsHelper::Instance()->CpuSet(mCpuId, 0);
  }
}

}  // namespace davazad::common
