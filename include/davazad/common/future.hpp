#pragma once
// Futures: the outcome of one piece of work (a result or a fault message, set once) and the
// waits for it; the base of Thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "davazad/common/any.hpp"
#include "davazad/common/utility/mutex.hpp"

namespace davazad::common {

// The outcome of one piece of work: a result (READY) or a fault message (FAULT), set once.
class Future {
public:
  static constexpr int32_t DEFER = 0;
  static constexpr int32_t READY = 1;
  static constexpr int32_t FAULT = 2;

  virtual ~Future() = default;

  virtual int32_t GetState() = 0;
  // Below 1 microsecond: no time limit. True once the future has an outcome.
  virtual bool Wait(int64_t microsec) = 0;
  virtual const Any& GetValue(int64_t microsec) = 0;
  virtual const Any& GetFaultMessage() = 0;
  virtual void Ready(const Any& value) = 0;
  virtual void Fault(const Any& message) = 0;

  bool IsDeferred() { return GetState() == DEFER; }
  bool IsReady() { return GetState() == READY; }
  bool IsFault() { return GetState() == FAULT; }
};

class FutureImpl : public Future {
public:
  FutureImpl();
  ~FutureImpl() override;

  int32_t GetState() override;
  bool Wait(int64_t microsec) override;
  const Any& GetValue(int64_t microsec) override;
  const Any& GetFaultMessage() override;
  void Ready(const Any& value) override;
  void Fault(const Any& message) override;

protected:
  virtual void __Notify();
  virtual bool __Wait(int64_t microsec);

private:
  // With the lock held: waits until the state leaves DEFER or the deadline fixed at entry
  // passes; false when the time ran out.
  bool WaitOutcome(int64_t microsec);
  void Deliver(int32_t state, const Any& value, const char* error);

  std::atomic<int32_t> mState;
  Any mValue;
  MutexCond mLock;
};

// Owns a FutureImpl and forwards to it; the base of Thread.
class FutureWrapper : public Future {
public:
  FutureWrapper();
  ~FutureWrapper() override;

  int32_t GetState() override;
  bool Wait(int64_t microsec) override;
  const Any& GetValue(int64_t microsec) override;
  const Any& GetFaultMessage() override;
  void Ready(const Any& value) override;
  void Fault(const Any& message) override;

protected:
  std::shared_ptr<Future> mFuture;
};

}  // namespace davazad::common
