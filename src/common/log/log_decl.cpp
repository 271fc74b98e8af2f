// The names of log levels and store types, looked up both ways.

#include "davazad/common/log/log_decl.hpp"

#include <iterator>

#include "davazad/common/exception.hpp"

namespace davazad::common {
namespace {

// A level's number is its index here, so this order is the mapping, e.g. "ERROR" is 3 and "ALL" is
// 7.
constexpr const char* kLevelNames[] = {"NONE",    "CRIT", "FATAL", "ERROR",
                                       "WARNING", "INFO", "DEBUG", "ALL"};

struct StoreTypeName {
  const char* name;
  int32_t type;
};

// Several names map to one type, e.g. "FILEASYNC", "ASYNCFILE" and "ASYNC"; lookup goes only from
// name to type.
constexpr StoreTypeName kStoreTypeNames[] = {
    {"FILEASYNC", LOG_STORE_FILE_ASYNC}, {"ASYNCFILE", LOG_STORE_FILE_ASYNC},
    {"ASYNC", LOG_STORE_FILE_ASYNC},     {"FILE", LOG_STORE_FILE},
    {"STDOUT", LOG_STORE_STDOUT},        {"STDERR", LOG_STORE_STDERR},
};

}  // namespace

// Matching is exact and case-sensitive; ParseConf upper-cases names before calling. An unknown
// name throws instead of returning a default.
int32_t GetLogLevel(const std::string& name) {
  for (int32_t level = 0; level < static_cast<int32_t>(std::size(kLevelNames)); ++level) {
    if (name == kLevelNames[level]) {
      return level;
    }
  }
  DAVAZAD_THROW(CommonException, "unknown log level desc:" + name);
}

// Any level outside the table throws, so a negative or too-large number never indexes past it.
const char* GetLogLevelDesc(int32_t level) {
  if (level < 0 || level >= static_cast<int32_t>(std::size(kLevelNames))) {
    DAVAZAD_THROW(CommonException, "unknown log level");
  }
  return kLevelNames[level];
}

int32_t GetLogStoreType(const std::string& name) {
  for (const StoreTypeName& entry : kStoreTypeNames) {
    if (name == entry.name) {
      return entry.type;
    }
  }
  DAVAZAD_THROW(CommonException, "unknown log store type desc:" + name);
}

}  // namespace davazad::common
