#pragma once
// The state that both CDR encodings share: buffer, position, byte order, mode, and the
// primitive steps (align, bounds check, copy with optional byte swap).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "org/eclipse/cyclonedds/core/cdr/entity_properties.hpp"

namespace org::eclipse::cyclonedds::core::cdr {

enum class endianness { little_endian, big_endian };

constexpr endianness native_endianness() {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return endianness::big_endian;
#else
  return endianness::little_endian;
#endif
}

enum class stream_mode { unset, read, write, move };

class cdr_stream {
public:
  static constexpr size_t invalid_position = SIZE_MAX;

  cdr_stream(endianness end, size_t max_alignment)
      : m_max_alignment(max_alignment), m_swap(end != native_endianness()) {}

  // Points the stream at a buffer (null for size passes) and rewinds it.
  void set_buffer(void* buffer, size_t size) {
    m_buffer = static_cast<unsigned char*>(buffer);
    m_buffer_size = size;
    reset();
  }

  void reset() {
    m_position = 0;
    m_depth = 0;
  }

  // The mode decides what the generated operations may do with the buffer.
  bool set_mode(stream_mode mode) {
    m_mode = mode;
    reset();
    return true;
  }

  // Both encodings handle final structs only: they need no member headers.
  bool start_struct(const entity_properties& props) {
    return position_valid() && props.e_ext == extensibility::ext_final;
  }
  bool finish_struct(const entity_properties&) { return position_valid(); }

  // Member bounds carry nothing in final types; a failed step already reported false.
  bool start_member(entity_properties* prop) {
    if (prop) prop->is_present = true;
    return true;
  }
  bool finish_member(entity_properties*) { return true; }

  stream_mode mode() const { return m_mode; }

  bool swap_endianness() const { return m_swap; }

  size_t position() const { return m_position; }
  bool position_valid() const { return m_position != invalid_position; }
  void invalidate() { m_position = invalid_position; }

  // Moves to the next multiple of min(newalignment, max alignment), counted from the start of
  // the payload, writing zeros over the skipped bytes when add_zeroes is set. Returns the
  // number of bytes skipped; on an invalid position, or padding that does not fit the buffer,
  // the position becomes invalid.
  size_t align(size_t newalignment, bool add_zeroes) {
    if (!position_valid()) return 0;
    const size_t a = newalignment < m_max_alignment ? newalignment : m_max_alignment;
    if (a <= 1) return 0;
    const size_t skip = (0 - m_position) & (a - 1);  // alignments are powers of two
    if (skip == 0) return 0;
    if (m_mode != stream_mode::move && !bytes_available(skip)) {
      invalidate();
      return 0;
    }
    if (add_zeroes && m_mode == stream_mode::write) std::memset(m_buffer + m_position, 0, skip);
    m_position += skip;
    return skip;
  }

  // Whether n more bytes fit between the position and the end of the buffer.
  bool bytes_available(size_t n) const {
    return position_valid() && m_buffer_size >= m_position && m_buffer_size - m_position >= n;
  }

  // Advances over n bytes that the caller has written or read (or counts them in a size pass).
  void incr_position(size_t n) {
    if (position_valid()) m_position += n;
  }

  // Where a primitive run goes: its first byte, the bytes skipped in front of it, and the
  // position after it.
  struct run {
    unsigned char* at;
    size_t padding;
    size_t end;
  };

  // align() and bytes_available() in one step for a primitive run of len bytes aligned to A
  // (already capped at the encoding's maximum); false (and an invalid position) when it does not
  // fit. An invalid position lies past any buffer, so the size test refuses it too. The caller
  // zeroes the padding, copies the run and only then moves on with advance_to(r.end): the
  // compiler cannot prove that the copy leaves the stream's fields alone, so a position stored
  // before the copy would be read back from memory, one round trip per member.
  template <size_t A>
  [[gnu::always_inline]] bool claim(size_t len, run& r) {
    static_assert(A != 0 && (A & (A - 1)) == 0, "alignments are powers of two");
    const size_t skip = (0 - m_position) & (A - 1);
    if (m_buffer_size < m_position || m_buffer_size - m_position < skip + len) {
      invalidate();
      return false;
    }
    r.at = m_buffer + m_position + skip;
    r.padding = skip;
    r.end = m_position + skip + len;
    return true;
  }
  void advance_to(size_t end) { m_position = end; }

protected:
  unsigned char* m_buffer = nullptr;
  size_t m_buffer_size = 0;
  size_t m_position = 0;
  stream_mode m_mode = stream_mode::unset;
  size_t m_max_alignment;
  bool m_swap;

