// Reading the log configuration (clamping its numbers), building stores and loggers, and the
// process-wide logger lookup, set-up and teardown under one mutex.

#include "davazad/common/log/log_initor.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "davazad/common/exception.hpp"
#include "davazad/common/json/json.hpp"
#include "davazad/common/log/log_keeper.hpp"
#include "davazad/common/log/log_store.hpp"
#include "davazad/common/utility/file.hpp"
#include "davazad/common/utility/filesystem_helper.hpp"
#include "davazad/common/utility/mutex.hpp"
#include "davazad/common/utility/os_helper.hpp"
#include "davazad/common/utility/string_helper.hpp"

namespace davazad::common {
namespace {

// Looked up in the process directory whenever Init is given an empty file name.
constexpr const char* kDefaultConfFile = "default_logconf.json";

// Destroyed at process exit, which writes out what the stores still hold.
std::shared_ptr<LogInitor> gLogInitor;

// Declared ahead because the fork handlers below call it, while its definition registers them.
Mutex& LogMutex();

// fork() while the log system is in use: every lock of it is taken before the fork, so that
// none is held in the child by a thread the child lacks, and released on both sides after it.
void LockLogForFork() {
  // The global mutex is taken before the stores' locks, and both unlock handlers release it after
  // them, in the reverse order.
  LogMutex().Lock();
  if (gLogInitor) {
    gLogInitor->LockForFork();
  }
}

void UnlockLogInParent() {
  if (gLogInitor) {
    gLogInitor->UnlockAfterFork(false);
  }
  LogMutex().Unlock();
}

// Each store in the child is marked inherited, so the child's copies write nothing and skip their
// final writes.
void UnlockLogInChild() {
  if (gLogInitor) {
    gLogInitor->UnlockAfterFork(true);
  }
  LogMutex().Unlock();
}

// Serialises GetLogger, LogInit and LogFinal. Never destroyed, so it outlives every exit handler.
// The fork handlers are registered with it, before any store exists.
Mutex& LogMutex() {
  // Static initialisation runs the lambda once even under concurrent first calls, so the handlers
  // are registered a single time.
  static Mutex* mutex = [] {
    Mutex* created = new Mutex();
    pthread_atfork(LockLogForFork, UnlockLogInParent, UnlockLogInChild);
    return created;
  }();
  return *mutex;
}

// The pointer refers into the map and is valid only while the map lives; nullptr means the key is
// absent.
const Any* FindMember(const AnyMap& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &it->second;
}

const AnyMap& RequiredObject(const AnyMap& object, const char* key, const char* error) {
  const Any* value = FindMember(object, key);
  if (value == nullptr) {
    DAVAZAD_THROW(CommonException, error);
  }
  return AnyCast<AnyMap>(*value);
}

std::string RequiredText(const AnyMap& object, const char* key, const char* error) {
  const Any* value = FindMember(object, key);
  if (value == nullptr) {
    DAVAZAD_THROW(CommonException, error);
  }
  // Whitespace around the value is trimmed, so " info " becomes "info" before it is upper-cased.
  return Trim(AnyCast<std::string>(*value));
}

// Clamps a configured number into [low, high], comparing before narrowing so that a value too
// large for the target type is clamped rather than wrapped into a small or negative one.
int64_t ClampedNumber(const Any& value, int64_t low, int64_t high) {
  // An unsigned long above high returns high directly. Narrowing first would turn, for example,
  // 18446744073709551615 into -1.
  if (value.GetTypeInfo() == typeid(unsigned long) &&
      AnyCast<unsigned long>(value) > static_cast<unsigned long>(high)) {
    return high;
  }
  // Doubles are compared as doubles, so 1e30 gives high and -5.5 gives low; an in-range double
  // falls through to AnyNumberCast.
  if (value.GetTypeInfo() == typeid(double)) {
    const double number = AnyCast<double>(value);
    if (number > static_cast<double>(high)) {
      return high;
    }
    if (number < static_cast<double>(low)) {
      return low;
    }
  }
  // Other numeric types are converted and then clamped, e.g. FileNumber 1 becomes 2 and 500
  // becomes 100.
  return std::clamp<int64_t>(AnyNumberCast<int64_t>(value), low, high);
}

}  // namespace

LogPolicy::LogPolicy() : mLevel(LOG_NONE) {}

LogPolicy::LogPolicy(const std::string& tag, int32_t level, const std::string& store)
    : mTag(tag), mLevel(level), mStore(store) {}

void LogPolicy::Dump() const {
  std::cout << "LogPolicy: { Tag:" << mTag << ", Level:" << mLevel << ", Store:" << mStore << " }"
            << std::endl;
}

// An explicit file name never gets the stdout fallback; only the default-file path can.
void LogInitor::Init(const std::string& fileName, bool stdoutDefault) {
  const std::string path = fileName.empty()
                               ? OsHelper::Instance()->GetProcessDirectory(true) + kDefaultConfFile
                               : fileName;
  std::string text;
  try {
    text = LoadFile(path);
  } catch (const Exception&) {
    // A missing or unreadable file means logging is not configured.
  }

  // Empty text covers a missing, unreadable or empty file. Without the fallback no logger exists,
  // and GetLogger returns nullptr.
  if (text.empty()) {
    if (fileName.empty() && stdoutDefault) {
      SetStdoutPolicy();
      InitLogger();
    }
    return;
  }
  // Parse and configuration errors propagate out of Init; LogInit prints them and GetLogger turns
  // them into nullptr.
  ParseConf(FromJsonString(text));
  InitLogger();
}

// A configuration text of just null parses to an empty Any and leaves no policies.
void LogInitor::ParseConf(Any conf) {
  if (conf.Empty()) {
    return;
  }
  const AnyMap& root = AnyCast<AnyMap>(conf);

  // A duplicate tag adds a second policy, and its logger replaces the earlier one in InitLogger's
  // map.
  for (const auto& [rawTag, value] :
       RequiredObject(root, "Policy", "log conf find key Policy error")) {
    const std::string tag = Trim(rawTag);
    if (tag.empty()) {
      continue;
    }
    const AnyMap& policy = AnyCast<AnyMap>(value);
    const int32_t level =
        GetLogLevel(ToUpper(RequiredText(policy, "Level", "log policy find key Level error")));
    const std::string store = RequiredText(policy, "Store", "log policy find key Store error");
    mPolicies.push_back(std::make_shared<LogPolicy>(tag, level, store));
    // Only stores named by a policy with a level above NONE are enabled; InitLogger skips the
    // rest.
    if (level != LOG_NONE) {
      mEnabledStores.insert(store);
    }
  }

  for (const auto& [name, value] : RequiredObject(root, "Store", "log conf find key Store error")) {
    const AnyMap& store = AnyCast<AnyMap>(value);
    const int32_t type =
        GetLogStoreType(ToUpper(RequiredText(store, "Type", "log store find key Type error")));
    // Same defaults as LogStorePolicy's default constructor, used whenever a key is absent.
    int32_t fileNumber = 2;
    int64_t fileSize = 104857600;
    int64_t fileWriteInter = 100000;
    int32_t cpuId = -1;
    std::string fileName;
    std::string directory;
    if (const Any* v = FindMember(store, "FileNumber")) {
      fileNumber = static_cast<int32_t>(ClampedNumber(*v, 2, 100));
    }
    if (const Any* v = FindMember(store, "FileSize")) {
      // Byte range from 4194303 (one below 4 MiB) up to 10 GiB; LogKeeper compares it with the
      // bytes written.
      fileSize = ClampedNumber(*v, 4194303, 10737418240);
    }
    if (const Any* v = FindMember(store, "FileWriteInter")) {
      fileWriteInter = ClampedNumber(*v, 2000, 1000000);
    }
    if (const Any* v = FindMember(store, "CpuId")) {
      // Not clamped; a negative CpuId leaves the asynchronous writer thread unpinned.
      cpuId = AnyNumberCast<int32_t>(*v);
    }
    if (const Any* v = FindMember(store, "FileName")) {
      fileName = FileSystemHelper::NormalizePath(AnyCast<std::string>(*v));
    }
    if (const Any* v = FindMember(store, "Directory")) {
      directory = FileSystemHelper::NormalizePath(AnyCast<std::string>(*v));
    }
    // A store missing Type, or with an unknown one, throws and aborts the whole parse.
    mStorePolicies.push_back(std::make_shared<LogStorePolicy>(
        name, type, fileNumber, fileSize, fileWriteInter, cpuId, fileName, directory));
  }
}

void LogInitor::InitLogger() {
  std::map<std::string, std::shared_ptr<LogStore>> stores;
  for (const std::shared_ptr<LogStorePolicy>& policy : mStorePolicies) {
    // A store that no enabled policy names is never built, so no file or writer thread is created
    // for it.
    if (mEnabledStores.count(policy->mName) == 0) {
      std::cout << "log store is not enabled. name:" << policy->mName << std::endl;
      continue;
    }
    std::shared_ptr<LogStore> store;
    switch (policy->mType) {
      case LOG_STORE_FILE_ASYNC:
        store = std::make_shared<LogFileAsyncStore>(std::make_shared<LogKeeper>(policy));
        break;
      case LOG_STORE_FILE:
        store = std::make_shared<LogFileStore>(std::make_shared<LogKeeper>(policy));
        break;
      case LOG_STORE_STDOUT:
        store = std::make_shared<LogStdoutStore>();
        break;
      case LOG_STORE_STDERR:
        store = std::make_shared<LogStderrStore>();
        break;
    }
    stores[policy->mName] = store;
    mStores.push_back(store);
  }

  for (const std::shared_ptr<LogPolicy>& policy : mPolicies) {
    const auto it = stores.find(policy->mStore);
    // A policy naming an unknown or disabled store still gets a Logger, holding a null store.
    mLoggers[policy->mTag] =
        std::make_shared<Logger>(policy->mLevel, it == stores.end() ? nullptr : it->second);
  }
}

void LogInitor::SetStdoutPolicy() {
  mEnabledStores.insert("default");
  // "/" is the root tag that GetLogger falls back to, so every name resolves to this stdout logger
  // at level ALL.
  mPolicies.push_back(std::make_shared<LogPolicy>("/", LOG_ALL, "default"));
  mStorePolicies.push_back(
      std::make_shared<LogStorePolicy>("default", LOG_STORE_STDOUT, 0, 0, 100000, -1, "", ""));
}

Logger* LogInitor::GetLogger(const std::string& name) const {
  std::string key = FileSystemHelper::NormalizePath(name);
  // Tries the name, then each parent as GetFatherDirectory yields it; if the key runs empty, the
  // root tag "/" is used.
  while (!key.empty() && mLoggers.count(key) == 0) {
    key = FileSystemHelper::GetFatherDirectory(key, false);
  }
  if (key.empty()) {
    key = "/";
  }
  const auto it = mLoggers.find(key);
  return it == mLoggers.end() ? nullptr : it->second.get();
}

// Loggers are reset first, so clearing mStores drops the last references and each writer writes
// out what it holds.
void LogInitor::Final() {
  for (auto& entry : mLoggers) {
    entry.second.reset();
  }
  mStores.clear();
}

void LogInitor::LockForFork() {
  for (const std::shared_ptr<LogStore>& store : mStores) {
    store->LockForFork();
  }
}

void LogInitor::UnlockAfterFork(bool inChild) {
  // Walks the stores in reverse of LockForFork's order.
  for (auto it = mStores.rbegin(); it != mStores.rend(); ++it) {
    (*it)->UnlockAfterFork(inChild);
  }
}

Logger* GetLogger(const std::string& name) {
  try {
    LockGuard<Mutex> guard(LogMutex());
    if (!gLogInitor) {
      gLogInitor = std::make_shared<LogInitor>();
      // Lazy setup uses the default file with no stdout fallback. If Init throws, the initor stays
      // in place, so the setup is not retried.
      gLogInitor->Init("", false);
    }
    return gLogInitor->GetLogger(name);
  } catch (...) {
    // Any configuration error means no loggers; callers then log nothing.
    return nullptr;
  }
}

void LogInit(const std::string& fileName, bool stdoutDefault) {
  LockGuard<Mutex> guard(LogMutex());
  // If GetLogger ran first, the initor already exists and fileName is ignored. A failed Init
  // returns before LogFinal is registered.
  if (!gLogInitor) {
    gLogInitor = std::make_shared<LogInitor>();
    try {
      gLogInitor->Init(fileName, stdoutDefault);
    } catch (const Exception& e) {
      std::cout << "Init log system error. e:" << e.ToString() << std::endl;
      return;
    }
  }
  // Registered after gLogInitor was constructed, so at exit it runs before gLogInitor's
  // destructor.
  static bool finalAtExit = false;
  if (!finalAtExit) {
    std::atexit(LogFinal);
    finalAtExit = true;
  }
}

void LogFinal() {
  LockGuard<Mutex> guard(LogMutex());
  if (!gLogInitor) {
    return;
  }
  try {
    // After the reset, a second LogFinal (e.g. the atexit call after an explicit one) returns at
    // once, and a later GetLogger builds a new initor.
    gLogInitor->Final();
    gLogInitor.reset();
  } catch (const Exception& e) {
    std::cout << "Final log system error. e:" << e.ToString() << std::endl;
  }
}

}  // namespace davazad::common
