#pragma once
// Helpers of the log tests: a temporary directory per test, whole-file reads and writes, and a
// bounded wait for a condition.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/wait_until.hpp"

namespace dravik_test {

// A fresh directory per test, removed with everything in it afterwards.
class TempDir {
public:
  TempDir() {
    char pattern[] = "/tmp/dravik_log_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    mPath = made ? made : "";
  }
  ~TempDir() {
    if (!mPath.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(mPath, ignored);
    }
  }
  const std::string& Path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
  std::string mPath;
};

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace dravik_test
