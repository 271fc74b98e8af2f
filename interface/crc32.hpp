#pragma once
// CRC-32 stamp of command and state messages: polynomial 0x04C11DB7, register seeded with
// 0xFFFFFFFF, each 32-bit word of the image fed from bit 31 down to bit 0, no reflection and
// no final XOR (CRC-32/MPEG-2 over the words written most significant byte first).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace davazad::robot {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "message images are little-endian words");

namespace detail {

constexpr uint32_t kCrc32Poly = 0x04C11DB7u;

// The words are read through bytes: a message is not an array of uint32_t, and reading it
// as one would let the compiler reorder the reads around the stores that filled it.
inline uint32_t LoadWord(const unsigned char* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// kCrc32Tables[k][b]: the register after shifting b, placed in the top byte, through
// 8 * (k + 1) bit steps. A word fed into the register therefore advances in four lookups.
using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Crc32Tables MakeCrc32Tables() {
  Crc32Tables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t r = b << 24;
    for (int i = 0; i < 8; ++i) {
      r = (r & 0x80000000u) ? (r << 1) ^ kCrc32Poly : (r << 1);
    }
    t[0][b] = r;
  }
  for (std::size_t k = 1; k < t.size(); ++k) {
    for (uint32_t b = 0; b < 256; ++b) {
      const uint32_t prev = t[k - 1][b];
      t[k][b] = (prev << 8) ^ t[0][prev >> 24];
    }
  }
  return t;
}

inline constexpr Crc32Tables kCrc32Tables = MakeCrc32Tables();

}  // namespace detail

// Reference form, one bit at a time as the stamp is defined. Kept for tests and benchmarks.
inline uint32_t Crc32Reference(const uint32_t* ptr, uint32_t len) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(ptr);
  uint32_t crc = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < len; ++i) {
    const uint32_t data = detail::LoadWord(bytes + 4 * i);
    for (int bit = 31; bit >= 0; --bit) {
      const uint32_t top = crc & 0x80000000u;
      crc <<= 1;
      if (top) crc ^= detail::kCrc32Poly;
      if (data & (1u << bit)) crc ^= detail::kCrc32Poly;
    }
  }
  return crc;
}

// CRC over `len` words starting at `ptr` (the canonical image, padding zero). Table-driven,
// two words per step; equal to Crc32Reference for every input.
inline uint32_t Crc32Core(const uint32_t* ptr, uint32_t len) {
  const auto& t = detail::kCrc32Tables;
  const auto* bytes = reinterpret_cast<const unsigned char*>(ptr);
  uint32_t crc = 0xFFFFFFFFu;
  uint32_t i = 0;
  for (; i + 2 <= len; i += 2) {
    const uint32_t a = crc ^ detail::LoadWord(bytes + 4 * i);
    const uint32_t b = detail::LoadWord(bytes + 4 * i + 4);
    crc = t[7][a >> 24] ^ t[6][(a >> 16) & 0xFF] ^ t[5][(a >> 8) & 0xFF] ^ t[4][a & 0xFF] ^
          t[3][b >> 24] ^ t[2][(b >> 16) & 0xFF] ^ t[1][(b >> 8) & 0xFF] ^ t[0][b & 0xFF];
  }
  if (i < len) {
    const uint32_t a = crc ^ detail::LoadWord(bytes + 4 * i);
    crc = t[3][a >> 24] ^ t[2][(a >> 16) & 0xFF] ^ t[1][(a >> 8) & 0xFF] ^ t[0][a & 0xFF];
  }
  return crc;
}

// The stamp of a command or state message: the CRC of every word before its `crc` member.
template <class MSG>
uint32_t MessageCrc(const MSG& msg) {
  return Crc32Core(reinterpret_cast<const uint32_t*>(&msg), offsetof(MSG, crc) / sizeof(uint32_t));
}

}  // namespace davazad::robot
