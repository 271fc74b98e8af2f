#pragma once
// The log system's set-up: reads the configuration, builds the stores and loggers it names and
// finds the logger for a name.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "davazad/common/any.hpp"
#include "davazad/common/log/log_store_policy.hpp"
#include "davazad/common/log/logger.hpp"

namespace davazad::common {

// One configured logger: its name, level and the name of its store.
class LogPolicy {
public:
  LogPolicy();
  LogPolicy(const std::string& tag, int32_t level, const std::string& store);

  void Dump() const;

  std::string mTag;
  int32_t mLevel;
  std::string mStore;
};

// Reads the log configuration, builds the stores and one logger per policy, and answers
// logger lookups. Used under the process-wide log mutex (GetLogger, LogInit, LogFinal).
class LogInitor {
public:
  // Reads fileName, or "default_logconf.json" beside the executable when it is empty. A missing
  // or empty file configures nothing (everything to standard output when fileName is empty and
  // stdoutDefault is set); a malformed one throws, leaving no loggers.
  void Init(const std::string& fileName, bool stdoutDefault);
  // The logger of name or of its nearest configured ancestor path, else of "/", else null.
  Logger* GetLogger(const std::string& name) const;
  // Releases every logger (and with them the stores).
  void Final();

  // Around fork(), under the process-wide log mutex: every store's locks.
  void LockForFork();
  void UnlockAfterFork(bool inChild);

  // What the configuration gave, in parse order.
  const std::vector<std::shared_ptr<LogPolicy>>& GetPolicies() const { return mPolicies; }
  const std::vector<std::shared_ptr<LogStorePolicy>>& GetStorePolicies() const {
    return mStorePolicies;
  }

private:
  void ParseConf(Any conf);
  void InitLogger();
  void SetStdoutPolicy();

  // Stores that a policy with a level other than NONE writes to.
  std::set<std::string> mEnabledStores;
  std::vector<std::shared_ptr<LogPolicy>> mPolicies;
  std::vector<std::shared_ptr<LogStorePolicy>> mStorePolicies;
  std::map<std::string, std::shared_ptr<Logger>> mLoggers;
  // Every store that was built, once each (several loggers may share one).
  std::vector<std::shared_ptr<LogStore>> mStores;
};

}  // namespace davazad::common
