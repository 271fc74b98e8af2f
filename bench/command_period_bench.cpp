// Period deviation of the "command_writer" thread, seen by a reader that takes each command on
// the writing thread itself (queue length 0: the handler runs inside the local delivery of the
// write), against a bare timerfd loop with the same 2000 us period running at the same time.
// Reported as manual times: the p50 and p99 of |interval - 2000 us|.
// Runs in a loopback-only namespace (scripts/run-bench.sh) on interface "lo".

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "davazad/robot/channel/channel_subscriber.hpp"
#include "interface/dravik_interface.hpp"

using namespace davazad::robot;

namespace {

constexpr int64_t kPeriodNs = 2000000;
constexpr std::size_t kSamples = 3000;  // six seconds of periods

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Stamps {
  std::vector<int64_t> at = std::vector<int64_t>(kSamples);
  std::atomic<std::size_t> count{0};
  void Add(int64_t t) {
    const std::size_t k = count.load(std::memory_order_relaxed);
    if (k < at.size()) {
      at[k] = t;
      count.store(k + 1, std::memory_order_release);
    }
  }
  bool Full() const { return count.load(std::memory_order_acquire) >= at.size(); }
};

struct Deviation {
  double p50_s = 0, p99_s = 0;
};

Deviation Percentiles(const Stamps& s) {
  std::vector<int64_t> dev;
  for (std::size_t k = 1; k < s.at.size(); ++k)
    dev.push_back(std::llabs(s.at[k] - s.at[k - 1] - kPeriodNs));
  std::sort(dev.begin(), dev.end());
  return {dev[dev.size() / 2] * 1e-9, dev[dev.size() * 99 / 100] * 1e-9};
}

struct Result {
  Deviation bare, command_writer;
};

// Both loops run side by side, so they share the machine's load.
const Result& Measure() {
  static const Result result = [] {
    auto robot = DravikInterface::CreateG1("lo", MessageType::HG);
    robot->WriteLowCommand(robot->CreateZeroCommand());

    Stamps bare, sent;
    auto tap = std::make_shared<ChannelSubscriber<davazad_hg::msg::dds_::LowCmd_>>("rt/lowcmd");
    tap->InitChannel([&sent](const void*) { sent.Add(NowNs()); }, 0);

    std::thread loop([&bare] {
      const int fd = timerfd_create(CLOCK_MONOTONIC, 0);
      itimerspec spec{};
      spec.it_interval.tv_nsec = kPeriodNs;
      spec.it_value.tv_nsec = kPeriodNs;
      timerfd_settime(fd, 0, &spec, nullptr);
      uint64_t expirations;
      while (!bare.Full()) {
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations) bare.Add(NowNs());
      }
      close(fd);
    });
    while (!sent.Full()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    loop.join();
    tap.reset();
    robot.reset();
    return Result{Percentiles(bare), Percentiles(sent)};
  }();
  return result;
}

void Report(benchmark::State& state, double seconds) {
  for (auto _ : state) state.SetIterationTime(seconds);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Result& r = Measure();
  benchmark::RegisterBenchmark("command_period_p50/baseline", Report, r.bare.p50_s)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("command_period_p50/command_writer", Report, r.command_writer.p50_s)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("command_period_p99/baseline", Report, r.bare.p99_s)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("command_period_p99/command_writer", Report, r.command_writer.p99_s)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
