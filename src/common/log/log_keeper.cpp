// Log file naming (beside the executable when nothing is configured), appending, and rotation
// that touches only files whose names match the log file's literally.

#include "davazad/common/log/log_keeper.hpp"

#include <fcntl.h>

#include <iostream>
#include <set>
#include <vector>

#include "davazad/common/exception.hpp"
#include "davazad/common/utility/filesystem_helper.hpp"
#include "davazad/common/utility/os_helper.hpp"
#include "davazad/common/utility/string_helper.hpp"

namespace davazad::common {
namespace {

// Added to any configured file name that does not already end with it.
constexpr const char* kLogSuffix = ".LOG";
constexpr mode_t kDirectoryMode = 0755;
constexpr mode_t kFileMode = 0666;

// The file name is matched literally: without escaping, its dots and any other special
// character would let unrelated files be renamed or removed as if they were rotated logs.
std::string EscapeRegex(const std::string& text) {
  // Each character in this set gets a backslash, e.g. "app.LOG" becomes "app\.LOG".
  static const std::string kSpecial = "\\^$.|?*+()[]{}";
  std::string out;
  for (const char c : text) {
    if (kSpecial.find(c) != std::string::npos) {
      out += '\\';
    }
    out += c;
  }
  return out;
}

}  // namespace

LogKeeper::LogKeeper(std::shared_ptr<LogStorePolicy> policy)
    : mSize(0),
      mFileName(policy->mFileName),
      mDirectory(policy->mDirectory),
      mStorePolicy(std::move(policy)) {
  // With nothing configured, the log is the executable path plus ".LOG" in the executable's
  // directory. With only a directory, it is <dir>/<process name>.LOG. A given file name fixes the
  // directory to its parent.
  if (mFileName.empty() && mDirectory.empty()) {
    const std::string executable = OsHelper::Instance()->GetProcessFileName();
    mFileName = executable + kLogSuffix;
    mDirectory = FileSystemHelper::GetFatherDirectory(executable, true);
  } else if (mFileName.empty()) {
    mFileName = mDirectory + "/" + OsHelper::Instance()->GetProcessName() + kLogSuffix;
  } else {
    mDirectory = FileSystemHelper::GetFatherDirectory(mFileName, true);
    if (!EndWith(mFileName, kLogSuffix, false)) {
      mFileName += kLogSuffix;
    }
  }

  try {
    // A failed creation is only printed; opening the file later then fails, and Append reports it.
    FileSystemHelper::CreateDirectory(mDirectory, true, kDirectoryMode);
  } catch (const Exception&) {
    std::cout << "create directory error. directory:" << mDirectory << std::endl;
  }

  // Counts an existing file's bytes, so a file left by an earlier run reaches the limit sooner.
  CheckFileSize();
  mFile = std::make_shared<File>();
}

LogKeeper::~LogKeeper() { CloseFile(); }

// Returns false only when opening or writing fails. Reaching the size limit still returns true,
// after closing and, if rotate is set, rotating.
bool LogKeeper::Append(const std::string& text, bool rotate) {
  try {
    OpenFile();
    AppendFile(text);
    mSize += static_cast<int64_t>(text.size());
    if (mSize < mStorePolicy->mFileSize) {
      return true;
    }
  } catch (const Exception& e) {
    std::cout << "log append error. msg:" << e.GetMessage() << std::endl;
    return false;
  }

  // The limit is reached, so the file is closed; the next Append reopens mFileName, which is a
  // fresh file after a rotation.
  CloseFile();
  if (!rotate) {
    return true;
  }
  try {
    Rotate();
  } catch (const Exception& e) {
    std::cout << "log rotate error. msg:" << e.GetMessage() << std::endl;
  }
  // Re-reads the size: 0 once the file was renamed away, or still over the limit if rotation
  // failed, so the next append tries again.
  CheckFileSize();
  return true;
}

void LogKeeper::Rotate() {
  // Rotates only if the file on disk is still at or over the limit.
  CheckFileSize();
  if (mSize < mStorePolicy->mFileSize) {
    return;
  }

  std::vector<std::string> names;
  FileSystemHelper::ListDirectory(mDirectory, names, MakeRegexExpress());
  std::set<int32_t> numbers;
  for (const std::string& name : names) {
    // The pattern allows only 1 to 4 digits with no leading zero after the last dot, so each
    // number is in 1..9999.
    numbers.insert(StringTo<int32_t>(name.substr(name.rfind('.') + 1)));
  }

  // Highest first, so each rename's target is already free. With mFileNumber 3: .2 is removed, .1
  // becomes .2, then the live file becomes .1.
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    const std::string rotated = mFileName + "." + ToString(*it);
    if (*it < mStorePolicy->mFileNumber - 1) {
      FileSystemHelper::Rename(rotated, mFileName + "." + ToString(*it + 1));
    } else {
      FileSystemHelper::RemoveFile(rotated);
    }
  }
  FileSystemHelper::Rename(mFileName, mFileName + ".1");
}

std::shared_ptr<LogStorePolicy> LogKeeper::GetStorePolicy() const { return mStorePolicy; }

std::string LogKeeper::MakeRegexExpress() const {
  std::string base = FileSystemHelper::GetFileName(mFileName);
  if (base.empty()) {
    base = OsHelper::Instance()->GetProcessName() + kLogSuffix;
  }
  // For "app.LOG" this matches app.LOG.1 through app.LOG.9999, but not app.LOG.0 or appXLOG.1.
  return "^" + EscapeRegex(base) + "\\." + "[1-9]{1}[0-9]{0,3}$";
}

void LogKeeper::OpenFile() {
  if (!mFile->IsOpen()) {
    // O_APPEND keeps every write at the end of the file; O_SYNC makes each write reach the disk
    // before it returns.
    mFile->Open(mFileName, O_RDWR | O_CREAT | O_APPEND | O_SYNC, kFileMode);
  }
}

void LogKeeper::AppendFile(const std::string& text) { mFile->Write(text); }

void LogKeeper::CloseFile() {
  if (mFile && mFile->IsOpen()) {
    mFile->Close();
  }
}

void LogKeeper::CheckFileSize() {
  const int64_t size = FileSystemHelper::GetFileSize(mFileName);
  // A negative size, as for a missing file, counts as an empty file.
  mSize = size < 0 ? 0 : size;
}

}  // namespace davazad::common
