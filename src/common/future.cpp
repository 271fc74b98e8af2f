// Futures: delivering an outcome once and waiting for it against a deadline on the monotonic
// clock.

#include "davazad/common/future.hpp"

#include <string>

#include "davazad/common/utility/time_helper.hpp"

namespace davazad::common {

FutureImpl::FutureImpl() : mState(DEFER) {}

FutureImpl::~FutureImpl() = default;

int32_t FutureImpl::GetState() { return mState.load(); }

void FutureImpl::__Notify() {
  // Every waiter is woken: a single wake-up could go to a timed waiter and leave an untimed
  // one asleep for good.
  mLock.NotifyAll();
}

bool FutureImpl::__Wait(int64_t microsec) { return mLock.Wait(microsec); }

bool FutureImpl::WaitOutcome(int64_t microsec) {
  if (microsec < 1) {
    while (mState.load() == DEFER) {
      __Wait(0);
    }
    return true;
  }
  const uint64_t start = GetCurrentMonotonicTimeNanosecond();
  const uint64_t span = static_cast<uint64_t>(microsec);
  // Saturates instead of wrapping for limits beyond the clock's range.
  const uint64_t deadline = span > (UINT64_MAX - start) / 1000 ? UINT64_MAX : start + span * 1000;
  while (mState.load() == DEFER) {
    const uint64_t now = GetCurrentMonotonicTimeNanosecond();
    if (now >= deadline) {
      return false;
    }
    // Rounded up: a zero would mean "no time limit" to the condition.
    __Wait(static_cast<int64_t>((deadline - now + 999) / 1000));
  }
  return true;
}

bool FutureImpl::Wait(int64_t microsec) {
  LockGuard<MutexCond> guard(mLock);
  return WaitOutcome(microsec);
}

const Any& FutureImpl::GetValue(int64_t microsec) {
  LockGuard<MutexCond> guard(mLock);
  if (!WaitOutcome(microsec)) {
    DAVAZAD_THROW(TimeoutException, "Future GetValue timeout error");
  }
  const int32_t state = mState.load();
  if (state == READY) {
    return mValue;
  }
  if (state == FAULT) {
    DAVAZAD_THROW(FutureFaultException,
                  mValue.Empty() ? std::string() : AnyCast<std::string>(mValue));
  }
  DAVAZAD_THROW(FutureException, "Future State error. state:" + std::to_string(state));
}

const Any& FutureImpl::GetFaultMessage() {
  LockGuard<MutexCond> guard(mLock);
  const int32_t state = mState.load();
  if (state != FAULT) {
    DAVAZAD_THROW(FutureException, "Future state is not fault. state:" + std::to_string(state));
  }
  return mValue;
}

void FutureImpl::Deliver(int32_t state, const Any& value, const char* error) {
  LockGuard<MutexCond> guard(mLock);
  const int32_t current = mState.load();
  if (current != DEFER) {
    DAVAZAD_THROW(FutureException, error + std::to_string(current));
  }
  // The copy is made before the state changes, so a failed copy leaves the future pending
  // instead of READY or FAULT with an empty value.
  Any copy(value);
  mValue.Swap(copy);
  mState.store(state);
  __Notify();
}

void FutureImpl::Ready(const Any& value) { Deliver(READY, value, "Future Ready error. state:"); }

void FutureImpl::Fault(const Any& message) {
  Deliver(FAULT, message, "Future Fault error. state:");
}

FutureWrapper::FutureWrapper() : mFuture(std::make_shared<FutureImpl>()) {}

FutureWrapper::~FutureWrapper() = default;

int32_t FutureWrapper::GetState() { return mFuture->GetState(); }

bool FutureWrapper::Wait(int64_t microsec) { return mFuture->Wait(microsec); }

const Any& FutureWrapper::GetValue(int64_t microsec) { return mFuture->GetValue(microsec); }

const Any& FutureWrapper::GetFaultMessage() { return mFuture->GetFaultMessage(); }

void FutureWrapper::Ready(const Any& value) { mFuture->Ready(value); }

void FutureWrapper::Fault(const Any& message) { mFuture->Fault(message); }

}  // namespace davazad::common
