#pragma once
// The binding's entries from a message to a serialized sample and back: a 4-byte encapsulation
// header, then the payload in XCDR1 or XCDR2, padded with zeros to a multiple of 4.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "org/eclipse/cyclonedds/core/cdr/basic_cdr_stream.hpp"
#include "org/eclipse/cyclonedds/core/cdr/entity_properties.hpp"
#include "org/eclipse/cyclonedds/core/cdr/xcdr_v2_stream.hpp"

namespace org::eclipse::cyclonedds::core::cdr {

enum class encoding_version { xcdr_v1, xcdr_v2 };

// The calling thread's member-property table of T; defined with the message types.
template <typename T>
std::vector<entity_properties>& get_type_props();

namespace detail {

constexpr size_t header_size = 4;
constexpr unsigned char id_xcdr1_le = 0x01, id_xcdr2_le = 0x07;

template <typename T, typename S>
size_t payload_size() {
  // Every message type has a fixed encoded length: count it once per thread.
  static thread_local size_t cached = 0;
  if (cached == 0) {
    S str;
    str.set_buffer(nullptr, 0);
    str.set_mode(stream_mode::move);
    static const T probe{};
    if (move(str, probe, get_type_props<T>().data()) && str.position_valid())
      cached = str.position();
  }
  return cached;
}

inline size_t round_up4(size_t n) { return (n + 3) & ~size_t(3); }

template <typename T, typename S>
bool serialize_with(const T& sample, unsigned char* buf, size_t n, unsigned char id) {
  std::memset(buf, 0, header_size);
  buf[1] = id;
  S str;
  str.set_buffer(buf + header_size, n - header_size);
  str.set_mode(stream_mode::write);
  if (!write(str, sample, get_type_props<T>().data())) return false;
  const size_t used = header_size + str.position();
  // Usually only the up to 3 bytes that round the sample up to a multiple of 4 follow: stored
  // one by one, without a call.
  switch (n - used) {
    case 3:
      buf[used + 2] = 0;
      [[fallthrough]];
    case 2:
      buf[used + 1] = 0;
      [[fallthrough]];
    case 1:
      buf[used] = 0;
      [[fallthrough]];
    case 0:
      break;
    default:
      std::memset(buf + used, 0, n - used);
  }
  // Options low bits: how many padding bytes follow the payload to reach a multiple of 4.
  buf[3] = static_cast<unsigned char>((4 - used % 4) % 4);
  return true;
}

template <typename T, typename S>
bool deserialize_with(T& sample, const unsigned char* payload, size_t len, endianness end) {
  S str(end);
  str.set_buffer(const_cast<unsigned char*>(payload), len);
  str.set_mode(stream_mode::read);
  return read(str, sample, get_type_props<T>().data());
}

}  // namespace detail

// Header plus payload, rounded up to a multiple of 4; 0 if the type cannot be sized.
template <class T>
size_t serialized_size(encoding_version ev) {
  const size_t payload = ev == encoding_version::xcdr_v1
                             ? detail::payload_size<T, basic_cdr_stream>()
                             : detail::payload_size<T, xcdr_v2_stream>();
  return payload == 0 ? 0 : detail::round_up4(detail::header_size + payload);
}

// Encodes in the host's byte order into buf, whose n bytes must hold serialized_size<T>(ev).
template <class T>
bool serialize(const T& sample, void* buf, size_t n, encoding_version ev) {
  if (buf == nullptr || n < detail::header_size) return false;
  auto* b = static_cast<unsigned char*>(buf);
  const bool little = native_endianness() == endianness::little_endian;
  if (ev == encoding_version::xcdr_v1)
    return detail::serialize_with<T, basic_cdr_stream>(sample, b, n,
                                                       little ? detail::id_xcdr1_le : 0x00);
  return detail::serialize_with<T, xcdr_v2_stream>(sample, b, n,
                                                   little ? detail::id_xcdr2_le : 0x06);
}

// Decodes a received sample into `sample`, which the caller has zero-filled. Accepts plain
// XCDR1 and XCDR2 in either byte order and nothing else; every failure is a false result.
template <class T>
bool deserialize(T& sample, const void* buf, size_t n) {
  if (buf == nullptr || n < detail::header_size) return false;
  const auto* b = static_cast<const unsigned char*>(buf);
  // The identifier is 16 bits: 0x0000/0x0001 plain CDR, 0x0006/0x0007 plain CDR2.
  if (b[0] != 0x00) return false;
  const endianness end = (b[1] & 1) ? endianness::little_endian : endianness::big_endian;
  const unsigned char kind = b[1] & 0xFE;
  const unsigned char* payload = b + detail::header_size;
  const size_t len = n - detail::header_size;
  if (kind == 0x00) return detail::deserialize_with<T, basic_cdr_stream>(sample, payload, len, end);
  if (kind == 0x06) return detail::deserialize_with<T, xcdr_v2_stream>(sample, payload, len, end);
  return false;
}

}  // namespace org::eclipse::cyclonedds::core::cdr
