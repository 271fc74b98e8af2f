// Log buffers: bounded appends, hand-over of everything held, and the locked variant.

#include "davazad/common/log/log_buffer.hpp"

#include <iostream>

namespace davazad::common {

// Get reserves again after it hands the storage away, so every fresh buffer starts with this
// capacity.
LogBuffer::LogBuffer() { mData.reserve(kReserveSize); }

LogBuffer::~LogBuffer() = default;

bool LogBuffer::Append(const std::string& text) {
  // Written as a subtraction so the sum cannot overflow. A text that does not fit is dropped
  // whole, never partly appended.
  if (text.size() > kMaxSize - mData.size()) {
    std::cerr << "log data cache reached max buffer size:" << kMaxSize << std::endl;
    return false;
  }
  mData.append(text);
  // True means keep buffering; false means the held size is past kFlushSize and the caller should
  // collect it with Get.
  return mData.size() <= kFlushSize;
}

bool LogBuffer::Get(std::string& out) {
  if (mData.empty()) {
    return false;
  }
  // Swapping hands the text over without copying; clear then drops whatever out held before.
  out.swap(mData);
  mData.clear();
  mData.reserve(kReserveSize);
  return true;
}

bool LogBuffer::Empty() { return mData.empty(); }

LogBlockBuffer::LogBlockBuffer() = default;

LogBlockBuffer::~LogBlockBuffer() = default;

bool LogBlockBuffer::Append(const std::string& text) {
  LockGuard<Mutex> guard(mMutex);
  return LogBuffer::Append(text);
}

bool LogBlockBuffer::Get(std::string& out) {
  LockGuard<Mutex> guard(mMutex);
  return LogBuffer::Get(out);
}

bool LogBlockBuffer::Empty() {
  LockGuard<Mutex> guard(mMutex);
  return LogBuffer::Empty();
}

// The mutex stays held across fork and is released by UnlockAfterFork on each side.
void LogBlockBuffer::LockForFork() { mMutex.Lock(); }

void LogBlockBuffer::UnlockAfterFork() { mMutex.Unlock(); }

}  // namespace davazad::common
