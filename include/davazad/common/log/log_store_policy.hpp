#pragma once
// The configured settings of one log store: type, file name and rotation limits, writer
// thread period and CPU.

#include <cstdint>
#include <string>

#include "davazad/common/log/log_decl.hpp"

namespace davazad::common {

// The settings of one log store.
class LogStorePolicy {
public:
  LogStorePolicy();
  LogStorePolicy(const std::string& name, int32_t type, int32_t fileNumber, int64_t fileSize,
                 int64_t fileWriteInter, int32_t cpuId, const std::string& fileName,
                 const std::string& directory);

  void Dump() const;

  std::string mName;
  int32_t mType;
  // Log files kept, the one being written included.
  int32_t mFileNumber;
  // Size in bytes at which the file being written is rotated.
  int64_t mFileSize;
  // Period in microseconds of the asynchronous writer thread.
  int64_t mFileWriteInter;
  // CPU of the asynchronous writer thread; negative for none.
  int32_t mCpuId;
  std::string mFileName;
  // Used when no file name is given.
  std::string mDirectory;
};

}  // namespace davazad::common