  // Open runs of consecutive elements (arrays), innermost last.
  static constexpr size_t max_consecutive_nesting = 16;
  struct consecutive_frame {
    bool delimited;
    size_t header_at;  // write: where the length header goes
    size_t end;        // read: where the length header says the run ends
  };
  consecutive_frame m_frames[max_consecutive_nesting];
  size_t m_depth = 0;
};

// Copies n elements of `size` bytes, reversing the bytes of each. Works on raw bytes so that
// no swapped float ever passes through a floating-point register.
inline void copy_swapped(void* dst, const void* src, size_t n, size_t size) {
  auto* d = static_cast<unsigned char*>(dst);
  auto* s = static_cast<const unsigned char*>(src);
  for (size_t i = 0; i < n; ++i, d += size, s += size) {
    if (size == 2) {
      uint16_t u;
      std::memcpy(&u, s, 2);
      u = __builtin_bswap16(u);
      std::memcpy(d, &u, 2);
    } else if (size == 4) {
      uint32_t u;
      std::memcpy(&u, s, 4);
      u = __builtin_bswap32(u);
      std::memcpy(d, &u, 4);
    } else if (size == 8) {
      uint64_t u;
      std::memcpy(&u, s, 8);
      u = __builtin_bswap64(u);
      std::memcpy(d, &u, 8);
    } else {
      std::memcpy(d, s, size);
    }
  }
}

template <typename T>
using if_primitive = std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, bool>;

// Where a primitive of type T aligns in stream S: its size, capped at the encoding's maximum.
template <typename S, typename T>
constexpr size_t alignment_of = sizeof(T) < S::max_alignment ? sizeof(T) : S::max_alignment;

// Primitive steps over a run of n consecutive elements starting at `first`; both encodings
// share them. Each aligns once and checks the remaining length once.

template <typename S, typename T, if_primitive<T> = true>
[[gnu::always_inline]] inline bool write(S& str, const T& first, size_t n = 1) {
  typedef T unaligned_t __attribute__((aligned(1)));
  typename S::run r;
  if (!str.template claim<alignment_of<S, T>>(n * sizeof(T), r)) return false;
  unsigned char* dst = r.at;
  // Padding is shorter than one element, and a run of at least one element follows it: one
  // element-sized store of zeros covers it, and the elements then overwrite the rest.
  if (r.padding != 0 && n != 0) *reinterpret_cast<unaligned_t*>(dst - r.padding) = T(0);
  if (n == 1 && (sizeof(T) == 1 || !str.swap_endianness())) {
    *reinterpret_cast<unaligned_t*>(dst) = first;
  } else if (sizeof(T) == 1 || !str.swap_endianness()) {
    std::memcpy(dst, &first, n * sizeof(T));
  } else {
    copy_swapped(dst, &first, n, sizeof(T));
  }
  str.advance_to(r.end);
  return true;
}

template <typename S, typename T, if_primitive<T> = true>
[[gnu::always_inline]] inline bool read(S& str, T& first, size_t n = 1) {
  typename S::run r;
  if (!str.template claim<alignment_of<S, T>>(n * sizeof(T), r)) return false;
  if (sizeof(T) == 1 || !str.swap_endianness())
    std::memcpy(&first, r.at, n * sizeof(T));
  else
    copy_swapped(&first, r.at, n, sizeof(T));
  str.advance_to(r.end);
  return true;
}

template <typename S, typename T, if_primitive<T> = true>
bool move(S& str, const T&, size_t n = 1) {
  if (!str.position_valid()) return true;
  str.align(sizeof(T), false);
  str.incr_position(n * sizeof(T));
  return true;
}

}  // namespace org::eclipse::cyclonedds::core::cdr
