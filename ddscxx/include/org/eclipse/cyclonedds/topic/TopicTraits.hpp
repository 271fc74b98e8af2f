#pragma once
// Per-type facts that the binding needs to register a message type with the DDS library.
// Each topic type specializes TopicTraits next to its definition (idl/go2, idl/hg).

#include <cstddef>
#include <cstdint>

namespace org::eclipse::cyclonedds::topic {

// A specialization provides:
//   static constexpr const char* getTypeName();      e.g. "davazad_go::msg::dds_::LowCmd_"
//   static constexpr bool isKeyless();               true for every type of this system
//   static const uint8_t* getTypeInfo(size_t& size); serialized XTypes TypeInformation
//   static const uint8_t* getTypeMap(size_t& size);  serialized XTypes TypeMapping
template <typename T>
struct TopicTraits;

}  // namespace org::eclipse::cyclonedds::topic
