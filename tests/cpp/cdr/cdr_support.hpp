/*
 * Each message type is mapped by oracle to its idlc C struct, descriptor and type name, so a test
 * can give libddsc the same memory image that our encoder reads. random_value builds an instance
 * from a seeded generator, and encode serialises it into a buffer of exactly the computed size.
 * same_image then compares two instances byte for byte.
 */
#pragma once
// Shared by the CDR tests: the sixteen message types paired with the C types and topic
// descriptors that idlc generates from the same IDL, random values, and encoding helpers.

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "davazad_go.h"
#include "davazad_hg.h"
#include "idl/go2/davazad_go.hpp"
#include "idl/hg/davazad_hg.hpp"
#include "test_support/fill_random.hpp"

namespace cdr_test {

namespace cdr = org::eclipse::cyclonedds::core::cdr;
namespace go = davazad_go::msg::dds_;
namespace hg = davazad_hg::msg::dds_;
using cdr::encoding_version;

// Our type, its idlc C twin and descriptor, and its DDS type name.
template <typename T>
struct oracle;

// Pastes names together: for (davazad_go, MotorCmd_) the C type is davazad_go_msg_dds__MotorCmd_,
// the descriptor is davazad_go_msg_dds__MotorCmd__desc and the type name is
// "davazad_go::msg::dds_::MotorCmd_".
#define CDR_TEST_ORACLE(mod, name)                                                       \
  template <>                                                                            \
  struct oracle<mod::msg::dds_::name> {                                                  \
    using c_type = mod##_msg_dds__##name;                                                \
    static const dds_topic_descriptor_t& desc() { return mod##_msg_dds__##name##_desc; } \
    static constexpr const char* type_name = #mod "::msg::dds_::" #name;                 \
  };
// Every type in AllMessageTypes needs a specialisation here, or oracle<T> stays incomplete and the
// tests fail to compile.
CDR_TEST_ORACLE(davazad_go, MotorCmd_)
CDR_TEST_ORACLE(davazad_go, BmsCmd_)
CDR_TEST_ORACLE(davazad_go, LowCmd_)
CDR_TEST_ORACLE(davazad_go, IMUState_)
CDR_TEST_ORACLE(davazad_go, MotorState_)
CDR_TEST_ORACLE(davazad_go, BmsState_)
CDR_TEST_ORACLE(davazad_go, LowState_)
CDR_TEST_ORACLE(davazad_go, WirelessController_)
CDR_TEST_ORACLE(davazad_go, TimeSpec_)
CDR_TEST_ORACLE(davazad_go, PathPoint_)
CDR_TEST_ORACLE(davazad_go, SportModeState_)
CDR_TEST_ORACLE(davazad_hg, MotorCmd_)
CDR_TEST_ORACLE(davazad_hg, LowCmd_)
CDR_TEST_ORACLE(davazad_hg, IMUState_)
CDR_TEST_ORACLE(davazad_hg, MotorState_)
CDR_TEST_ORACLE(davazad_hg, LowState_)
#undef CDR_TEST_ORACLE

using AllMessageTypes =
    ::testing::Types<go::MotorCmd_, go::BmsCmd_, go::LowCmd_, go::IMUState_, go::MotorState_,
                     go::BmsState_, go::LowState_, go::WirelessController_, go::TimeSpec_,
                     go::PathPoint_, go::SportModeState_, hg::MotorCmd_, hg::LowCmd_, hg::IMUState_,
                     hg::MotorState_, hg::LowState_>;

// Prints the DDS type name in test names instead of a mangled one.
struct TypeNames {
  // gtest passes the type's index, which is ignored; the name comes from oracle alone.
  template <typename T>
  static std::string GetName(int) {
    return oracle<T>::type_name;
  }
};

// The same seed always gives the same value, so a failing seed can be rerun.
template <typename T>
T random_value(uint32_t seed) {
  std::mt19937 rng(seed);
  T v;
  test_support::fill_random(v, rng);
  return v;
}

template <typename T>
std::vector<uint8_t> encode(const T& v, encoding_version ev) {
  // The buffer has exactly serialized_size bytes; a failed serialize is recorded as a test
  // failure, but the buffer is still returned.
  std::vector<uint8_t> buf(cdr::serialized_size<T>(ev));
  EXPECT_TRUE(cdr::serialize(v, buf.data(), buf.size(), ev));
  return buf;
}

// Compares the whole object representation, padding bytes included, not field by field.
template <typename T>
bool same_image(const T& a, const T& b) {
  return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
}

// Reads four bytes at offset at as a little-endian value: 01 02 00 00 gives 0x201, which is 513.
inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

}  // namespace cdr_test
