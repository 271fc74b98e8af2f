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

protected:
  explicit LogStore(std::shared_ptr<LogWriter> writer);

private:
  std::shared_ptr<LogWriter> mWriter;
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
