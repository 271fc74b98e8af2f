#pragma once
// In-memory buffers of log records bound for a file: a bounded one, and one that logging
// threads and a writer thread share.

#include <cstddef>
#include <string>

#include "davazad/common/utility/mutex.hpp"

namespace davazad::common {

// In-memory collection of records bound for a log file.
class LogBuffer {
public:
  // Never more than this many bytes are held; a record that would pass it is dropped.
  static constexpr std::size_t kMaxSize = 4194303;
  // Append reports "time to write out" once more than this many bytes are held.
  static constexpr std::size_t kFlushSize = 64511;
  // Capacity kept reserved, so appends below kFlushSize never reallocate.
  static constexpr std::size_t kReserveSize = 65535;

  LogBuffer();
  virtual ~LogBuffer();

  // Appends text and returns whether at most kFlushSize bytes are held now. A text that would
  // pass kMaxSize is dropped with a message on standard error, and false is returned.
  virtual bool Append(const std::string& text);
  // Hands every held byte to out (by swap); false, leaving out alone, when nothing is held.
  virtual bool Get(std::string& out);
  virtual bool Empty();

private:
  std::string mData;
};

// A LogBuffer shared between logging threads and a writer thread.
class LogBlockBuffer : public LogBuffer {
public:
  LogBlockBuffer();
  ~LogBlockBuffer() override;

  bool Append(const std::string& text) override;
  bool Get(std::string& out) override;
  bool Empty() override;

  // The log system's fork() handlers hold the buffer's lock across the fork.
  void LockForFork();
  void UnlockAfterFork();

private:
  Mutex mMutex;
};

}  // namespace davazad::common
