// Message CRC-32 over the four stamped images: the table-driven form against the bit-by-bit
// definition ("baseline") on the same image.

#include <cstdint>
#include <random>

#include <benchmark/benchmark.h>

#include "idl/go2/LowCmd_.hpp"
#include "idl/go2/LowState_.hpp"
#include "idl/hg/LowCmd_.hpp"
#include "idl/hg/LowState_.hpp"
#include "interface/crc32.hpp"

namespace {

using CrcFunction = uint32_t (*)(const uint32_t*, uint32_t);

// kWords is the number of 32-bit words the CRC covers, given separately from sizeof(T). For
// example, hg LowCmd_ uses 250 words, which is 1000 bytes.
template <typename T, uint32_t kWords, CrcFunction kCrc>
void BM_Crc(benchmark::State& state) {
  T msg;
  std::mt19937 rng(1);
  auto* bytes = reinterpret_cast<unsigned char*>(&msg);
  // Every byte of the struct is filled from a fixed seed, so both CRC forms hash the same image on
  // every run.
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(rng());
  for (auto _ : state) {
    // This makes the compiler treat the buffer as possibly changed, so the CRC is computed in each
    // iteration and not lifted out of the loop.
    benchmark::DoNotOptimize(bytes);
    uint32_t crc = kCrc(reinterpret_cast<const uint32_t*>(bytes), kWords);
    benchmark::DoNotOptimize(crc);
  }
  // Throughput counts only the hashed bytes: iterations × kWords × 4. For example, 250 words give
  // 1000 bytes per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWords * 4);
}

namespace go = davazad_go::msg::dds_;
namespace hg = davazad_hg::msg::dds_;
using davazad::robot::Crc32Core;
using davazad::robot::Crc32Reference;

// Each message type is registered twice with the same word count, once per CRC function, so each
// baseline/fast pair covers identical bytes.
BENCHMARK_TEMPLATE(BM_Crc, hg::LowCmd_, 250, Crc32Reference)->Name("crc32_hg_lowcmd/baseline");
BENCHMARK_TEMPLATE(BM_Crc, hg::LowCmd_, 250, Crc32Core)->Name("crc32_hg_lowcmd/fast");
BENCHMARK_TEMPLATE(BM_Crc, go::LowCmd_, 202, Crc32Reference)->Name("crc32_go2_lowcmd/baseline");
BENCHMARK_TEMPLATE(BM_Crc, go::LowCmd_, 202, Crc32Core)->Name("crc32_go2_lowcmd/fast");
BENCHMARK_TEMPLATE(BM_Crc, hg::LowState_, 522, Crc32Reference)->Name("crc32_hg_lowstate/baseline");
BENCHMARK_TEMPLATE(BM_Crc, hg::LowState_, 522, Crc32Core)->Name("crc32_hg_lowstate/fast");
BENCHMARK_TEMPLATE(BM_Crc, go::LowState_, 294, Crc32Reference)->Name("crc32_go2_lowstate/baseline");
BENCHMARK_TEMPLATE(BM_Crc, go::LowState_, 294, Crc32Core)->Name("crc32_go2_lowstate/fast");

}  // namespace

BENCHMARK_MAIN();
