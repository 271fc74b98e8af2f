// The log writers: direct writes, buffered writes on the logging thread, and the writer
// thread that pins itself, retries a failed write and writes what is left at the end.

#include "davazad/common/log/log_writer.hpp"

#include <iostream>

#include "davazad/common/exception.hpp"
#include "davazad/common/thread/recurrent_thread.hpp"
#include "davazad/common/utility/filesystem_helper.hpp"
#include "davazad/common/utility/os_helper.hpp"

namespace davazad::common {

LogDirectWriter::LogDirectWriter(int32_t fd) : mFd(fd) {}

void LogDirectWriter::Write(const std::string& text) {
  LockGuard<Mutex> guard(mMutex);
  try {
    FileSystemHelper::Write(mFd, text);
  } catch (const Exception& e) {
    std::cerr << e.ToString() << std::endl;
  }
}

void LogDirectWriter::LockForFork() { mMutex.Lock(); }

void LogDirectWriter::UnlockAfterFork(bool /*inChild*/) { mMutex.Unlock(); }

LogStdoutWriter::LogStdoutWriter() : LogDirectWriter(1) {}

LogStderrWriter::LogStderrWriter() : LogDirectWriter(2) {}

LogBufferWriter::LogBufferWriter(std::shared_ptr<LogKeeper> keeper)
    : mBuffer(std::make_shared<LogBuffer>()), mKeeper(std::move(keeper)), mInherited(false) {}

LogBufferWriter::~LogBufferWriter() {
  LockGuard<Mutex> guard(mMutex);
  std::string text;
  if (!mInherited && mBuffer->Get(text)) {
    mKeeper->Append(text, false);
  }
}

void LogBufferWriter::Write(const std::string& text) {
  if (text.empty()) {
    return;
  }
  LockGuard<Mutex> guard(mMutex);
  if (!mBuffer->Append(text)) {
    std::string collected;
    if (mBuffer->Get(collected)) {
      mKeeper->Append(collected, true);
    }
  }
}

void LogBufferWriter::LockForFork() { mMutex.Lock(); }

void LogBufferWriter::UnlockAfterFork(bool inChild) {
  if (inChild) {
    mInherited = true;
  }
  mMutex.Unlock();
}

LogAsyncBufferWriter::LogAsyncBufferWriter(std::shared_ptr<LogKeeper> keeper)
    : mRunning(true),
      mCpuId(keeper->GetStorePolicy()->mCpuId),
      mBuffer(std::make_shared<LogBlockBuffer>()),
      mKeeper(std::move(keeper)),
      mInherited(false) {
  // The thread pins itself rather than being started on the CPU: a thread whose pinning
  // fails never runs its function, and the records would stay in memory until the end.
  mThread = CreateRecurrentThreadEx(
      "logWriter", -1, static_cast<uint64_t>(mKeeper->GetStorePolicy()->mFileWriteInter),
      &LogAsyncBufferWriter::WriterPeriod, this);
}

LogAsyncBufferWriter::~LogAsyncBufferWriter() {
  mRunning = false;
  // In a forked child this returns at once: the thread stayed in the parent.
  mThread->Wait(0);
  if (mInherited) {
    return;
  }
  DoWrite();
  // A pending text written just now leaves the records collected behind it in the buffer;
  // they are written too rather than lost with the writer.
  if (mPending.empty()) {
    DoWrite();
  }
}

void LogAsyncBufferWriter::Write(const std::string& text) { mBuffer->Append(text); }

void LogAsyncBufferWriter::LockForFork() {
  mWriteMutex.Lock();
  mBuffer->LockForFork();
}

void LogAsyncBufferWriter::UnlockAfterFork(bool inChild) {
  if (inChild) {
    mInherited = true;
  }
  mBuffer->UnlockAfterFork();
  mWriteMutex.Unlock();
}

void LogAsyncBufferWriter::WriterPeriod() {
  if (mCpuId >= 0) {
    try {
      OsHelper::Instance()->CpuSet(mCpuId, 0);
    } catch (const Exception& e) {
      std::cerr << "log writer cpu set error, writing unpinned. msg:" << e.GetMessage()
                << std::endl;
    }
    mCpuId = -1;
  }
  DoWrite();
}

void LogAsyncBufferWriter::DoWrite() {
  LockGuard<Mutex> guard(mWriteMutex);
  if (mPending.empty()) {
    std::string text;
    if (mBuffer->Get(text) && !mKeeper->Append(text, mRunning)) {
      mPending.swap(text);
    }
  } else if (mKeeper->Append(mPending, mRunning)) {
    mPending.clear();
  }
}

}  // namespace davazad::common
