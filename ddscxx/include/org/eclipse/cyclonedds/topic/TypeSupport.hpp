#pragma once
// What the library needs of a message type, gathered once per type so that the sertype and
// serdata code that libddsc calls is written once, not per type.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "org/eclipse/cyclonedds/core/cdr/serialization.hpp"
#include "org/eclipse/cyclonedds/topic/TopicTraits.hpp"

struct ddsi_sertype;

namespace org::eclipse::cyclonedds::topic {

struct TypeSupport {
  const char* type_name;
  size_t sample_size;
  // Header plus payload rounded up to 4 for XCDR version 1 or 2; 0 when it cannot be sized.
  size_t (*serialized_size)(int xcdr_version);
  bool (*serialize)(const void* sample, void* buf, size_t n, int xcdr_version);
  // `sample` must be zero-filled; false on a bad header or a short buffer.
  bool (*deserialize)(void* sample, const void* buf, size_t n);
  const uint8_t* (*type_info)(size_t& size);
  const uint8_t* (*type_map)(size_t& size);
};

namespace detail {

inline core::cdr::encoding_version encoding(int xcdr_version) {
  return xcdr_version == 2 ? core::cdr::encoding_version::xcdr_v2
                           : core::cdr::encoding_version::xcdr_v1;
}

template <typename T>
size_t serialized_size(int v) {
  return core::cdr::serialized_size<T>(encoding(v));
}

template <typename T>
bool serialize(const void* sample, void* buf, size_t n, int v) {
  return core::cdr::serialize<T>(*static_cast<const T*>(sample), buf, n, encoding(v));
}

template <typename T>
bool deserialize(void* sample, const void* buf, size_t n) {
  return core::cdr::deserialize<T>(*static_cast<T*>(sample), buf, n);
}

}  // namespace detail

template <typename T>
const TypeSupport& type_support() {
  // Samples are moved through libddsc's buffers as bytes, and a zero image is a valid value.
  static_assert(std::is_trivially_copyable<T>::value && std::is_standard_layout<T>::value,
                "topic types must be plain fixed-size images");
  static_assert(TopicTraits<T>::isKeyless(), "only keyless topic types are supported");
  static const TypeSupport ts = {TopicTraits<T>::getTypeName(), sizeof(T),
                                 &detail::serialized_size<T>,   &detail::serialize<T>,
                                 &detail::deserialize<T>,       &TopicTraits<T>::getTypeInfo,
                                 &TopicTraits<T>::getTypeMap};
  return ts;
}

// A new sertype for the type, holding one reference for whoever registers it (XCDR1 encoding;
// writers derive the XCDR2 form from it); the library's count frees it. Throws when the type
// cannot be sized.
ddsi_sertype* make_sertype(const TypeSupport& ts);

}  // namespace org::eclipse::cyclonedds::topic
