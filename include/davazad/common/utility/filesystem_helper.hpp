#pragma once
// Path handling and the file-system operations the log system needs: directories, listing,
// sizes, renames, removal and complete writes.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace davazad::common {

// Path and file-system operations of the log system. Failures are FileException (IOException
// for descriptor writes); paths are used as paths only, never handed to a shell.
class FileSystemHelper {
public:
  // Drops surrounding white space, empty and blank segments and a trailing "/"; keeps a leading
  // "/".
  static std::string NormalizePath(const std::string& path);

  // The text before the last "/"; with withSlash that "/" is kept. A path without "/" has no
  // parent: "" without the slash, the current directory "./" with it.
  static std::string GetFatherDirectory(const std::string& path, bool withSlash);

  // The text after the last "/" (the whole path when it has none; empty when it ends with "/").
  static std::string GetFileName(const std::string& path);

  // Creates path with mode (subject to the umask); with recursive also every missing parent.
  // An existing directory is no error.
  static void CreateDirectory(const std::string& path, bool recursive, mode_t mode);

  // Appends to names the regular files of directory whose whole name matches the ECMAScript
  // pattern, in directory order.
  static void ListDirectory(const std::string& directory, std::vector<std::string>& names,
                            const std::string& pattern);

  // Size of a regular file; -1 when it is missing or not a regular file.
  static int64_t GetFileSize(const std::string& path);

  static void Rename(const std::string& from, const std::string& to);

  // A missing file is no error.
  static void RemoveFile(const std::string& path);

  // Writes every byte to fd, retrying interrupted and partial writes.
  static void Write(int fd, const char* data, std::size_t size);
  static void Write(int fd, const std::string& text);
};

}  // namespace davazad::common
