// The QoS policies this library sets and each entity kind's defaults: shared ownership for
// topics, volatile durability and keep-last-1 history for writers and readers.

#include "davazad/common/dds/dds_qos.hpp"

namespace davazad::common {

using dds::core::policy::DurabilityKind;
using dds::core::policy::HistoryKind;
using dds::core::policy::OwnershipKind;

DdsQosDurabilityPolicy::DdsQosDurabilityPolicy(int32_t kind)
    : DdsQosPolicy(dds::core::policy::Durability(static_cast<DurabilityKind::Type>(kind))) {}

DdsQosHistoryPolicy::DdsQosHistoryPolicy(int32_t kind, int32_t depth)
    : DdsQosPolicy(dds::core::policy::History(static_cast<HistoryKind::Type>(kind), depth)) {}

DdsQosOwnershipPolicy::DdsQosOwnershipPolicy(int32_t kind)
    : DdsQosPolicy(dds::core::policy::Ownership(static_cast<OwnershipKind::Type>(kind))) {}

// Each constructor sets its class's defaults, the only policies this library ever sets.
DdsParticipantQos::DdsParticipantQos() { InitPolicyDefault(); }

DdsTopicQos::DdsTopicQos() { InitPolicyDefault(); }

DdsPublisherQos::DdsPublisherQos() { InitPolicyDefault(); }

DdsSubscriberQos::DdsSubscriberQos() { InitPolicyDefault(); }

DdsWriterQos::DdsWriterQos() { InitPolicyDefault(); }

DdsReaderQos::DdsReaderQos() { InitPolicyDefault(); }

// Participants, publishers and subscribers keep every default of the DDS library.
void DdsParticipantQos::InitPolicyDefault() {}

void DdsPublisherQos::InitPolicyDefault() {}

void DdsSubscriberQos::InitPolicyDefault() {}

void DdsTopicQos::InitPolicyDefault() {
  SetPolicyDefault(DdsQosOwnershipPolicy(OwnershipKind::SHARED));
}

void DdsWriterQos::InitPolicyDefault() {
  SetPolicyDefault(DdsQosDurabilityPolicy(DurabilityKind::VOLATILE));
  SetPolicyDefault(DdsQosHistoryPolicy(HistoryKind::KEEP_LAST, 1));
}

void DdsReaderQos::InitPolicyDefault() {
  SetPolicyDefault(DdsQosDurabilityPolicy(DurabilityKind::VOLATILE));
  SetPolicyDefault(DdsQosHistoryPolicy(HistoryKind::KEEP_LAST, 1));
}

}  // namespace davazad::common
