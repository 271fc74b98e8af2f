// Each log store paired with its writer.

#include "davazad/common/log/log_store.hpp"

#include "davazad/common/log/log_writer.hpp"

namespace davazad::common {

LogStore::LogStore(std::shared_ptr<LogWriter> writer) : mWriter(std::move(writer)) {}

LogStore::~LogStore() {
  // The writer goes first: its destructor writes out what it still holds.
  mWriter.reset();
}

void LogStore::Append(const std::string& text) {
  // A store copied into a forked child writes nothing.
  if (!mInherited) {
    mWriter->Write(text);
  }
}

void LogStore::LockForFork() {
  if (mWriter) {
    mWriter->LockForFork();
  }
}

// Only the child's copy becomes inherited; the parent keeps writing.
void LogStore::UnlockAfterFork(bool inChild) {
  if (inChild) {
    mInherited = true;
  }
  if (mWriter) {
    mWriter->UnlockAfterFork(inChild);
  }
}

LogStdoutStore::LogStdoutStore() : LogStore(std::make_shared<LogStdoutWriter>()) {}

LogStderrStore::LogStderrStore() : LogStore(std::make_shared<LogStderrWriter>()) {}

// File stores buffer records on the calling thread and write them through the keeper once the
// buffer fills.
LogFileStore::LogFileStore(std::shared_ptr<LogKeeper> keeper)
    : LogStore(std::make_shared<LogBufferWriter>(std::move(keeper))) {}

// Async stores only queue records; a recurrent writer thread writes them through the keeper.
LogFileAsyncStore::LogFileAsyncStore(std::shared_ptr<LogKeeper> keeper)
    : LogStore(std::make_shared<LogAsyncBufferWriter>(std::move(keeper))) {}

}  // namespace davazad::common
