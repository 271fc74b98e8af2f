// Path and file-system operations over the POSIX calls, each failure a FileException or
// IOException that names the path and errno.

#include "davazad/common/utility/filesystem_helper.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>

#include "davazad/common/exception.hpp"
#include "davazad/common/utility/string_helper.hpp"

namespace davazad::common {
namespace {

std::string ErrorText(const std::string& what, const std::string& path, int err) {
  return what + " path:" + path + ", errno:" + std::to_string(err) + " " + std::strerror(err);
}

}  // namespace

// Trims the path, keeps one leading slash if it was absolute, and joins the non-blank segments
// with single slashes. "  /a//b/ " gives "/a/b" and "a/ /b" gives "a/b"; "." and ".." are kept as
// they are.
std::string FileSystemHelper::NormalizePath(const std::string& path) {
  const std::string trimmed = Trim(path);
  std::string out;
  if (!trimmed.empty() && trimmed[0] == '/') {
    out = "/";
  }
  std::string::size_type begin = 0;
  // The <= makes the loop visit the segment after the last slash. For "a/b" (size 3), begin goes
  // 0, 2, then 4, which stops it; an empty path runs once and yields "".
  while (begin <= trimmed.size()) {
    std::string::size_type end = trimmed.find('/', begin);
    if (end == std::string::npos) {
      end = trimmed.size();
    }
    const std::string segment = trimmed.substr(begin, end - begin);
    if (!Trim(segment).empty()) {
      // After a root "/" no second slash is added, so "/a" stays "/a".
      if (!out.empty() && out.back() != '/') {
        out += '/';
      }
      out += segment;
    }
    begin = end + 1;
  }
  return out;
}

// "a/b/c" gives "a/b", or "a/b/" with the slash; "c" gives "" or "./"; "/c" gives "" or "/".
std::string FileSystemHelper::GetFatherDirectory(const std::string& path, bool withSlash) {
  const std::string::size_type pos = path.rfind('/');
  if (pos == std::string::npos) {
    return withSlash ? "./" : "";
  }
  return path.substr(0, withSlash ? pos + 1 : pos);
}

// Everything after the last slash, so "dir/" gives "" and a path with no slash is returned whole.
std::string FileSystemHelper::GetFileName(const std::string& path) {
  const std::string::size_type pos = path.rfind('/');
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

void FileSystemHelper::CreateDirectory(const std::string& path, bool recursive, mode_t mode) {
  if (path.empty()) {
    return;
  }
  if (recursive) {
    // Walk each prefix that ends before a "/", then the whole path.
    for (std::string::size_type pos = path.find('/', 1); pos != std::string::npos;
         pos = path.find('/', pos + 1)) {
      CreateDirectory(path.substr(0, pos), false, mode);
    }
  }
  if (::mkdir(path.c_str(), mode) == 0) {
    return;
  }
  const int err = errno;
  struct stat st;
  // EEXIST is accepted only when the existing entry is a directory (stat follows symlinks, so a
  // link to one counts). An existing file still throws with the mkdir errno.
  if (err == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return;
  }
  DAVAZAD_THROW(FileException, ErrorText("create directory error.", path, err));
}

// Appends to names without clearing it, in readdir's order. The pattern must match the whole name,
// and an invalid pattern throws with EINVAL.
void FileSystemHelper::ListDirectory(const std::string& directory, std::vector<std::string>& names,
                                     const std::string& pattern) {
  std::regex expression;
  try {
    expression.assign(pattern, std::regex::ECMAScript);
  } catch (const std::regex_error&) {
    DAVAZAD_THROW(FileException,
                  ErrorText("bad file name pattern:" + pattern + ".", directory, EINVAL));
  }
  // closedir runs on every path out of the function, thrown exceptions included.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir) {
    const int err = errno;
    DAVAZAD_THROW(FileException, ErrorText("open directory error.", directory, err));
  }
  const int dirFd = ::dirfd(dir.get());
  while (const struct dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (!std::regex_match(name, expression)) {
      continue;
    }
    struct stat st;
    // Only regular files are kept: symlinks are not followed, and directories, "." and ".." among
    // them, are dropped. Entries that fstatat cannot read are skipped silently.
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      names.push_back(name);
    }
  }
}

// Returns -1 for a missing path or one that is not a regular file; any other stat error throws.
int64_t FileSystemHelper::GetFileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) {
      return -1;
    }
    DAVAZAD_THROW(FileException, ErrorText("get file size error.", path, err));
  }
  return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
}

void FileSystemHelper::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int err = errno;
    DAVAZAD_THROW(FileException, ErrorText("rename error. to:" + to, from, err));
  }
}

// Removing a file that does not exist is not an error.
void FileSystemHelper::RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    const int err = errno;
    DAVAZAD_THROW(FileException, ErrorText("remove file error.", path, err));
  }
}

// Loops over short writes until every byte is out, retrying on EINTR; a size of 0 writes nothing.
void FileSystemHelper::Write(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) {
        continue;
      }
      DAVAZAD_THROW(IOException, ErrorText("write error.", "fd " + std::to_string(fd), err));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void FileSystemHelper::Write(int fd, const std::string& text) {
  Write(fd, text.data(), text.size());
}

}  // namespace davazad::common
