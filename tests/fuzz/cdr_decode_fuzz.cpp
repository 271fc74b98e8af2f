// Feeds arbitrary bytes to the decoders of every topic type. A sample that decodes must
// re-encode, and decode again to the same image: decoding never reads outside the buffer and
// never accepts what it cannot reproduce.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "idl/go2/davazad_go.hpp"
#include "idl/hg/davazad_hg.hpp"

namespace {

namespace cdr = org::eclipse::cyclonedds::core::cdr;

template <typename T>
void decode(const uint8_t* data, size_t size) {
  T first;
  if (!cdr::deserialize(first, data, size)) return;
  const auto ev =
      (data[1] & 0xFE) == 0x06 ? cdr::encoding_version::xcdr_v2 : cdr::encoding_version::xcdr_v1;
  std::vector<uint8_t> again(cdr::serialized_size<T>(ev));
  if (!cdr::serialize(first, again.data(), again.size(), ev)) std::abort();
  T second;
  if (!cdr::deserialize(second, again.data(), again.size())) std::abort();
  if (std::memcmp(static_cast<const void*>(&first), static_cast<const void*>(&second), sizeof(T)) !=
      0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  const std::vector<uint8_t> buf(data, data + size);
  decode<davazad_go::msg::dds_::LowCmd_>(buf.data(), size);
  decode<davazad_go::msg::dds_::LowState_>(buf.data(), size);
  decode<davazad_go::msg::dds_::WirelessController_>(buf.data(), size);
  decode<davazad_go::msg::dds_::SportModeState_>(buf.data(), size);
  decode<davazad_hg::msg::dds_::LowCmd_>(buf.data(), size);
  decode<davazad_hg::msg::dds_::LowState_>(buf.data(), size);
  return 0;
}
