#pragma once
// Reading a whole file, and File, an owned descriptor that a log file is written through.

#include <sys/types.h>

#include <string>

namespace davazad::common {

// The whole content of a file; FileException when it cannot be opened or read.
std::string LoadFile(const std::string& path);

// One file descriptor, closed by Close or the destructor.
class File {
public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens path with the open(2) flags and mode (subject to the umask), creating missing parent
  // directories (0755) first. FileException on failure; an open file is closed first.
  void Open(const std::string& path, int flags, mode_t mode);
  bool IsOpen() const;
  // Writes every byte; IOException on failure.
  void Write(const std::string& text);
  void Close();

private:
  int mFd = -1;
};

}  // namespace davazad::common
