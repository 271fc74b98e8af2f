#pragma once
// The registration facts of one topic type for the DDS binding's TopicTraits: its DDS type name,
// which is its C++ name, keylessness, and the XTypes blobs NS::xtypes::TYPE<type_info|type_map>.
// Used inside namespace org::eclipse::cyclonedds::topic, once per topic type.

#include <cstddef>
#include <cstdint>

#include "org/eclipse/cyclonedds/topic/TopicTraits.hpp"

#define DAVAZAD_TOPIC_TRAITS(NS, TYPE)                                    \
  template <>                                                             \
  struct TopicTraits<::NS::TYPE> {                                        \
    static constexpr const char* getTypeName() { return #NS "::" #TYPE; } \
    static constexpr bool isKeyless() { return true; }                    \
    static const uint8_t* getTypeInfo(size_t& size) {                     \
      size = sizeof(::NS::xtypes::TYPE##type_info);                       \
      return ::NS::xtypes::TYPE##type_info;                               \
    }                                                                     \
    static const uint8_t* getTypeMap(size_t& size) {                      \
      size = sizeof(::NS::xtypes::TYPE##type_map);                        \
      return ::NS::xtypes::TYPE##type_map;                                \
    }                                                                     \
  };
