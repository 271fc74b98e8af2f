// What a log record costs the thread that writes it. log_gate: a record below the logger's
// level against the bare level comparison. log_store: a record through each file store against
// the same record formatted and handed to a store that keeps nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "davazad/common/log/log_keeper.hpp"
#include "davazad/common/log/log_store.hpp"
#include "davazad/common/log/logger.hpp"

using namespace davazad::common;

namespace {

class DiscardStore : public LogStore {
public:
  DiscardStore() : LogStore(nullptr) {}
  void Append(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
};

// Log files in memory-backed storage when there is one, so the disk does not set the pace.
class BenchDir {
public:
  BenchDir() {
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                          std::string("/dravik_log_bench_XXXXXX");
    mPath = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  std::shared_ptr<LogKeeper> Keeper(const char* name) const {
    // Smallest rotation size and two files: at most about 8 MiB on disk.
    return std::make_shared<LogKeeper>(std::make_shared<LogStorePolicy>(
        name, LOG_STORE_FILE, 2, 4194303, 2000, -1, mPath + "/" + name, ""));
  }

private:
  std::string mPath;
};

void WriteRecords(benchmark::State& state, const Logger& logger) {
  uint32_t n = 0;
  for (auto _ : state) {
    logger.Log(LOG_WARNING, "queue full, dropped sample of davazad_go::msg::dds_::LowState_ #",
               ++n);
  }
}

void GateBaseline(benchmark::State& state) {
  volatile int32_t loggerLevel = LOG_ERROR;
  int32_t level = LOG_DEBUG;
  for (auto _ : state) {
    benchmark::DoNotOptimize(level > loggerLevel);
  }
}

void GateRejected(benchmark::State& state) {
  const Logger logger(LOG_ERROR, std::make_shared<DiscardStore>());
  for (auto _ : state) {
    logger.Log(LOG_DEBUG, "not written ", 42);
  }
}

void StoreBaseline(benchmark::State& state) {
  WriteRecords(state, Logger(LOG_ALL, std::make_shared<DiscardStore>()));
}

void StoreAsyncFile(benchmark::State& state) {
  BenchDir dir;
  WriteRecords(state, Logger(LOG_ALL, std::make_shared<LogFileAsyncStore>(dir.Keeper("async"))));
}

void StoreFile(benchmark::State& state) {
  BenchDir dir;
  WriteRecords(state, Logger(LOG_ALL, std::make_shared<LogFileStore>(dir.Keeper("sync"))));
}

}  // namespace

BENCHMARK(GateBaseline)->Name("log_gate/baseline");
BENCHMARK(GateRejected)->Name("log_gate/rejected_record");
BENCHMARK(StoreBaseline)->Name("log_store/baseline");
BENCHMARK(StoreAsyncFile)->Name("log_store/async_file");
BENCHMARK(StoreFile)->Name("log_store/file");

BENCHMARK_MAIN();
