#pragma once
// What the DDS binding asks of each davazad_go topic type to register it: type name, keylessness,
// and the XTypes type information announced in discovery.

#include <cstddef>
#include <cstdint>

#include "idl/go2/LowCmd_.hpp"
#include "idl/go2/LowState_.hpp"
#include "idl/go2/WirelessController_.hpp"
#include "idl/go2/SportModeState_.hpp"
#include "idl/go2/davazad_go_typeinfo.hpp"
#include "org/eclipse/cyclonedds/topic/TopicTraits.hpp"

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace topic {

template <>
struct TopicTraits<davazad_go::msg::dds_::LowCmd_> {
  static constexpr const char* getTypeName() { return "davazad_go::msg::dds_::LowCmd_"; }
  static constexpr bool isKeyless() { return true; }
  static const uint8_t* getTypeInfo(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::LowCmd_type_info);
    return davazad_go::msg::dds_::xtypes::LowCmd_type_info;
  }
  static const uint8_t* getTypeMap(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::LowCmd_type_map);
    return davazad_go::msg::dds_::xtypes::LowCmd_type_map;
  }
};

template <>
struct TopicTraits<davazad_go::msg::dds_::LowState_> {
  static constexpr const char* getTypeName() { return "davazad_go::msg::dds_::LowState_"; }
  static constexpr bool isKeyless() { return true; }
  static const uint8_t* getTypeInfo(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::LowState_type_info);
    return davazad_go::msg::dds_::xtypes::LowState_type_info;
  }
  static const uint8_t* getTypeMap(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::LowState_type_map);
    return davazad_go::msg::dds_::xtypes::LowState_type_map;
  }
};

template <>
struct TopicTraits<davazad_go::msg::dds_::WirelessController_> {
  static constexpr const char* getTypeName() { return "davazad_go::msg::dds_::WirelessController_"; }
  static constexpr bool isKeyless() { return true; }
  static const uint8_t* getTypeInfo(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::WirelessController_type_info);
    return davazad_go::msg::dds_::xtypes::WirelessController_type_info;
  }
  static const uint8_t* getTypeMap(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::WirelessController_type_map);
    return davazad_go::msg::dds_::xtypes::WirelessController_type_map;
  }
};

template <>
struct TopicTraits<davazad_go::msg::dds_::SportModeState_> {
  static constexpr const char* getTypeName() { return "davazad_go::msg::dds_::SportModeState_"; }
  static constexpr bool isKeyless() { return true; }
  static const uint8_t* getTypeInfo(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::SportModeState_type_info);
    return davazad_go::msg::dds_::xtypes::SportModeState_type_info;
  }
  static const uint8_t* getTypeMap(size_t& size)
  {
    size = sizeof(davazad_go::msg::dds_::xtypes::SportModeState_type_map);
    return davazad_go::msg::dds_::xtypes::SportModeState_type_map;
  }
};

}  // namespace topic
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
