#pragma once
// What the DDS binding asks of each davazad_hg topic type to register it: type name, keylessness,
// and the XTypes type information announced in discovery.

#include <cstddef>
#include <cstdint>

#include "idl/hg/LowCmd_.hpp"
#include "idl/hg/LowState_.hpp"
#include "idl/hg/davazad_hg_typeinfo.hpp"
#include "org/eclipse/cyclonedds/topic/TopicTraits.hpp"

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace topic {

template <>
struct TopicTraits<davazad_hg::msg::dds_::LowCmd_> {
  static constexpr const char* getTypeName() { return "davazad_hg::msg::dds_::LowCmd_"; }
  static constexpr bool isKeyless() { return true; }
  static const uint8_t* getTypeInfo(size_t& size)
  {
    size = sizeof(davazad_hg::msg::dds_::xtypes::LowCmd_type_info);
    return davazad_hg::msg::dds_::xtypes::LowCmd_type_info;
  }
  static const uint8_t* getTypeMap(size_t& size)
  {
    size = sizeof(davazad_hg::msg::dds_::xtypes::LowCmd_type_map);
    return davazad_hg::msg::dds_::xtypes::LowCmd_type_map;
  }
};

template <>
struct TopicTraits<davazad_hg::msg::dds_::LowState_> {
  static constexpr const char* getTypeName() { return "davazad_hg::msg::dds_::LowState_"; }
  static constexpr bool isKeyless() { return true; }
  static const uint8_t* getTypeInfo(size_t& size)
  {
    size = sizeof(davazad_hg::msg::dds_::xtypes::LowState_type_info);
    return davazad_hg::msg::dds_::xtypes::LowState_type_info;
  }
  static const uint8_t* getTypeMap(size_t& size)
  {
    size = sizeof(davazad_hg::msg::dds_::xtypes::LowState_type_map);
    return davazad_hg::msg::dds_::xtypes::LowState_type_map;
  }
};

}  // namespace topic
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
