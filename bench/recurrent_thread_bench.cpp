// Period deviation of RecurrentThread against a bare timerfd loop, both at 2000 us and run side
// by side for about 2 s, so both see the same load. Counters: |interval - period| p50 and p99 in
// microseconds; the variant adds its percentiles as ratios of the baseline's. The manual time of
// each entry is its p99 deviation, so the group ratio compares the p99s.
#include <benchmark/benchmark.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "davazad/common/thread/recurrent_thread.hpp"
#include "davazad/common/utility/time_helper.hpp"

using namespace davazad::common;

namespace {

constexpr uint64_t kPeriodUs = 2000;
constexpr size_t kSamples = 1000;

// Filled by one thread; read after Full() by another.
class Stamps {
public:
  Stamps() : mAt(kSamples) {}

  void Add() {
    const size_t k = mCount.load(std::memory_order_relaxed);
    if (k < mAt.size()) {
      mAt[k] = GetCurrentMonotonicTimeNanosecond();
      mCount.store(k + 1, std::memory_order_release);
    }
  }

  bool Full() const { return mCount.load(std::memory_order_acquire) >= mAt.size(); }
  const std::vector<uint64_t>& At() const { return mAt; }

private:
  std::vector<uint64_t> mAt;
  std::atomic<size_t> mCount{0};
};

struct Deviation {
  double p50Us = 0;
  double p99Us = 0;
};

Deviation Percentiles(const Stamps& stamps) {
  const std::vector<uint64_t>& at = stamps.At();
  std::vector<double> dev;
  for (size_t k = 1; k < at.size(); ++k) {
    const double interval = static_cast<double>(at[k] - at[k - 1]) / 1000.0;
    dev.push_back(interval > kPeriodUs ? interval - kPeriodUs : kPeriodUs - interval);
  }
  std::sort(dev.begin(), dev.end());
  return {dev[dev.size() / 2], dev[dev.size() * 99 / 100]};
}

struct Result {
  Deviation bare;
  Deviation recurrent;
};

Result Measure() {
  Stamps bare;
  Stamps recurrent;
  std::thread loop([&bare] {
    const int fd = timerfd_create(CLOCK_MONOTONIC, 0);
    itimerspec spec{};
    spec.it_interval.tv_nsec = kPeriodUs * 1000;
    spec.it_value = spec.it_interval;
    timerfd_settime(fd, 0, &spec, nullptr);
    uint64_t expirations;
    while (!bare.Full()) {
      bare.Add();
      if (read(fd, &expirations, sizeof(expirations)) != sizeof(expirations)) {
        break;
      }
    }
    close(fd);
  });
  auto thread = CreateRecurrentThreadEx("bench_period", -1, kPeriodUs, &Stamps::Add, &recurrent);
  while (!recurrent.Full()) {
    MicroSleep(20000);
  }
  thread->Wait(0);
  loop.join();
  return {Percentiles(bare), Percentiles(recurrent)};
}

void Report(benchmark::State& state, Deviation d, Deviation baseline, bool isVariant) {
  for (auto _ : state) {
    state.SetIterationTime(d.p99Us * 1e-6);
  }
  state.counters["dev_p50_us"] = d.p50Us;
  state.counters["dev_p99_us"] = d.p99Us;
  if (isVariant) {
    state.counters["p50_vs_baseline"] = baseline.p50Us > 0 ? d.p50Us / baseline.p50Us : 0;
    state.counters["p99_vs_baseline"] = baseline.p99Us > 0 ? d.p99Us / baseline.p99Us : 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Result r = Measure();
  benchmark::RegisterBenchmark("recurrent_period/baseline", Report, r.bare, r.bare, false)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("recurrent_period/recurrent_thread", Report, r.recurrent, r.bare,
                               true)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
