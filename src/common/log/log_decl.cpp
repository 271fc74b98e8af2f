#include "davazad/common/log/log_decl.hpp"

#include <iterator>

#include "davazad/common/exception.hpp"

namespace davazad::common {
namespace {

constexpr const char* kLevelNames[] = {"NONE", "CRIT", "FATAL", "ERROR", "WARNING", "INFO", "DEBUG", "ALL"};

struct StoreTypeName
{
    const char* name;
    int32_t type;
};

constexpr StoreTypeName kStoreTypeNames[] = {
    {"FILEASYNC", LOG_STORE_FILE_ASYNC}, {"ASYNCFILE", LOG_STORE_FILE_ASYNC}, {"ASYNC", LOG_STORE_FILE_ASYNC},
    {"FILE", LOG_STORE_FILE},            {"STDOUT", LOG_STORE_STDOUT},       {"STDERR", LOG_STORE_STDERR},
};

// These lookups report one fixed throw site each, whatever the build's paths and line numbers, so
// their text form stays the same across builds for anyone who matches on it.
constexpr const char* kThrowFile = "include/davazad/common/log/log_decl";

[[noreturn]] void ThrowCommon(const std::string& message, const char* function, int32_t line)
{
    CommonException error(message);
    error.Init(kThrowFile, function, line);
    throw error;
}

}  // namespace

int32_t GetLogLevel(const std::string& name)
{
    for (int32_t level = 0; level < static_cast<int32_t>(std::size(kLevelNames)); ++level)
    {
        if (name == kLevelNames[level])
        {
            return level;
        }
    }
    ThrowCommon("unknown log level desc:" + name, "int32_t davazad::common::GetLogLevel(const string&)", 198);
}

const char* GetLogLevelDesc(int32_t level)
{
    if (level < 0 || level >= static_cast<int32_t>(std::size(kLevelNames)))
    {
        ThrowCommon("unknown log level", "const char* davazad::common::GetLogLevelDesc(int32_t)", 223);
    }
    return kLevelNames[level];
}

int32_t GetLogStoreType(const std::string& name)
{
    for (const StoreTypeName& entry : kStoreTypeNames)
    {
        if (name == entry.name)
        {
            return entry.type;
        }
    }
    ThrowCommon("unknown log store type desc:" + name, "int32_t davazad::common::GetLogStoreType(const string&)",
                239);
}

}  // namespace davazad::common
