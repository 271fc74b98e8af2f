#pragma once
// Bounded hand-over queue between the DDS library's listener thread and a subscriber's
// handler thread: a full queue drops its oldest element, so the newest sample always wins
// and the library's thread never waits for a slow handler.

#include <atomic>
#include <cstdint>
#include <list>
#include <utility>

#include "davazad/common/utility/mutex.hpp"

namespace davazad::common {

template <typename T>
class BlockQueue {
public:
  // A capacity of 0 means "as many as an int32 counts".
  explicit BlockQueue(uint64_t capacity) : mCapacity(capacity == 0 ? kUnbounded : capacity) {}

  BlockQueue(const BlockQueue&) = delete;
  BlockQueue& operator=(const BlockQueue&) = delete;

  // Appends the element; true when the oldest one was dropped to make room.
  bool Put(T element) {
    bool evicted = false;
    {
      LockGuard<MutexCond> guard(mLock);
      if (mCount >= mCapacity) {
        mElements.pop_front();
        --mCount;
        evicted = true;
      }
      mElements.push_back(std::move(element));
      ++mCount;
      mLock.Notify();
    }
    return evicted;
  }

  // Takes the oldest element, blocking while the queue is empty. Returns false, taking
  // nothing, once stop is set; stop is tested under the lock before every wait, so a
  // Stop() cannot slip in between the test and the wait.
  bool Get(T& element, const std::atomic<bool>& stop) {
    for (;;) {
      LockGuard<MutexCond> guard(mLock);
      if (stop.load()) {
        return false;
      }
      // Woken by a Put, a Stop or spuriously: look again from the top.
      if (mCount == 0 && (!mLock.Wait(0) || mCount == 0)) {
        continue;
      }
      element = std::move(mElements.front());
      mElements.pop_front();
      --mCount;
      return true;
    }
  }

  // Sets stop under the queue's lock and wakes the taker.
  void Stop(std::atomic<bool>& stop) {
    LockGuard<MutexCond> guard(mLock);
    stop.store(true);
    mLock.Notify();
  }

private:
  static constexpr uint64_t kUnbounded = 0x7fffffff;

  uint64_t mCapacity;
  uint64_t mCount = 0;
  std::list<T> mElements;
  MutexCond mLock;
};

}  // namespace davazad::common
