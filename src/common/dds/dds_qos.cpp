#include "davazad/common/dds/dds_qos.hpp"

namespace davazad {
namespace common {

using dds::core::policy::DurabilityKind;
using dds::core::policy::HistoryKind;
using dds::core::policy::OwnershipKind;

DdsQosDurabilityPolicy::DdsQosDurabilityPolicy(int32_t kind)
    : DdsQosPolicy(dds::core::policy::Durability(static_cast<DurabilityKind::Type>(kind))) {}

DdsQosHistoryPolicy::DdsQosHistoryPolicy(int32_t kind, int32_t depth)
    : DdsQosPolicy(dds::core::policy::History(static_cast<HistoryKind::Type>(kind), depth)) {}

DdsQosOwnershipPolicy::DdsQosOwnershipPolicy(int32_t kind)
    : DdsQosPolicy(dds::core::policy::Ownership(static_cast<OwnershipKind::Type>(kind))) {}

DdsTopicQos::DdsTopicQos() { SetPolicyDefault(DdsQosOwnershipPolicy(OwnershipKind::SHARED)); }

DdsWriterQos::DdsWriterQos() {
  SetPolicyDefault(DdsQosDurabilityPolicy(DurabilityKind::VOLATILE));
  SetPolicyDefault(DdsQosHistoryPolicy(HistoryKind::KEEP_LAST, 1));
}

DdsReaderQos::DdsReaderQos() {
  SetPolicyDefault(DdsQosDurabilityPolicy(DurabilityKind::VOLATILE));
  SetPolicyDefault(DdsQosHistoryPolicy(HistoryKind::KEEP_LAST, 1));
}

}  // namespace common
}  // namespace davazad
