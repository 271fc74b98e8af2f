#pragma once
// The log file of a file store: appending, and rotation at the size limit.

#include <cstdint>
#include <memory>
#include <string>

#include "davazad/common/log/log_store_policy.hpp"
#include "davazad/common/utility/file.hpp"

namespace davazad::common {

// Owns one log file X: appends to it and, at the size limit, rotates X -> X.1 -> X.2 ... keeping
// at most the policy's file number of files (X.1 the most recent). Used by one writer at a time.
class LogKeeper {
public:
  explicit LogKeeper(std::shared_ptr<LogStorePolicy> policy);
  ~LogKeeper();
  LogKeeper(const LogKeeper&) = delete;
  LogKeeper& operator=(const LogKeeper&) = delete;

  // Appends text; at the size limit closes the file and, when rotate is set, rotates. False only
  // when the file could not be opened or written (reported on standard output).
  bool Append(const std::string& text, bool rotate);
  // Rotates when the file has reached the size limit; failures are Exception-family errors.
  void Rotate();
  std::shared_ptr<LogStorePolicy> GetStorePolicy() const;
  // The whole-name pattern of the rotated files: the file name, ".", and 1 to 9999.
  std::string MakeRegexExpress() const;

private:
  void OpenFile();
  void AppendFile(const std::string& text);
  void CloseFile();
  void CheckFileSize();

  int64_t mSize;
  std::string mFileName;
  std::string mDirectory;
  std::shared_ptr<File> mFile;
  std::shared_ptr<LogStorePolicy> mStorePolicy;
};

}  // namespace davazad::common
