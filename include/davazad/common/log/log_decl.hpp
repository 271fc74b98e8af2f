#pragma once
// Log levels and store types, and their names as the log configuration writes them.

#include <cstdint>
#include <string>

namespace davazad::common {

// Log levels: a record is written when its level is at most the logger's level.
inline constexpr int32_t LOG_NONE = 0;
inline constexpr int32_t LOG_CRIT = 1;
inline constexpr int32_t LOG_FATAL = 2;
inline constexpr int32_t LOG_ERROR = 3;
inline constexpr int32_t LOG_WARNING = 4;
inline constexpr int32_t LOG_INFO = 5;
inline constexpr int32_t LOG_DEBUG = 6;
inline constexpr int32_t LOG_ALL = 7;

// Store types, selected in the configuration by name.
inline constexpr int32_t LOG_STORE_FILE_ASYNC = 0;
inline constexpr int32_t LOG_STORE_FILE = 1;
inline constexpr int32_t LOG_STORE_STDOUT = 2;
inline constexpr int32_t LOG_STORE_STDERR = 3;

// The level named exactly (upper case, no blanks); CommonException for any other text.
int32_t GetLogLevel(const std::string& name);

// The name of a level 0..7; CommonException outside that range.
const char* GetLogLevelDesc(int32_t level);

// The store type named exactly ("FILEASYNC", "ASYNCFILE", "ASYNC", "FILE", "STDOUT", "STDERR");
// CommonException for any other text.
int32_t GetLogStoreType(const std::string& name);

}  // namespace davazad::common
