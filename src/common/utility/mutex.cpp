// Mutex and MutexCond over POSIX threads; a failing call ends the process, except in a
// destructor, which only reports.

#include "davazad/common/utility/mutex.hpp"

#include <cerrno>
#include <ctime>

#include "davazad/common/exception.hpp"

namespace davazad::common {

Mutex::Mutex() { DAVAZAD_ASSERT_EQUAL(pthread_mutex_init(&mMutex, nullptr), 0, false); }

Mutex::~Mutex() {
  // A destructor must not end the process: report only.
  DAVAZAD_ASSERT_EQUAL(pthread_mutex_destroy(&mMutex), 0, true);
}

void Mutex::Lock() { DAVAZAD_ASSERT_EQUAL(pthread_mutex_lock(&mMutex), 0, false); }

void Mutex::Unlock() { DAVAZAD_ASSERT_EQUAL(pthread_mutex_unlock(&mMutex), 0, false); }

MutexCond::MutexCond() {
  DAVAZAD_ASSERT_EQUAL(pthread_mutex_init(&mMutex, nullptr), 0, false);
  pthread_condattr_t attr;
  DAVAZAD_ASSERT_EQUAL(pthread_condattr_init(&attr), 0, false);
  // Timed waits use the monotonic clock, so changes to the wall clock do not move them; Wait
  // builds its deadline from the same clock, and the two must agree.
  DAVAZAD_ASSERT_EQUAL(pthread_condattr_setclock(&attr, CLOCK_MONOTONIC), 0, false);
  DAVAZAD_ASSERT_EQUAL(pthread_cond_init(&mCond, &attr), 0, false);
  DAVAZAD_ASSERT_EQUAL(pthread_condattr_destroy(&attr), 0, false);
}

MutexCond::~MutexCond() {
  DAVAZAD_ASSERT_EQUAL(pthread_cond_destroy(&mCond), 0, true);
  DAVAZAD_ASSERT_EQUAL(pthread_mutex_destroy(&mMutex), 0, true);
}

void MutexCond::Lock() { DAVAZAD_ASSERT_EQUAL(pthread_mutex_lock(&mMutex), 0, false); }

void MutexCond::Unlock() { DAVAZAD_ASSERT_EQUAL(pthread_mutex_unlock(&mMutex), 0, false); }

// The caller must hold the lock, which is released while waiting and taken back before returning.
// A microsec value below 1 waits with no limit. false means only a timeout; true can be a spurious
// wakeup, so callers recheck their condition.
bool MutexCond::Wait(int64_t microsec) {
  if (microsec < 1) {
    DAVAZAD_ASSERT_EQUAL(pthread_cond_wait(&mCond, &mMutex), 0, false);
    return true;
  }
  timespec deadline{};
  DAVAZAD_ASSERT_EQUAL(clock_gettime(CLOCK_MONOTONIC, &deadline), 0, false);
  // Example: tv_nsec 900000000 with microsec 1500000 gives nanos 1400000000, so tv_sec gains 1 + 1
  // = 2 and tv_nsec becomes 400000000.
  const int64_t nanos = deadline.tv_nsec + (microsec % 1000000) * 1000;
  deadline.tv_sec += static_cast<time_t>(microsec / 1000000 + nanos / 1000000000);
  deadline.tv_nsec = static_cast<long>(nanos % 1000000000);
  const int r = pthread_cond_timedwait(&mCond, &mMutex, &deadline);
  if (r == ETIMEDOUT) {
    return false;
  }
  DAVAZAD_ASSERT_EQUAL(r, 0, false);
  return true;
}

// Wakes at least one waiter; NotifyAll below wakes them all.
void MutexCond::Notify() { DAVAZAD_ASSERT_EQUAL(pthread_cond_signal(&mCond), 0, false); }

void MutexCond::NotifyAll() { DAVAZAD_ASSERT_EQUAL(pthread_cond_broadcast(&mCond), 0, false); }

}  // namespace davazad::common
