// The default settings of a log store and its dump.

#include "davazad/common/log/log_store_policy.hpp"

#include <iostream>

namespace davazad::common {

// Matches ParseConf's defaults for absent keys: 2 files of 104857600 bytes, a write interval of
// 100000 and no CPU pinning (-1).
LogStorePolicy::LogStorePolicy()
    : mType(LOG_STORE_STDOUT),
      mFileNumber(2),
      mFileSize(104857600),
      mFileWriteInter(100000),
      mCpuId(-1) {}

LogStorePolicy::LogStorePolicy(const std::string& name, int32_t type, int32_t fileNumber,
                               int64_t fileSize, int64_t fileWriteInter, int32_t cpuId,
                               const std::string& fileName, const std::string& directory)
    : mName(name),
      mType(type),
      mFileNumber(fileNumber),
      mFileSize(fileSize),
      mFileWriteInter(fileWriteInter),
      mCpuId(cpuId),
      mFileName(fileName),
      mDirectory(directory) {}

// FileNumber and FileSize are printed as maxima: rotation keeps at most that many files and
// rotates once a file reaches that size.
void LogStorePolicy::Dump() const {
  std::cout << "LogStorePolicy: { Name:" << mName << ", Type:" << mType
            << ", MaxFileNumber:" << mFileNumber << ", MaxFileSize:" << mFileSize
            << ", WriteInter:" << mFileWriteInter << ", CpuId:" << mCpuId
            << ", FileName:" << mFileName << ", Directory:" << mDirectory << "}" << std::endl;
}

}  // namespace davazad::common
