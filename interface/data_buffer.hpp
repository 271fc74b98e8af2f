#pragma once
// Latest-value buffer: each store replaces an immutable value, so a reader holding the
// previous pointer keeps a consistent value while the next one is stored.

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace davazad::robot {

template <typename T>
class DataBuffer {
public:
  void SetData(const T& value) {
    std::unique_lock<std::shared_mutex> guard(lock);
    // A failed allocation throws before the swap and leaves the previous value in place.
    data = std::make_shared<T>(value);
  }

  // A value built only to be stored is moved into the new allocation: its sequences are not
  // copied a second time.
  void SetData(T&& value) {
    std::unique_lock<std::shared_mutex> guard(lock);
    data = std::make_shared<T>(std::move(value));
  }

  // Empty until the first SetData. The caller copies the value after the lock is released.
  std::shared_ptr<T> GetData() {
    std::shared_lock<std::shared_mutex> guard(lock);
    return data;
  }

private:
  std::shared_ptr<T> data;
  std::shared_mutex lock;
};

}  // namespace davazad::robot
