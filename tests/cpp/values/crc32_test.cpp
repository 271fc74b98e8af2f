// Message CRC-32: the documented check values, the table-driven form against the bit-by-bit
// definition on random images, and what the stamp must and must not depend on.

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "idl/go2/LowCmd_.hpp"
#include "idl/go2/LowState_.hpp"
#include "idl/hg/LowCmd_.hpp"
#include "idl/hg/LowState_.hpp"
#include "interface/crc32.hpp"

namespace {

namespace go = davazad_go::msg::dds_;
namespace hg = davazad_hg::msg::dds_;
using davazad::robot::Crc32Core;
using davazad::robot::Crc32Reference;

// Views the message object as consecutive 32-bit words; the length passed with it must fit within
// sizeof(T).
template <typename T>
const uint32_t* Words(const T& msg) {
  return reinterpret_cast<const uint32_t*>(&msg);
}

using CrcFunction = uint32_t (*)(const uint32_t*, uint32_t);

struct CheckValue {
  std::string name;
  std::function<uint32_t(CrcFunction)> crc;
  uint32_t expected;
};

// Each case runs through both forms and must give the same fixed value.
TEST(Crc32, DocumentedCheckValues) {
  const std::vector<CheckValue> cases = {
      {"zero hg LowCmd_", [](CrcFunction f) { return f(Words(hg::LowCmd_()), 250); }, 0xFE172F9Fu},
      {"zero go LowCmd_", [](CrcFunction f) { return f(Words(go::LowCmd_()), 202); }, 0x4B5A4880u},
      {"zero hg LowState_", [](CrcFunction f) { return f(Words(hg::LowState_()), 522); },
       0xD64BB04Au},
      {"zero go LowState_", [](CrcFunction f) { return f(Words(go::LowState_()), 294); },
       0x85F11EA6u},
      {"hg LowCmd_ with first motor mode 1",
       [](CrcFunction f) {
         hg::LowCmd_ msg;
         msg.motor_cmd.at(0).mode = 1;
         return f(Words(msg), 250);
       },
       0xA30A1966u},
      {"no words", [](CrcFunction f) { return f(nullptr, 0); }, 0xFFFFFFFFu},
  };
  for (const CheckValue& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.crc(Crc32Core), c.expected);
    EXPECT_EQ(c.crc(Crc32Reference), c.expected);
  }
}

// Every byte is randomised, padding included, so both forms see arbitrary words; 200 rounds per
// type.
template <typename T>
void ExpectFastEqualsReferenceOnRandomImages(uint32_t words, std::mt19937& rng) {
  for (int round = 0; round < 200; ++round) {
    T msg;
    auto* bytes = reinterpret_cast<unsigned char*>(&msg);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(rng());
    ASSERT_EQ(Crc32Core(Words(msg), words), Crc32Reference(Words(msg), words)) << "round " << round;
  }
}

TEST(Crc32, TableDrivenEqualsBitByBitOnRandomImages) {
  // A fixed seed makes a failing round reproducible, and its number is printed.
  std::mt19937 rng(20261214);
  ExpectFastEqualsReferenceOnRandomImages<hg::LowCmd_>(250, rng);
  ExpectFastEqualsReferenceOnRandomImages<go::LowCmd_>(202, rng);
  ExpectFastEqualsReferenceOnRandomImages<hg::LowState_>(522, rng);
  ExpectFastEqualsReferenceOnRandomImages<go::LowState_>(294, rng);
}

TEST(Crc32, TableDrivenEqualsBitByBitForEveryLength) {
  std::mt19937 rng(7);
  std::vector<uint32_t> words(600);
  for (uint32_t& w : words) w = rng();
  // Compares every length from 0 up to all 600 words, so each length-dependent path of either form
  // is exercised.
  for (uint32_t len = 0; len <= words.size(); ++len) {
    ASSERT_EQ(Crc32Core(words.data(), len), Crc32Reference(words.data(), len)) << "length " << len;
  }
}

// The stamp is taken over the raw bytes, so padding counts: a non-zero padding byte must change
// it. This is why fill_random leaves padding zero.
TEST(Crc32, NonZeroPaddingByteChangesTheStamp) {
  struct Case {
    std::string name;
    std::function<uint32_t(bool)> crc;  // argument: dirty one padding byte
  };
  const std::vector<Case> cases = {
      {"go LowCmd_ byte 803",
       [](bool dirty) {
         go::LowCmd_ msg;
         msg.gpio = 3;
         if (dirty) reinterpret_cast<unsigned char*>(&msg)[803] = 1;
         return Crc32Core(Words(msg), 202);
       }},
      {"hg LowState_ byte 70",
       [](bool dirty) {
         hg::LowState_ msg;
         msg.imu_state.temperature = 40;
         if (dirty) reinterpret_cast<unsigned char*>(&msg)[70] = 1;
         return Crc32Core(Words(msg), 522);
       }},
      {"hg LowCmd_ byte 5",
       [](bool dirty) {
         hg::LowCmd_ msg;
         msg.motor_cmd.at(0).mode = 1;
         if (dirty) reinterpret_cast<unsigned char*>(&msg)[5] = 1;
         return Crc32Core(Words(msg), 250);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds the same message twice and differs only in the one byte.
    EXPECT_NE(c.crc(false), c.crc(true));
  }
}

TEST(Crc32, StoredStampIsNotCovered) {
  go::LowState_ msg;
  msg.tick = 12345;
  // Recomputing after the stamp is stored must give the same value, so the stored crc field lies
  // outside the words covered.
  msg.crc = Crc32Core(Words(msg), 294);
  const uint32_t first = msg.crc;
  msg.crc = Crc32Core(Words(msg), 294);
  EXPECT_EQ(msg.crc, first);
}

TEST(Crc32, WordsAreReadLittleEndian) {
  hg::LowCmd_ msg;
  msg.motor_cmd.at(0).mode = 1;  // word 1 = 0x00000001
  const uint32_t stamp = Crc32Core(Words(msg), 250);
  hg::LowCmd_ swapped;
  // Sets the same four bytes in reverse order.
  std::memcpy(reinterpret_cast<unsigned char*>(&swapped) + 4, "\x00\x00\x00\x01",
              4);  // word 1 = 0x01000000
  // The reversed bytes must give a different stamp, and the table-driven form must still agree
  // with the bit-by-bit one.
  EXPECT_NE(Crc32Core(Words(swapped), 250), stamp);
  EXPECT_EQ(Crc32Core(Words(swapped), 250), Crc32Reference(Words(swapped), 250));
}

}  // namespace
