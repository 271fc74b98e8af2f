#pragma once
// Log stores, the destinations loggers write to: standard output, standard error, a file
// written by the logging threads, or a file written by a writer thread.

#include <memory>
#include <string>

namespace davazad::common {

class LogKeeper;
class LogWriter;

// Where a logger's records end up; several loggers may share one store. A store hands each
// record to its writer, which decides how it is written.
class LogStore {
public:
  virtual ~LogStore();
  virtual void Append(const std::string& text);

  // Around fork(): the writer's locks (see LogWriter::LockForFork). A forked child writes
  // nothing through a store of its parent: the records it holds are the parent's, and the
  // child has no writer thread.
  void LockForFork();
  void UnlockAfterFork(bool inChild);
  // True in a forked child for a store that its parent built.
  bool IsInherited() const { return mInherited; }

protected:
  explicit LogStore(std::shared_ptr<LogWriter> writer);

private:
  std::shared_ptr<LogWriter> mWriter;
  // Set only in a forked child's fork handler, before the child has other threads.
  bool mInherited = false;
};

class LogStdoutStore : public LogStore {
public:
  LogStdoutStore();
};

class LogStderrStore : public LogStore {
public:
  LogStderrStore();
};

// Records collected in memory and written to the keeper's file in large pieces.
class LogFileStore : public LogStore {
public:
  explicit LogFileStore(std::shared_ptr<LogKeeper> keeper);
};

// Records collected in memory and written to the keeper's file by a "logWriter" thread.
class LogFileAsyncStore : public LogStore {
public:
  explicit LogFileAsyncStore(std::shared_ptr<LogKeeper> keeper);
};

}  // namespace davazad::common
