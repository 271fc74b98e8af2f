// The stream layer on its own: where each encoding aligns a primitive, and byte order.

#include "cdr_support.hpp"

namespace cdr_test {
namespace {

using cdr::endianness;
using cdr::stream_mode;

// Writes an octet then one primitive and returns the primitive's offset and bytes.
template <typename S, typename T>
std::vector<uint8_t> octet_then(T value, endianness end) {
  std::vector<uint8_t> buf(16, 0xEE);
  S s(end);
  s.set_buffer(buf.data(), buf.size());
  s.set_mode(stream_mode::write);
  EXPECT_TRUE(write(s, uint8_t(0xAA)));
  EXPECT_TRUE(write(s, value));
  buf.resize(s.position());
  return buf;
}

TEST(Stream, AlignmentIsCappedPerEncodingAndPaddingIsZero) {
  const auto le = endianness::little_endian, be = endianness::big_endian;
  using V1 = cdr::basic_cdr_stream;
  using V2 = cdr::xcdr_v2_stream;
  struct Case {
    const char* what;
    std::vector<uint8_t> got, expected;
  };
  const Case cases[] = {
      {"u16 x1", octet_then<V1>(uint16_t(0x0102), le), {0xAA, 0, 0x02, 0x01}},
      {"u32 x2 big-endian", octet_then<V2>(uint32_t(0x01020304), be), {0xAA, 0, 0, 0, 1, 2, 3, 4}},
      {"u64 x1 aligns to 8",
       octet_then<V1>(uint64_t(0x0102030405060708), le),
       {0xAA, 0, 0, 0, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"u64 x2 aligns to 4",
       octet_then<V2>(uint64_t(0x0102030405060708), be),
       {0xAA, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"float x1 big-endian", octet_then<V1>(1.0f, be), {0xAA, 0, 0, 0, 0x3F, 0x80, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Stream, ReadingPastTheEndFailsAndStaysFailed) {
  const uint8_t bytes[6] = {1, 0, 0, 0, 2, 0};
  cdr::basic_cdr_stream s;
  s.set_buffer(const_cast<uint8_t*>(bytes), sizeof bytes);
  s.set_mode(stream_mode::read);
  uint32_t a = 0, b = 0;
  uint16_t c = 0;
  EXPECT_TRUE(read(s, a));
  EXPECT_EQ(a, 1u);
  EXPECT_FALSE(read(s, b));  // two bytes left
  EXPECT_FALSE(s.position_valid());
  EXPECT_FALSE(read(s, c));  // would fit, but the stream has already failed
  EXPECT_TRUE(move(s, c));   // a size pass over a failed stream does nothing
  EXPECT_FALSE(s.position_valid());
}

}  // namespace
}  // namespace cdr_test
