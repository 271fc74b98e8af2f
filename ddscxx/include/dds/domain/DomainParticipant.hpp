#pragma once
// The participant: joins a DDS domain, configured by a text of its own or by the library's
// defaults, and hands out the default QoS of the entities created under it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dds/core/Reference.hpp"
#include "dds/core/TEntityQos.hpp"
#include "dds/core/status/State.hpp"
#include "org/eclipse/cyclonedds/domain/DomainParticipantDelegate.hpp"

namespace dds::domain {

class DomainParticipant
    : public dds::core::Reference<org::eclipse::cyclonedds::domain::DomainParticipantDelegate> {
public:
  DomainParticipant(dds::core::null_type) {}
  // Joins `domain_id`. A non-empty `config` configures the domain, which a process can do once
  // while the domain exists; an empty one uses the library's own configuration.
  explicit DomainParticipant(
      uint32_t domain_id, const qos::DomainParticipantQos& qos = default_participant_qos(),
      std::nullptr_t listener = nullptr,
      const dds::core::status::StatusMask& mask = dds::core::status::StatusMask::none(),
      const std::string& config = std::string())
      : Reference(std::make_shared<DELEGATE_T>(domain_id, qos, config)) {
    (void)listener;
    (void)mask;
  }

  static qos::DomainParticipantQos default_participant_qos() { return qos::DomainParticipantQos(); }
  dds::topic::qos::TopicQos default_topic_qos() const { return dds::topic::qos::TopicQos(); }
  dds::pub::qos::PublisherQos default_publisher_qos() const {
    return dds::pub::qos::PublisherQos();
  }
  dds::sub::qos::SubscriberQos default_subscriber_qos() const {
    return dds::sub::qos::SubscriberQos();
  }
};

}  // namespace dds::domain
