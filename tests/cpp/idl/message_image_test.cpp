// In-memory images of the message structs: zero construction, whole-image copies, zero
// padding after every member is written, and range-tested array access.

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "idl/messages.hpp"

namespace {

// Copies the raw bytes, padding included, so comparisons see bytes that member equality would not.
template <typename T>
std::vector<uint8_t> Image(const T& value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

template <typename T>
class MessageImage : public ::testing::Test {};
TYPED_TEST_SUITE(MessageImage, AllMessageTypes);

// new without parentheses default-initializes, so a zero image can come only from the type's own
// constructor or member initializers, not from value-initialization.
TYPED_TEST(MessageImage, DefaultConstructedIsAllZeroBytes) {
  // Construct over dirty storage so that only the constructor can make the bytes zero.
  alignas(TypeParam) unsigned char storage[sizeof(TypeParam)];
  std::memset(storage, 0xA5, sizeof storage);
  auto* value = new (storage) TypeParam;
  EXPECT_EQ(Image(*value), std::vector<uint8_t>(sizeof(TypeParam), 0));
  // Storage made by placement new needs its destructor called explicitly.
  value->~TypeParam();
}

// The CRC is computed over copies of the command and state messages, so their copies must
// carry every byte. (Small nested structs may be assigned member by member; that leaves the
// destination's zero padding in place, which is what a message image needs.)
template <typename T>
class CrcCoveredImage : public ::testing::Test {};
using CrcCoveredTypes = ::testing::Types<go::LowCmd_, go::LowState_, hg::LowCmd_, hg::LowState_>;
TYPED_TEST_SUITE(CrcCoveredImage, CrcCoveredTypes);

// Writing through a byte pointer reaches the padding as well. A copy that moved only members would
// then differ from the source wherever a padding byte got a nonzero value.
TYPED_TEST(CrcCoveredImage, CopyCarriesTheWholeImage) {
  TypeParam source;
  for (std::size_t i = 0; i < sizeof(TypeParam); ++i) {
    reinterpret_cast<unsigned char*>(&source)[i] = static_cast<unsigned char>(i * 7 + 1);
  }
  TypeParam copied(source);
  TypeParam assigned;
  assigned = source;
  EXPECT_EQ(Image(copied), Image(source));
  EXPECT_EQ(Image(assigned), Image(source));
}

// Every member gets a value none of whose bytes is zero, by plain member assignment.
void Set(uint8_t& x) { x = 0xAB; }
// -1 sets every bit, so both bytes are 0xFF.
void Set(int16_t& x) { x = -1; }
void Set(uint16_t& x) { x = 0xFFFF; }
void Set(int32_t& x) { x = -1; }
void Set(uint32_t& x) { x = 0xFFFFFFFFu; }
void Set(float& x) { x = 1.1f; }  // 0x3F8CCCCD
// These declarations make the struct overloads visible where the array template is defined.
// Without them, arrays of nested structs could not find them, since lookup at instantiation does
// not search this unnamed namespace.
void Set(go::MotorCmd_& m);
void Set(go::BmsCmd_& m);
void Set(go::IMUState_& m);
void Set(go::MotorState_& m);
void Set(go::BmsState_& m);
void Set(hg::MotorCmd_& m);
void Set(hg::IMUState_& m);
void Set(hg::MotorState_& m);
// Sets each element, recursing through nested arrays and struct elements.
template <typename T, std::size_t N>
void Set(std::array<T, N>& a) {
  for (T& e : a) Set(e);
}
void Set(go::MotorCmd_& m) {
  Set(m.mode), Set(m.q), Set(m.dq), Set(m.tau), Set(m.kp), Set(m.kd), Set(m.reserve);
}
void Set(go::BmsCmd_& m) { Set(m.off), Set(m.reserve); }
void Set(go::IMUState_& m) {
  Set(m.quaternion), Set(m.gyroscope), Set(m.accelerometer), Set(m.rpy), Set(m.temperature);
}
void Set(go::MotorState_& m) {
  Set(m.mode), Set(m.q), Set(m.dq), Set(m.ddq), Set(m.tau_est), Set(m.q_raw), Set(m.dq_raw),
      Set(m.ddq_raw);
  Set(m.temperature), Set(m.lost), Set(m.reserve);
}
void Set(go::BmsState_& m) {
  Set(m.version_high), Set(m.version_low), Set(m.status), Set(m.soc), Set(m.current), Set(m.cycle);
  Set(m.bq_ntc), Set(m.mcu_ntc), Set(m.cell_vol);
}
void Set(hg::MotorCmd_& m) {
  Set(m.mode), Set(m.q), Set(m.dq), Set(m.tau), Set(m.kp), Set(m.kd), Set(m.reserve);
}
void Set(hg::IMUState_& m) {
  Set(m.quaternion), Set(m.gyroscope), Set(m.accelerometer), Set(m.rpy), Set(m.temperature);
}
void Set(hg::MotorState_& m) {
  Set(m.mode), Set(m.q), Set(m.dq), Set(m.ddq), Set(m.tau_est), Set(m.temperature), Set(m.vol);
  Set(m.sensor), Set(m.motorstate), Set(m.reserve);
}

// Every member gets a value with no zero byte, so any zero byte left in the image must be padding.
std::vector<uint8_t> FullGo2LowCmd() {
  go::LowCmd_ m;
  Set(m.head), Set(m.level_flag), Set(m.frame_reserve), Set(m.sn), Set(m.version), Set(m.bandwidth);
  Set(m.motor_cmd), Set(m.bms_cmd), Set(m.wireless_remote), Set(m.led), Set(m.fan), Set(m.gpio);
  Set(m.reserve), Set(m.crc);
  return Image(m);
}

std::vector<uint8_t> FullGo2LowState() {
  go::LowState_ m;
  Set(m.head), Set(m.level_flag), Set(m.frame_reserve), Set(m.sn), Set(m.version), Set(m.bandwidth);
  Set(m.imu_state), Set(m.motor_state), Set(m.bms_state), Set(m.foot_force), Set(m.foot_force_est);
  Set(m.tick), Set(m.wireless_remote), Set(m.bit_flag), Set(m.adc_reel), Set(m.temperature_ntc1);
  Set(m.temperature_ntc2), Set(m.power_v), Set(m.power_a), Set(m.fan_frequency), Set(m.reserve),
      Set(m.crc);
  return Image(m);
}

std::vector<uint8_t> FullHgLowCmd() {
  hg::LowCmd_ m;
  Set(m.mode_pr), Set(m.mode_machine), Set(m.motor_cmd), Set(m.reserve), Set(m.crc);
  return Image(m);
}

std::vector<uint8_t> FullHgLowState() {
  hg::LowState_ m;
  Set(m.version), Set(m.mode_pr), Set(m.mode_machine), Set(m.tick), Set(m.imu_state),
      Set(m.motor_state);
  Set(m.wireless_remote), Set(m.reserve), Set(m.crc);
  return Image(m);
}

// Both ends are included; AddRange(s, 803, 803) adds one byte.
void AddRange(std::set<std::size_t>& s, std::size_t first, std::size_t last) {
  for (std::size_t b = first; b <= last; ++b) s.insert(b);
}

// padding_bytes cross-checks the set: a wrong stride or bound in the lambda changes the count.
struct PaddingCase {
  std::string name;
  std::function<std::vector<uint8_t>()> full_image;
  std::size_t size;
  std::size_t padding_bytes;
  std::function<std::set<std::size_t>()> padding;  // the documented padding byte offsets
};

TEST(MessageImage, OnlyTheDocumentedPaddingStaysZeroWhenEveryMemberIsSet) {
  const std::vector<PaddingCase> cases = {
      {"hg LowCmd_", FullHgLowCmd, 1004, 107,
       [] {
         std::set<std::size_t> s;
         AddRange(s, 2, 3);
         // The hg motor commands start at offset 4 with a 28-byte stride. Three padding bytes
         // follow each one-byte mode, giving 2 + 35 * 3 = 107 padding bytes.
         for (std::size_t i = 0; i < 35; ++i) AddRange(s, 5 + 28 * i, 7 + 28 * i);
         return s;
       }},
      {"go LowCmd_", FullGo2LowCmd, 812, 63,
       [] {
         std::set<std::size_t> s;
         AddRange(s, 22, 23);
         // The go motor commands start at offset 24 with a 36-byte stride, which with bytes 22-23
         // and 803 gives 2 + 20 * 3 + 1 = 63.
         for (std::size_t i = 0; i < 20; ++i) AddRange(s, 25 + 36 * i, 27 + 36 * i);
         AddRange(s, 803, 803);
         return s;
       }},
      {"hg LowState_", FullHgLowState, 2092, 109,
       [] {
         std::set<std::size_t> s;
         AddRange(s, 10, 11);
         AddRange(s, 70, 71);
         for (std::size_t i = 0; i < 35; ++i) AddRange(s, 73 + 56 * i, 75 + 56 * i);
         return s;
       }},
      {"go LowState_", FullGo2LowState, 1180, 130,
       [] {
         std::set<std::size_t> s;
         AddRange(s, 22, 23);
         AddRange(s, 77, 79);
         // Each 48-byte go motor state has two gaps of three padding bytes. Together: 2 + 3 + 20 *
         // 6 + 3 + 2 = 130.
         for (std::size_t i = 0; i < 20; ++i) {
           AddRange(s, 81 + 48 * i, 83 + 48 * i);
           AddRange(s, 113 + 48 * i, 115 + 48 * i);
         }
         AddRange(s, 1145, 1147);
         AddRange(s, 1154, 1155);
         return s;
       }},
  };
  for (const PaddingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> image = c.full_image();
    const std::set<std::size_t> padding = c.padding();
    ASSERT_EQ(image.size(), c.size);
    EXPECT_EQ(padding.size(), c.padding_bytes);
    // Every byte must be either a listed padding byte that stayed zero or a member byte that is
    // nonzero.
    for (std::size_t b = 0; b < image.size(); ++b) {
      if (padding.count(b)) {
        EXPECT_EQ(image[b], 0) << "padding byte " << b;
      } else {
        EXPECT_NE(image[b], 0) << "member byte " << b;
      }
    }
  }
}

TEST(MessageImage, HgImuTemperatureIsASignedShortFollowedByZeroPadding) {
  hg::IMUState_ imu;
  imu.temperature = -1;
  const std::vector<uint8_t> image = Image(imu);
  // Both bytes 0xFF show that the temperature is a two-byte signed value; bytes 54-55 stay zero as
  // padding.
  EXPECT_EQ(image[52], 0xFF);
  EXPECT_EQ(image[53], 0xFF);
  EXPECT_EQ(image[54], 0);
  EXPECT_EQ(image[55], 0);
}

TEST(MessageImage, ArrayAccessIsRangeTested) {
  hg::LowCmd_ hg_cmd;
  go::LowCmd_ go_cmd;
  hg::LowState_ hg_state;
  go::LowState_ go_state;
  const std::vector<std::pair<std::string, std::function<void(std::size_t)>>> arrays = {
      {"hg motor_cmd", [&](std::size_t i) { hg_cmd.motor_cmd.at(i).q = 1; }},
      {"go motor_cmd", [&](std::size_t i) { go_cmd.motor_cmd.at(i).q = 1; }},
      {"hg motor_state", [&](std::size_t i) { hg_state.motor_state.at(i).q = 1; }},
      {"go motor_state", [&](std::size_t i) { go_state.motor_state.at(i).q = 1; }},
  };
  // The capacities follow the order of arrays: 35 for hg, 20 for go.
  const std::vector<std::size_t> capacity = {35, 20, 35, 20};
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    SCOPED_TRACE(arrays[k].first);
    // at() accepts the last index and throws std::out_of_range one past it.
    EXPECT_NO_THROW(arrays[k].second(capacity[k] - 1));
    EXPECT_THROW(arrays[k].second(capacity[k]), std::out_of_range);
  }
}

}  // namespace
