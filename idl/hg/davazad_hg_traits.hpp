#pragma once
// What the DDS binding asks of each davazad_hg topic type to register it: type name, keylessness,
// and the XTypes type information announced in discovery.

#include "idl/hg/LowCmd_.hpp"
#include "idl/hg/LowState_.hpp"
#include "idl/hg/davazad_hg_typeinfo.hpp"
#include "idl/topic_traits.hpp"

namespace org::eclipse::cyclonedds::topic {

DAVAZAD_TOPIC_TRAITS(davazad_hg::msg::dds_, LowCmd_)
DAVAZAD_TOPIC_TRAITS(davazad_hg::msg::dds_, LowState_)

}  // namespace org::eclipse::cyclonedds::topic
