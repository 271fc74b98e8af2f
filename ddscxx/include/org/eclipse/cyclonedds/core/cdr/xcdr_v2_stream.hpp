#pragma once
// XCDR2 for final types: as XCDR1 with alignment capped at 4, and a DHEADER (the byte length of
// what follows) in front of every array whose elements are not primitive.

#include "org/eclipse/cyclonedds/core/cdr/cdr_stream.hpp"

namespace org::eclipse::cyclonedds::core::cdr {

class xcdr_v2_stream : public cdr_stream {
public:
  static constexpr size_t max_alignment = 4;

  explicit xcdr_v2_stream(endianness end = native_endianness()) : cdr_stream(end, max_alignment) {}

  bool start_consecutive(bool /*is_array*/, bool primitive) {
    if (m_depth == max_consecutive_nesting) {
      invalidate();
      return false;
    }
    consecutive_frame& f = m_frames[m_depth++];
    f.delimited = !primitive;
    if (!f.delimited) return position_valid();
    switch (mode()) {
      case stream_mode::write:
        if (!write(*this, uint32_t(0))) return false;
        f.header_at = position() - 4;
        return true;
      case stream_mode::read: {
        uint32_t len = 0;
        if (!read(*this, len)) return false;
        // The length comes from the sender: it must lie inside what was received.
        if (!bytes_available(len)) {
          invalidate();
          return false;
        }
        f.end = position() + len;
        return true;
      }
      case stream_mode::move:
        return move(*this, uint32_t(0));
      default:
        invalidate();
        return false;
    }
  }

  bool finish_consecutive() {
    if (m_depth == 0) {
      invalidate();
      return false;
    }
    const consecutive_frame f = m_frames[--m_depth];
    if (!f.delimited || !position_valid()) return position_valid();
    switch (mode()) {
      case stream_mode::write: {
        uint32_t len = static_cast<uint32_t>(position() - f.header_at - 4);
        if (swap_endianness()) len = __builtin_bswap32(len);
        std::memcpy(m_buffer + f.header_at, &len, 4);
        return true;
      }
      case stream_mode::read:
        // Elements of final types have a fixed length: a DHEADER that disagrees is corrupt.
        if (position() != f.end) {
          invalidate();
          return false;
        }
        return true;
      default:
        return true;
    }
  }
};

}  // namespace org::eclipse::cyclonedds::core::cdr
