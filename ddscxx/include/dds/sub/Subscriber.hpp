/*
 * Wraps one libddsc subscriber. The public handle shares a delegate that creates the entity under
 * the participant and keeps that participant alive. The listener and mask arguments are accepted
 * and ignored.
 */
#pragma once

#include <cstddef>

#include "dds/core/Reference.hpp"
#include "dds/core/TEntityQos.hpp"
#include "dds/core/status/State.hpp"
#include "dds/domain/DomainParticipant.hpp"

namespace org::eclipse::cyclonedds::sub {

class SubscriberDelegate : public core::EntityDelegate {
public:
  SubscriberDelegate(const dds::domain::DomainParticipant& dp,
                     const dds::sub::qos::SubscriberQos& qos)
      : EntityDelegate(core::check_retcode(
            dds_create_subscriber(dp->get_ddsc_entity(), qos.ddsc_qos(), nullptr),
            "create subscriber")),
        participant_(dp) {}
  // Runs before participant_ is released: dropping the participant's last reference deletes its
  // children too, so handle_ would no longer name this subscriber.
  ~SubscriberDelegate() override { delete_entity(); }

private:
  dds::domain::DomainParticipant participant_;  // kept alive while its subscriber exists
};

}  // namespace org::eclipse::cyclonedds::sub

namespace dds::sub {

class Subscriber : public dds::core::Reference<org::eclipse::cyclonedds::sub::SubscriberDelegate> {
public:
  Subscriber(dds::core::null_type) {}
  explicit Subscriber(
      const dds::domain::DomainParticipant& dp,
      const qos::SubscriberQos& qos = qos::SubscriberQos(), std::nullptr_t listener = nullptr,
      const dds::core::status::StatusMask& mask = dds::core::status::StatusMask::none())
      : Reference(std::make_shared<DELEGATE_T>(dp, qos)) {
    (void)listener;
    (void)mask;
  }

  // A fresh default-constructed QoS on every call.
  qos::DataReaderQos default_datareader_qos() const { return qos::DataReaderQos(); }
};

}  // namespace dds::sub
