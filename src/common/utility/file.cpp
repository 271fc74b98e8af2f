// Reading a whole file, and opening, writing and closing a log file's descriptor.

#include "davazad/common/utility/file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "davazad/common/exception.hpp"
#include "davazad/common/utility/filesystem_helper.hpp"

namespace davazad::common {
namespace {

// Produces text such as "open file error. path:/tmp/a, errno:2 " followed by strerror's text; each
// caller copies errno first, before any other call can overwrite it.
std::string ErrorText(const std::string& what, const std::string& path, int err) {
  return what + " path:" + path + ", errno:" + std::to_string(err) + " " + std::strerror(err);
}

}  // namespace

std::string LoadFile(const std::string& path) {
  // O_CLOEXEC keeps the descriptor out of any program started by exec while it is open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    DAVAZAD_THROW(FileException, ErrorText("open file error.", path, err));
  }
  std::string text;
  char chunk[65536];
  // Reads in 64 KiB chunks until read returns 0 at end of file; EINTR retries, and any other error
  // closes the descriptor before throwing.
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof(chunk));
    if (n > 0) {
      text.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int err = errno;
      ::close(fd);
      DAVAZAD_THROW(FileException, ErrorText("read file error.", path, err));
    }
  }
  ::close(fd);
  return text;
}

File::~File() { Close(); }

void File::Open(const std::string& path, int flags, mode_t mode) {
  // Any descriptor already held is closed first, so one File never holds two. A path with no slash
  // gives an empty parent, which CreateDirectory ignores.
  Close();
  FileSystemHelper::CreateDirectory(FileSystemHelper::GetFatherDirectory(path, false), true, 0755);
  const int fd = ::open(path.c_str(), flags, mode);
  if (fd < 0) {
    const int err = errno;
    DAVAZAD_THROW(FileException, ErrorText("open file error.", path, err));
  }
  mFd = fd;
}

bool File::IsOpen() const { return mFd >= 0; }

void File::Write(const std::string& text) {
  if (!IsOpen()) {
    DAVAZAD_THROW(IOException, "write error. file is not open");
  }
  FileSystemHelper::Write(mFd, text);
}

// Can be called again: -1 marks the closed state, so the destructor after an explicit Close does
// nothing.
void File::Close() {
  if (mFd >= 0) {
    ::close(mFd);
    mFd = -1;
  }
}

}  // namespace davazad::common
