#pragma once
// Locks of the runtime over POSIX threads: a mutex, a mutex with a condition timed on the
// monotonic clock, and the guard that holds either.

#include <pthread.h>

#include <cstdint>

namespace davazad::common {

// Process-private, non-recursive mutex. A failing lock operation means a broken process and
// ends it through the assertion check.
class Mutex {
public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock();
  void Unlock();

private:
  pthread_mutex_t mMutex;
};

// A mutex with one condition variable whose timed waits run on the monotonic clock, so
// changes of the wall clock neither shorten nor stretch them.
class MutexCond {
public:
  MutexCond();
  ~MutexCond();
  MutexCond(const MutexCond&) = delete;
  MutexCond& operator=(const MutexCond&) = delete;

  void Lock();
  void Unlock();

  // Called with the mutex held. Waits once: below 1 without a time limit (gives true),
  // otherwise for at most that many microseconds (false when the time ran out). Wake-ups
  // may be spurious, so callers test their condition again.
  bool Wait(int64_t microsec);

  // Wakes at most one waiter.
  void Notify();
  // Wakes every waiter.
  void NotifyAll();

private:
  pthread_mutex_t mMutex;
  pthread_cond_t mCond;
};

// Holds a Mutex or MutexCond for the lifetime of the guard.
template <typename LockType>
class LockGuard {
public:
  explicit LockGuard(LockType& lock) : mLock(lock) { mLock.Lock(); }
  ~LockGuard() { mLock.Unlock(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

private:
  LockType& mLock;
};

}  // namespace davazad::common
