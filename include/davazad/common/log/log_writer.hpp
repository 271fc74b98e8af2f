#pragma once
// The ways a store's records are written: at once to a file descriptor, collected and written
// by the logging thread, or collected and written by a writer thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "davazad/common/log/log_buffer.hpp"
#include "davazad/common/log/log_keeper.hpp"
#include "davazad/common/utility/mutex.hpp"

namespace davazad::common {

class Thread;

// Decides how a store's records reach their destination.
class LogWriter {
public:
  virtual ~LogWriter() = default;
  virtual void Write(const std::string& text) = 0;

  // The log system's fork() handlers: LockForFork takes every lock of the writer before the
  // fork, so that no thread holds one in the child, and UnlockAfterFork releases them on both
  // sides. In the child a file writer then never writes what it holds: those are the parent's
  // records, which the parent writes itself.
  virtual void LockForFork() = 0;
  virtual void UnlockAfterFork(bool inChild) = 0;
};

// Writes each record at once, whole, to a file descriptor (not through the buffered streams).
class LogDirectWriter : public LogWriter {
public:
  explicit LogDirectWriter(int32_t fd);

  void Write(const std::string& text) override;
  void LockForFork() override;
  void UnlockAfterFork(bool inChild) override;

private:
  Mutex mMutex;
  int32_t mFd;
};

class LogStdoutWriter : public LogDirectWriter {
public:
  LogStdoutWriter();
};

class LogStderrWriter : public LogDirectWriter {
public:
  LogStderrWriter();
};

// Collects records and writes them to the log file on the logging thread once more than
// LogBuffer::kFlushSize bytes have collected, and at destruction.
class LogBufferWriter : public LogWriter {
public:
  explicit LogBufferWriter(std::shared_ptr<LogKeeper> keeper);
  ~LogBufferWriter() override;

  void Write(const std::string& text) override;
  void LockForFork() override;
  void UnlockAfterFork(bool inChild) override;

private:
  std::shared_ptr<LogBuffer> mBuffer;
  std::shared_ptr<LogKeeper> mKeeper;
  Mutex mMutex;
  // Set in a forked child, under mMutex: the destructor writes nothing.
  bool mInherited;
};

// Collects records; a "logWriter" thread writes them to the log file once per write interval,
// and the destructor writes what is left. The thread runs on the store's CPU, or unpinned
// (said once on standard error) when the process cannot use that CPU.
class LogAsyncBufferWriter : public LogWriter {
public:
  explicit LogAsyncBufferWriter(std::shared_ptr<LogKeeper> keeper);
  ~LogAsyncBufferWriter() override;

  void Write(const std::string& text) override;
  void LockForFork() override;
  void UnlockAfterFork(bool inChild) override;
  // One period of the writer thread: the pending text of a failed write first, else the buffer.
  void DoWrite();

private:
  // The writer thread's body: pins the thread in its first period, then DoWrite.
  void WriterPeriod();

  std::atomic<bool> mRunning;
  // CPU the writer thread pins itself to in its first period; negative for none. Read and
  // cleared only by the writer thread.
  int32_t mCpuId;
  std::string mPending;
  std::shared_ptr<LogBlockBuffer> mBuffer;
  std::shared_ptr<LogKeeper> mKeeper;
  std::shared_ptr<Thread> mThread;
  // Held through DoWrite, so that a fork never finds the pending text or the keeper half
  // changed by the writer thread.
  Mutex mWriteMutex;
  // Set in a forked child, which has no writer thread: the destructor writes nothing.
  bool mInherited;
};

}  // namespace davazad::common
