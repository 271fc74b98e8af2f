#pragma once
// The publisher: one libddsc publisher that keeps its participant alive, and the default QoS
// of the writers created on it.

#include <cstddef>

#include "dds/core/Reference.hpp"
#include "dds/core/TEntityQos.hpp"
#include "dds/core/status/State.hpp"
#include "dds/domain/DomainParticipant.hpp"

namespace org::eclipse::cyclonedds::pub {

class PublisherDelegate : public core::EntityDelegate {
public:
  PublisherDelegate(const dds::domain::DomainParticipant& dp,
                    const dds::pub::qos::PublisherQos& qos)
      : EntityDelegate(core::check_retcode(
            dds_create_publisher(dp->get_ddsc_entity(), qos.ddsc_qos(), nullptr),
            "create publisher")),
        participant_(dp) {}
  ~PublisherDelegate() override { delete_entity(); }

private:
  dds::domain::DomainParticipant participant_;  // kept alive while its publisher exists
};

}  // namespace org::eclipse::cyclonedds::pub

namespace dds::pub {

class Publisher : public dds::core::Reference<org::eclipse::cyclonedds::pub::PublisherDelegate> {
public:
  Publisher(dds::core::null_type) {}
  explicit Publisher(
      const dds::domain::DomainParticipant& dp, const qos::PublisherQos& qos = qos::PublisherQos(),
      std::nullptr_t listener = nullptr,
      const dds::core::status::StatusMask& mask = dds::core::status::StatusMask::none())
      : Reference(std::make_shared<DELEGATE_T>(dp, qos)) {
    (void)listener;
    (void)mask;
  }

  qos::DataWriterQos default_datawriter_qos() const { return qos::DataWriterQos(); }
};

}  // namespace dds::pub
