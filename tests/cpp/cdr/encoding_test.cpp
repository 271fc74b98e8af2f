// The wire bytes of the message types: lengths, member offsets, DHEADERs, the encapsulation
// header, and what the decoder refuses.

#include <functional>
#include <string>

#include "cdr_support.hpp"

namespace cdr_test {
namespace {

// Shorthands for the two encodings; every test in this file runs each case once with X1 and once
// with X2.
constexpr auto X1 = encoding_version::xcdr_v1;
constexpr auto X2 = encoding_version::xcdr_v2;

// A value-initialised go::LowCmd_ encodes to the 4-byte header plus an all-zero payload, with two
// exceptions. Byte 1 of the header differs per encoding. In XCDR2 the bytes 0xD0 0x02 sit at
// payload offset 24.
TEST(Encoding, ZeroFilledGo2LowCmd) {
  const go::LowCmd_ zero;
  // 808 is a multiple of 4, so no padding follows and header byte 3 stays 0.
  std::vector<uint8_t> x1(4 + 808, 0);
  x1[1] = 0x01;
  EXPECT_EQ(encode(zero, X1), x1);

  std::vector<uint8_t> x2(4 + 816, 0);
  x2[1] = 0x07;
  // Read little-endian, 0xD0 + 0x02 * 256 = 720: the same DHEADER that
  // PayloadLengthsHeadersAndDheaders lists for this type at offset 24.
  x2[4 + 24] = 0xD0;
  x2[4 + 25] = 0x02;
  EXPECT_EQ(encode(zero, X2), x2);
}

// Expected shape of each type's zero encoding: the payload length per encoding and where XCDR2's
// first DHEADER sits.
struct LengthCase {
  std::string type;
  std::function<std::vector<uint8_t>(encoding_version)> encode_zero;
  size_t x1_payload, x2_payload;
  long dheader_at;  // payload offset in XCDR2, -1 for none
  // Expected DHEADER value; it is ignored when dheader_at is -1.
  uint32_t dheader;
};

// Wraps encoding of a value-initialised T, so cases of different message types fit one
// std::function type and one table.
template <typename T>
std::function<std::vector<uint8_t>(encoding_version)> zero_encoder() {
  return [](encoding_version ev) { return encode(T{}, ev); };
}

// For each type and encoding, checks the total length and all four header bytes. Where one is
// listed, it also checks the first XCDR2 DHEADER.
TEST(Encoding, PayloadLengthsHeadersAndDheaders) {
  const LengthCase cases[] = {
      {"go LowCmd_", zero_encoder<go::LowCmd_>(), 808, 816, 24, 720},
      {"go LowState_", zero_encoder<go::LowState_>(), 1176, 1184, 80, 960},
      {"go WirelessController_", zero_encoder<go::WirelessController_>(), 18, 18, -1, 0},
      {"go SportModeState_", zero_encoder<go::SportModeState_>(), 512, 516, 232, 280},
      {"hg LowCmd_", zero_encoder<hg::LowCmd_>(), 1000, 1008, 4, 980},
      {"hg LowState_", zero_encoder<hg::LowState_>(), 2088, 2096, 72, 1960},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.type);
    for (encoding_version ev : {X1, X2}) {
      const size_t payload = ev == X1 ? c.x1_payload : c.x2_payload;
      const std::vector<uint8_t> b = c.encode_zero(ev);
      // Header and payload padded to 4; options byte 3 counts the padding.
      const size_t pad = (4 - (4 + payload) % 4) % 4;
      // Worked example for go WirelessController_: 4 + 18 = 22, 22 % 4 = 2, pad = (4 - 2) % 4 = 2,
      // so 24 bytes with byte 3 = 2. For go LowCmd_, 812 % 4 = 0 and the outer % 4 turns 4 into 0.
      ASSERT_EQ(b.size(), 4 + payload + pad);
      EXPECT_EQ(b[0], 0x00);
      // The XCDR1 header is 00 01 and the XCDR2 header is 00 07; byte 2 is always 0 in what the
      // encoder writes.
      EXPECT_EQ(b[1], ev == X1 ? 0x01 : 0x07);
      EXPECT_EQ(b[2], 0x00);
      EXPECT_EQ(b[3], pad);
      // WirelessController_ has no DHEADER (-1) and equal payloads in both encodings, so only its
      // lengths and header are checked.
      if (ev == X2 && c.dheader_at >= 0) {
        EXPECT_EQ(le32(b, 4 + c.dheader_at), c.dheader);
      }
    }
  }
}

// Fixes the exact XCDR1 image of go WirelessController_: four floats, then the 16-bit keys in
// little-endian order. The 18-byte payload is padded to 24 bytes, with header byte 3 = 2. The
// XCDR2 image is the same bytes with only header byte 1 changed.
TEST(Encoding, WirelessControllerBytes) {
  go::WirelessController_ w;
  w.lx = 1.0f;   // 00 00 80 3F
  w.ly = -2.0f;  // 00 00 00 C0
  w.rx = 0.5f;   // 00 00 00 3F
  w.ry = 0.0f;
  w.keys = 0x1234;
  const std::vector<uint8_t> expected = {
      0x00, 0x01, 0x00, 0x02,                          // XCDR1 little-endian, 2 bytes of padding
      0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,  // lx, ly
      0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00,  // rx, ry
      0x34, 0x12, 0x00, 0x00};                         // keys, padding
  EXPECT_EQ(encode(w, X1), expected);
  std::vector<uint8_t> x2 = expected;
  x2[1] = 0x07;
  EXPECT_EQ(encode(w, X2), x2);
}

// Offset of the first payload byte that a one-member change alters, per encoding.
template <typename T>
std::function<size_t(encoding_version)> offset_of(std::function<void(T&)> set) {
  // Encodes a value-initialised T and a copy changed by set, then returns the first differing
  // index counted from the payload start. Header bytes 0-3 are skipped and subtracted. Returns
  // size_t(-1) when nothing differs, and that matches no expected offset. The changed value must
  // alter the member's first little-endian byte. 1.0f starts 00 00 80 3F, which would report two
  // bytes past the member's start; this is why floats are set to -1.1f and integers to 1.
  return [set](encoding_version ev) {
    T v;
    set(v);
    const std::vector<uint8_t> zero = encode(T{}, ev), changed = encode(v, ev);
    // Both encodings have the same length because every message type here is fixed-size.
    for (size_t i = 4; i < zero.size(); ++i)
      if (zero[i] != changed[i]) return i - 4;
    return size_t(-1);
  };
}

// One member, how to find it, and its expected payload offset in XCDR1 and in XCDR2.
struct OffsetCase {
  std::string member;
  std::function<size_t(encoding_version)> find;
  size_t x1, x2;
};

// Pins each member's payload offset in both encodings. XCDR2 places a 4-aligned DHEADER before the
// nested arrays. For go LowCmd_, bandwidth (16 bits at 20) ends at 22: XCDR1 puts
// motor_cmd[0].mode at 22, while XCDR2 aligns to 24, writes the DHEADER there and puts mode at 28.
// Likewise, hg LowCmd_ mode_machine at 1 gives mode at 2 in XCDR1 and at 8 in XCDR2, after the
// DHEADER at 4.
TEST(Encoding, MemberOffsets) {
  using GC = go::LowCmd_;
  using GS = go::LowState_;
  using GW = go::WirelessController_;
  using GM = go::SportModeState_;
  using HC = hg::LowCmd_;
  using HS = hg::LowState_;
  const OffsetCase cases[] = {
      {"go LowCmd_ level_flag", offset_of<GC>([](GC& m) { m.level_flag = 1; }), 2, 2},
      {"go LowCmd_ bandwidth", offset_of<GC>([](GC& m) { m.bandwidth = 1; }), 20, 20},
      {"go LowCmd_ motor_cmd[0].mode", offset_of<GC>([](GC& m) { m.motor_cmd[0].mode = 1; }), 22,
       28},
      {"go LowCmd_ motor_cmd[0].q", offset_of<GC>([](GC& m) { m.motor_cmd[0].q = -1.1f; }), 24, 32},
      {"go LowCmd_ motor_cmd[1].mode", offset_of<GC>([](GC& m) { m.motor_cmd[1].mode = 1; }), 56,
       64},
      {"go LowCmd_ motor_cmd[19].q", offset_of<GC>([](GC& m) { m.motor_cmd[19].q = -1.1f; }), 708,
       716},
      {"go LowCmd_ bms_cmd", offset_of<GC>([](GC& m) { m.bms_cmd.off = 1; }), 740, 748},
      {"go LowCmd_ wireless_remote", offset_of<GC>([](GC& m) { m.wireless_remote[0] = 1; }), 744,
       752},
      {"go LowCmd_ led", offset_of<GC>([](GC& m) { m.led[0] = 1; }), 784, 792},
      {"go LowCmd_ fan", offset_of<GC>([](GC& m) { m.fan[0] = 1; }), 796, 804},
      {"go LowCmd_ gpio", offset_of<GC>([](GC& m) { m.gpio = 1; }), 798, 806},
      {"go LowCmd_ reserve", offset_of<GC>([](GC& m) { m.reserve = 1; }), 800, 808},
      {"go LowCmd_ crc", offset_of<GC>([](GC& m) { m.crc = 1; }), 804, 812},
      {"go LowState_ imu temperature", offset_of<GS>([](GS& m) { m.imu_state.temperature = 1; }),
       76, 76},
      {"go LowState_ motor_state[0].mode", offset_of<GS>([](GS& m) { m.motor_state[0].mode = 1; }),
       77, 84},
      {"go LowState_ motor_state[0].q", offset_of<GS>([](GS& m) { m.motor_state[0].q = -1.1f; }),
       80, 88},
      {"go LowState_ motor_state[2].mode", offset_of<GS>([](GS& m) { m.motor_state[2].mode = 1; }),
       172, 180},
      {"go LowState_ bms_state", offset_of<GS>([](GS& m) { m.bms_state.version_high = 1; }), 1036,
       1044},
      {"go LowState_ foot_force", offset_of<GS>([](GS& m) { m.foot_force[0] = 1; }), 1080, 1088},
      {"go LowState_ tick", offset_of<GS>([](GS& m) { m.tick = 1; }), 1096, 1104},
      {"go LowState_ temperature_ntc2", offset_of<GS>([](GS& m) { m.temperature_ntc2 = 1; }), 1149,
       1157},
      {"go LowState_ fan_frequency", offset_of<GS>([](GS& m) { m.fan_frequency[0] = 1; }), 1160,
       1168},
      {"go LowState_ crc", offset_of<GS>([](GS& m) { m.crc = 1; }), 1172, 1180},
      {"go WirelessController_ keys", offset_of<GW>([](GW& m) { m.keys = 1; }), 16, 16},
      {"go SportModeState_ imu temperature",
       offset_of<GM>([](GM& m) { m.imu_state.temperature = 1; }), 64, 64},
      {"go SportModeState_ mode", offset_of<GM>([](GM& m) { m.mode = 1; }), 65, 65},
      {"go SportModeState_ progress", offset_of<GM>([](GM& m) { m.progress = -1.1f; }), 68, 68},
      {"go SportModeState_ foot_speed_body",
       offset_of<GM>([](GM& m) { m.foot_speed_body[0] = -1.1f; }), 184, 184},
      {"go SportModeState_ path_point[0]",
       offset_of<GM>([](GM& m) { m.path_point[0].t_from_start = -1.1f; }), 232, 236},
      {"go SportModeState_ path_point[9]",
       offset_of<GM>([](GM& m) { m.path_point[9].t_from_start = -1.1f; }), 484, 488},
      {"hg LowCmd_ mode_machine", offset_of<HC>([](HC& m) { m.mode_machine = 1; }), 1, 1},
      {"hg LowCmd_ motor_cmd[0].mode", offset_of<HC>([](HC& m) { m.motor_cmd[0].mode = 1; }), 2, 8},
      {"hg LowCmd_ motor_cmd[0].q", offset_of<HC>([](HC& m) { m.motor_cmd[0].q = -1.1f; }), 4, 12},
      {"hg LowCmd_ motor_cmd[1].mode", offset_of<HC>([](HC& m) { m.motor_cmd[1].mode = 1; }), 28,
       36},
      {"hg LowCmd_ reserve", offset_of<HC>([](HC& m) { m.reserve[0] = 1; }), 980, 988},
      {"hg LowCmd_ crc", offset_of<HC>([](HC& m) { m.crc = 1; }), 996, 1004},
      {"hg LowState_ tick", offset_of<HS>([](HS& m) { m.tick = 1; }), 12, 12},
      {"hg LowState_ imu temperature", offset_of<HS>([](HS& m) { m.imu_state.temperature = 1; }),
       68, 68},
      {"hg LowState_ motor_state[0].mode", offset_of<HS>([](HS& m) { m.motor_state[0].mode = 1; }),
       70, 76},
      {"hg LowState_ motor_state[0].q", offset_of<HS>([](HS& m) { m.motor_state[0].q = -1.1f; }),
       72, 80},
      {"hg LowState_ motor_state[1].mode", offset_of<HS>([](HS& m) { m.motor_state[1].mode = 1; }),
       124, 132},
      {"hg LowState_ wireless_remote", offset_of<HS>([](HS& m) { m.wireless_remote[0] = 1; }), 2028,
       2036},
      {"hg LowState_ reserve", offset_of<HS>([](HS& m) { m.reserve[0] = 1; }), 2068, 2076},
      {"hg LowState_ crc", offset_of<HS>([](HS& m) { m.crc = 1; }), 2084, 2092},
  };
  // Each finder is run in both encodings, and the failure message names the member and the
  // encoding.
  for (const OffsetCase& c : cases) {
    EXPECT_EQ(c.find(X1), c.x1) << c.member << " in XCDR1";
    EXPECT_EQ(c.find(X2), c.x2) << c.member << " in XCDR2";
  }
}

// Builds a big-endian twin of an XCDR1 image by hand. Header byte 1 becomes 0x00. The four floats
// at buffer offsets 4, 8, 12 and 16 are byte-reversed, and the 16-bit keys at 20 has its two bytes
// swapped. The two padding bytes stay as they were. The decoder must take the byte order from the
// header and yield the original value.
TEST(Decoding, BigEndianTwinGivesTheSameValues) {
  const go::WirelessController_ w = random_value<go::WirelessController_>(5);
  std::vector<uint8_t> be = encode(w, X1);
  be[1] = 0x00;
  for (size_t at : {4, 8, 12, 16}) std::swap(be[at], be[at + 3]), std::swap(be[at + 1], be[at + 2]);
  std::swap(be[20], be[21]);
  go::WirelessController_ back;
  ASSERT_TRUE(cdr::deserialize(back, be.data(), be.size()));
  EXPECT_TRUE(same_image(back, w));
}

// Only the encapsulation ids 00 01 and 00 07 decode; bytes 2-3 are ignored on input, even FF FF.
// Parameter-list, delimited and unknown ids are refused, and so is any first byte other than 00.
TEST(Decoding, AcceptsPlainCdrAndCdr2OnlyWhateverTheOptions) {
  const hg::LowCmd_ v = random_value<hg::LowCmd_>(9);
  const std::vector<uint8_t> x1 = encode(v, X1);
  const std::vector<uint8_t> x2 = encode(v, X2);
  struct Case {
    uint8_t b0, b1, b2, b3;
    bool accepted;
  };
  const Case cases[] = {
      {0x00, 0x01, 0x00, 0x00, true},  {0x00, 0x07, 0x00, 0x00, true},
      {0x00, 0x01, 0xAB, 0x03, true},  {0x00, 0x07, 0xFF, 0xFF, true},
      {0x00, 0x02, 0x00, 0x00, false}, {0x00, 0x03, 0x00, 0x00, false},  // parameter lists
      {0x00, 0x08, 0x00, 0x00, false}, {0x00, 0x09, 0x00, 0x00, false},  // delimited, PL CDR2
      {0x00, 0x0A, 0x00, 0x00, false}, {0x00, 0x0B, 0x00, 0x00, false},
      {0x00, 0x11, 0x00, 0x00, false}, {0x00, 0xFF, 0x00, 0x00, false},
      {0xFF, 0x01, 0x00, 0x00, false}, {0x01, 0x07, 0x00, 0x00, false},  // not an encapsulation id
  };
  for (const Case& c : cases) {
    // Takes the body of a header byte 1 of 0x06 or 0x07 from the XCDR2 image and every other body
    // from XCDR1. For example, 0x07 & 0xFE = 0x06 selects x2, while 0x09 & 0xFE = 0x08 selects x1.
    // Refused ids fail whichever body follows.
    std::vector<uint8_t> b = (c.b1 & 0xFE) == 0x06 ? x2 : x1;
    b[0] = c.b0, b[1] = c.b1, b[2] = c.b2, b[3] = c.b3;
    hg::LowCmd_ back;
    EXPECT_EQ(cdr::deserialize(back, b.data(), b.size()), c.accepted)
        << std::hex << int(c.b0) << " " << int(c.b1) << " " << int(c.b2) << " " << int(c.b3);
    if (c.accepted) {
      EXPECT_TRUE(same_image(back, v));
    }
  }
}

// Every buffer shorter than header plus payload fails, reading and writing, without touching a
// byte past its end (the buffers are exactly as long as given, for the sanitizers).
template <typename T>
void check_short_buffers(size_t x1_payload, size_t x2_payload) {
  // Lengths from 0 up to the full padded size are tried. For WirelessController_ the 22 needed
  // bytes are less than the 24 written, so n = 22 and n = 23 must both succeed: the trailing
  // padding is never required.
  const T v = random_value<T>(3);
  for (encoding_version ev : {X1, X2}) {
    const size_t needed = 4 + (ev == X1 ? x1_payload : x2_payload);
    const std::vector<uint8_t> full = encode(v, ev);
    for (size_t n = 0; n <= full.size(); ++n) {
      const std::vector<uint8_t> cut(full.begin(), full.begin() + n);
      T back;
      EXPECT_EQ(cdr::deserialize(back, cut.data(), n), n >= needed) << n;
      std::vector<uint8_t> out(n);
      // The output buffer is exactly n bytes, so serialize must report failure instead of writing
      // past it.
      EXPECT_EQ(cdr::serialize(v, out.data(), n, ev), n >= needed) << n;
    }
  }
}

TEST(Decoding, ShortBuffersFail) {
  // These payload sizes are the ones PayloadLengthsHeadersAndDheaders pins.
  check_short_buffers<go::WirelessController_>(18, 18);
  check_short_buffers<go::SportModeState_>(512, 516);
  check_short_buffers<hg::LowCmd_>(1000, 1008);
}

// 100 bytes is far short of the 1004 that hg LowCmd_ needs in XCDR1. Serialize fails, but it still
// writes the header 00 01 00 00 over the 0xEE fill, with no padding count in the options.
TEST(Decoding, FailedEncodingLeavesOptionsZero) {
  const hg::LowCmd_ v = random_value<hg::LowCmd_>(4);
  std::vector<uint8_t> out(100, 0xEE);
  ASSERT_FALSE(cdr::serialize(v, out.data(), out.size(), X1));
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0x01);
  EXPECT_EQ(out[2], 0x00);
  EXPECT_EQ(out[3], 0x00);
}

// go LowState_ carries its first XCDR2 DHEADER at payload offset 80 with the value 960. The
// decoder must refuse any other value: 0, one either side, the next multiple of 4 (964), and
// 0xFFFFFFFF.
TEST(Decoding, Xcdr2RefusesADheaderThatDisagrees) {
  const go::LowState_ v = random_value<go::LowState_>(8);
  const std::vector<uint8_t> good = encode(v, X2);
  ASSERT_EQ(le32(good, 4 + 80), 960u);
  for (uint32_t bad : {0u, 959u, 961u, 964u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> b = good;
    std::memcpy(&b[4 + 80], &bad, 4);
    go::LowState_ back;
    EXPECT_FALSE(cdr::deserialize(back, b.data(), b.size())) << bad;
  }
}

}  // namespace
}  // namespace cdr_test
