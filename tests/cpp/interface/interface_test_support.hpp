#pragma once
// Helpers shared by the interface tests: stdout capture at the descriptor level (the command and
// handler threads write there too).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/wait_until.hpp"

namespace itest {

// Every interface in the tests uses the loopback interface: traffic never leaves the namespace.
inline const char* kLo = "lo";

class StdoutCapture {
public:
  StdoutCapture() {
    char path[] = "/tmp/dravik_stdout_XXXXXX";
    fd_ = mkstemp(path);
    path_ = path;
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(1);
    dup2(fd_, 1);
  }
  ~StdoutCapture() {
    const std::string text = Text();
    dup2(saved_, 1);
    // gtest reports failures on stdout too: show what the capture swallowed.
    if (::testing::Test::HasFailure()) std::cerr << "captured stdout:\n" << text;
    close(saved_);
    close(fd_);
    unlink(path_.c_str());
  }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  std::string Text() const {
    std::cout.flush();
    std::fflush(stdout);
    std::string out;
    const int fd = open(path_.c_str(), O_RDONLY);
    char buf[4096];
    ssize_t got;
    while ((got = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
    close(fd);
    return out;
  }

  std::size_t Count(const std::string& line) const {
    const std::string text = Text();
    std::size_t count = 0;
    for (std::size_t pos = text.find(line); pos != std::string::npos;
         pos = text.find(line, pos + line.size())) {
      ++count;
    }
    return count;
  }

private:
  int fd_ = -1;
  int saved_ = -1;
  std::string path_;
};

}  // namespace itest
