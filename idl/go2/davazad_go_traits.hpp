#pragma once
// What the DDS binding asks of each davazad_go topic type to register it: type name, keylessness,
// and the XTypes type information announced in discovery.

#include "idl/go2/LowCmd_.hpp"
#include "idl/go2/LowState_.hpp"
#include "idl/go2/SportModeState_.hpp"
#include "idl/go2/WirelessController_.hpp"
#include "idl/go2/davazad_go_typeinfo.hpp"
#include "idl/topic_traits.hpp"

namespace org::eclipse::cyclonedds::topic {

DAVAZAD_TOPIC_TRAITS(davazad_go::msg::dds_, LowCmd_)
DAVAZAD_TOPIC_TRAITS(davazad_go::msg::dds_, LowState_)
DAVAZAD_TOPIC_TRAITS(davazad_go::msg::dds_, WirelessController_)
DAVAZAD_TOPIC_TRAITS(davazad_go::msg::dds_, SportModeState_)

}  // namespace org::eclipse::cyclonedds::topic
