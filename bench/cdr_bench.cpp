// Encoding and decoding of each topic type, ours against libddsc's C serializer driven by
// idlc's descriptor for the same IDL, on the same random values.

#include <benchmark/benchmark.h>
#include <dds/ddsi/ddsi_cdrstream.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "davazad_go.h"
#include "davazad_hg.h"
#include "idl/go2/davazad_go.hpp"
#include "idl/hg/davazad_hg.hpp"
#include "test_support/fill_random.hpp"

namespace {

namespace cdr = org::eclipse::cyclonedds::core::cdr;
using cdr::encoding_version;

// Maps the encoding to the XCDR version number that libddsc's stream init functions take: xcdr_v1
// gives 1, and any other encoding gives 2.
uint32_t xcdr_version(encoding_version ev) { return ev == encoding_version::xcdr_v1 ? 1 : 2; }

// One benchmark input: a random value of our type T, a byte-for-byte copy of it in idlc's C type
// C, and our encoding of that value. The four benchmarks of one type and encoding all share it.
template <typename T, typename C>
struct Case {
  const dds_topic_descriptor_t* desc;
  encoding_version ev;
  T value;
  C c_value;
  std::vector<uint8_t> encoded;  // ours, header included

  Case(const dds_topic_descriptor_t* d, encoding_version e) : desc(d), ev(e) {
    // The assertion compares sizes only, and the memcpy below copies exactly sizeof value bytes
    // into the C struct.
    static_assert(sizeof(C) == sizeof(T), "idlc's C layout is our image");
    // The fixed seed gives the same value on every run, so results from different runs measure the
    // same data.
    std::mt19937 rng(42);
    test_support::fill_random(value, rng);
    std::memcpy(static_cast<void*>(&c_value), static_cast<const void*>(&value), sizeof value);
    // The buffer is sized for this encoding before serializing. It holds the 4-byte header that
    // the baseline decode skips.
    encoded.resize(cdr::serialized_size<T>(ev));
    cdr::serialize(value, encoded.data(), encoded.size(), ev);
  }
};

template <typename T, typename C>
void register_type(const std::string& name, const dds_topic_descriptor_t* desc) {
  // Each type gets eight benchmarks: encode and decode for each encoding, each as baseline and
  // ours, named like "encode_xcdr1_go_LowCmd_/baseline".
  for (encoding_version ev : {encoding_version::xcdr_v1, encoding_version::xcdr_v2}) {
    // Each lambda captures the shared_ptr by value, which keeps the case alive after register_type
    // returns.
    auto c = std::make_shared<Case<T, C>>(desc, ev);
    const std::string suffix =
        std::string(ev == encoding_version::xcdr_v1 ? "xcdr1_" : "xcdr2_") + name;

    benchmark::RegisterBenchmark(
        ("encode_" + suffix + "/baseline").c_str(), [c](benchmark::State& st) {
          dds_ostream_t os;
          // The stream is created once, outside the timed loop, with our encoding's size as its
          // starting capacity.
          dds_ostream_init(&os, uint32_t(c->encoded.size()), xcdr_version(c->ev));
          for (auto _ : st) {
            // Resetting the index rewrites the same buffer from its start, so each iteration times
            // serialization and not buffer setup.
            os.m_index = 0;
            dds_stream_writeLE(reinterpret_cast<dds_ostreamLE_t*>(&os),
                               reinterpret_cast<const char*>(&c->c_value), c->desc->m_ops);
            benchmark::DoNotOptimize(os.m_buffer);
            benchmark::ClobberMemory();
          }
          dds_ostream_fini(&os);
        });
    benchmark::RegisterBenchmark(("encode_" + suffix + "/ours").c_str(), [c](benchmark::State& st) {
      std::vector<uint8_t> buf(c->encoded.size());
      for (auto _ : st) {
        // The size computation sits inside the timed loop, so our encode cost includes it.
        const size_t n = cdr::serialized_size<T>(c->ev);
        bool ok = cdr::serialize(c->value, buf.data(), n, c->ev);
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
      }
    });
    benchmark::RegisterBenchmark(
        ("decode_" + suffix + "/baseline").c_str(), [c](benchmark::State& st) {
          for (auto _ : st) {
            C out;
            // The C output is zeroed before each read, so every iteration starts the reader from
            // the same state.
            std::memset(static_cast<void*>(&out), 0, sizeof out);
            dds_istream_t is;
            // The first 4 bytes, our header, are skipped and only the payload is given to libddsc.
            // For example, a 100-byte encoding becomes a 96-byte stream.
            dds_istream_init(&is, uint32_t(c->encoded.size() - 4), c->encoded.data() + 4,
                             xcdr_version(c->ev));
            dds_stream_read(&is, reinterpret_cast<char*>(&out), c->desc->m_ops);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
          }
        });
    benchmark::RegisterBenchmark(("decode_" + suffix + "/ours").c_str(), [c](benchmark::State& st) {
      for (auto _ : st) {
        T out;
        // Our decoder is given the whole buffer, header included, and no encoding argument.
        bool ok = cdr::deserialize(out, c->encoded.data(), c->encoded.size());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
      }
    });
  }
}

}  // namespace

// Six topic types are registered, each with idlc's C struct and descriptor for the same IDL.
int main(int argc, char** argv) {
  register_type<davazad_go::msg::dds_::LowCmd_, davazad_go_msg_dds__LowCmd_>(
      "go_LowCmd_", &davazad_go_msg_dds__LowCmd__desc);
  register_type<davazad_go::msg::dds_::LowState_, davazad_go_msg_dds__LowState_>(
      "go_LowState_", &davazad_go_msg_dds__LowState__desc);
  register_type<davazad_go::msg::dds_::WirelessController_,
                davazad_go_msg_dds__WirelessController_>(
      "go_WirelessController_", &davazad_go_msg_dds__WirelessController__desc);
  register_type<davazad_go::msg::dds_::SportModeState_, davazad_go_msg_dds__SportModeState_>(
      "go_SportModeState_", &davazad_go_msg_dds__SportModeState__desc);
  register_type<davazad_hg::msg::dds_::LowCmd_, davazad_hg_msg_dds__LowCmd_>(
      "hg_LowCmd_", &davazad_hg_msg_dds__LowCmd__desc);
  register_type<davazad_hg::msg::dds_::LowState_, davazad_hg_msg_dds__LowState_>(
      "hg_LowState_", &davazad_hg_msg_dds__LowState__desc);
  // Initialize parses the command-line flags, such as filters. RunSpecifiedBenchmarks then runs
  // the registered benchmarks that match.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
