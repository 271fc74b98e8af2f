// Our encodings against libddsc's own C serializer driven by idlc's descriptors for the same
// IDL, in both encodings and both directions, for every message type.

#include <dds/ddsi/ddsi_cdrstream.h>

#include "cdr_support.hpp"

namespace cdr_test {
namespace {

// The encoding version number that libddsc's stream functions take.
constexpr uint32_t xcdr_version(encoding_version ev) {
  return ev == encoding_version::xcdr_v1 ? 1 : 2;
}
constexpr encoding_version both_encodings[] = {encoding_version::xcdr_v1,
                                               encoding_version::xcdr_v2};

// libddsc's payload for the same value, written in the requested byte order.
template <typename T>
std::vector<uint8_t> c_payload(const T& v, encoding_version ev, bool big_endian) {
  using C = typename oracle<T>::c_type;
  // The memcpy below, and the memcmp in LibddscDecodesOurBytes, rely on identical layouts; this
  // checks the size part at compile time.
  static_assert(sizeof(C) == sizeof(T), "idlc's C layout is our image");
  C c;
  std::memcpy(static_cast<void*>(&c), static_cast<const void*>(&v), sizeof c);
  dds_ostream_t os;
  // Starts from an empty buffer that the write calls grow.
  dds_ostream_init(&os, 0, xcdr_version(ev));
  const char* data = reinterpret_cast<const char*>(&c);
  if (big_endian)
    dds_stream_writeBE(reinterpret_cast<dds_ostreamBE_t*>(&os), data, oracle<T>::desc().m_ops);
  else
    dds_stream_writeLE(reinterpret_cast<dds_ostreamLE_t*>(&os), data, oracle<T>::desc().m_ops);
  // Copies the written bytes before fini frees the buffer. The result is the bare payload, with no
  // encapsulation header.
  std::vector<uint8_t> out(os.m_buffer, os.m_buffer + os.m_index);
  dds_ostream_fini(&os);
  return out;
}

template <typename T>
class CSerializer : public ::testing::Test {};
TYPED_TEST_SUITE(CSerializer, AllMessageTypes, TypeNames);

TYPED_TEST(CSerializer, EncodesTheSameBytesAsLibddsc) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const TypeParam v = random_value<TypeParam>(seed);
    for (encoding_version ev : both_encodings) {
      const std::vector<uint8_t> ours = encode(v, ev);
      const std::vector<uint8_t> theirs = c_payload(v, ev, false);
      // Ours is a 4-byte header plus the payload padded to a multiple of 4: a 10-byte payload from
      // libddsc gives (4 + 10 + 3) / 4 * 4 = 16.
      ASSERT_EQ(ours.size(), (4 + theirs.size() + 3) / 4 * 4);
      EXPECT_TRUE(std::equal(theirs.begin(), theirs.end(), ours.begin() + 4))
          << "encoding " << xcdr_version(ev) << " seed " << seed;
    }
  }
}

TYPED_TEST(CSerializer, DecodesLibddscBytesOfEitherByteOrder) {
  const TypeParam v = random_value<TypeParam>(7);
  for (encoding_version ev : both_encodings) {
    for (bool big_endian : {false, true}) {
      // A hand-built 4-byte header: the second byte is 0x00 for XCDR1 or 0x06 for XCDR2, with the
      // low bit set for little-endian, so XCDR2 little-endian gives 0x07.
      std::vector<uint8_t> sample = {
          0x00, uint8_t((ev == encoding_version::xcdr_v1 ? 0x00 : 0x06) | (big_endian ? 0 : 1)), 0,
          0};
      const std::vector<uint8_t> payload = c_payload(v, ev, big_endian);
      sample.insert(sample.end(), payload.begin(), payload.end());
      TypeParam back;
      ASSERT_TRUE(cdr::deserialize(back, sample.data(), sample.size()))
          << "encoding " << xcdr_version(ev) << (big_endian ? " big" : " little") << "-endian";
      EXPECT_TRUE(same_image(back, v));
    }
  }
}

TYPED_TEST(CSerializer, LibddscDecodesOurBytes) {
  using C = typename oracle<TypeParam>::c_type;
  const TypeParam v = random_value<TypeParam>(11);
  for (encoding_version ev : both_encodings) {
    const std::vector<uint8_t> ours = encode(v, ev);
    dds_istream_t is;
    // Skips our 4-byte header, because the istream is given only the payload.
    dds_istream_init(&is, uint32_t(ours.size() - 4), ours.data() + 4, xcdr_version(ev));
    C c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    dds_stream_read(&is, reinterpret_cast<char*>(&c), oracle<TypeParam>::desc().m_ops);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(&c), static_cast<const void*>(&v), sizeof c), 0);
  }
}

// Uses only our own encoder and decoder, over ten seeds and both encodings.
TYPED_TEST(CSerializer, RoundTripsRandomValues) {
  for (uint32_t seed = 100; seed < 110; ++seed) {
    const TypeParam v = random_value<TypeParam>(seed);
    for (encoding_version ev : both_encodings) {
      const std::vector<uint8_t> bytes = encode(v, ev);
      TypeParam back;
      ASSERT_TRUE(cdr::deserialize(back, bytes.data(), bytes.size()));
      EXPECT_TRUE(same_image(back, v)) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace cdr_test
