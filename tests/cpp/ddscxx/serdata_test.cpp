// Bytes from the network reach our sertype as a size and a list of pieces: only a whole sample
// in a plain encoding becomes data; anything else is refused before a reader sees it.

#include <gtest/gtest.h>

#include <dds/ddsi/ddsi_serdata.h>

#include "ddscxx_test_support.hpp"

using namespace ddscxx_test;
using Msg = go::LowState_;

namespace {

struct Case {
  const char* what;
  size_t keep;          // bytes of the well-formed sample handed over (its size claim stays)
  int claim_delta;      // added to the size the library reports
  unsigned char byte1;  // encapsulation identifier, low byte
  bool accepted;
};

TEST(ReceivedData, OnlyWholePlainSamplesBecomeData) {
  const auto& ts = org::eclipse::cyclonedds::topic::type_support<Msg>();
  ddsi_sertype* st = org::eclipse::cyclonedds::topic::make_sertype(ts);
  std::mt19937 rng(5);
  const Msg sent = random_sample<Msg>(rng);
  std::vector<unsigned char> wire(cdr::serialized_size<Msg>(cdr::encoding_version::xcdr_v1));
  ASSERT_TRUE(cdr::serialize(sent, wire.data(), wire.size(), cdr::encoding_version::xcdr_v1));
  const size_t n = wire.size();

  const Case cases[] = {
      {"whole XCDR1", n, 0, 0x01, true},
      {"parameter-list encoding", n, 0, 0x03, false},
      {"XCDR2 id over XCDR1 bytes", n, 0, 0x07, false},
      {"the last payload bytes missing", n - 5, -5, 0x01, false},
      {"pieces end before the size claimed", n - 8, 0, 0x01, false},
      {"shorter than the header", 3, static_cast<int>(3 - n), 0x01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bytes(wire.begin(), wire.begin() + static_cast<long>(c.keep));
    if (bytes.size() > 1) bytes[1] = c.byte1;
    // Three uneven pieces, as fragments arrive.
    const size_t a = bytes.size() / 3, b = bytes.size() / 2;
    ddsrt_iovec_t iov[3] = {{bytes.data(), static_cast<ddsrt_iov_len_t>(a)},
                            {bytes.data() + a, static_cast<ddsrt_iov_len_t>(b - a)},
                            {bytes.data() + b, static_cast<ddsrt_iov_len_t>(bytes.size() - b)}};
    const size_t claim = static_cast<size_t>(static_cast<long>(n) + c.claim_delta);
    ddsi_serdata* sd = ddsi_serdata_from_ser_iov(st, SDK_DATA, 3, iov, claim);
    ASSERT_EQ(sd != nullptr, c.accepted);
    if (!sd) continue;
    Msg got;
    ASSERT_TRUE(ddsi_serdata_to_sample(sd, &got, nullptr, nullptr));
    EXPECT_TRUE(same_image(got, sent));
    ddsi_serdata_unref(sd);
  }
  ddsi_sertype_unref(st);
}

}  // namespace
