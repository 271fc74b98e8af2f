#pragma once
// Entity QoS values over libddsc's dds_qos_t. A policy that was never set reads as the
// standard default for the entity kind and is left to the library when the entity is created.

#include <dds/dds.h>

#include "dds/core/policy/CorePolicy.hpp"

namespace org::eclipse::cyclonedds::core::policy {

#define DDSCXX_POLICY_IO(P)                              \
  void set(dds_qos_t* q, const dds::core::policy::P& p); \
  bool get(const dds_qos_t* q, dds::core::policy::P& p);

DDSCXX_POLICY_IO(TDurability)
DDSCXX_POLICY_IO(THistory)
DDSCXX_POLICY_IO(TOwnership)
DDSCXX_POLICY_IO(TOwnershipStrength)
DDSCXX_POLICY_IO(TReliability)
DDSCXX_POLICY_IO(TDeadline)
DDSCXX_POLICY_IO(TLatencyBudget)
DDSCXX_POLICY_IO(TLifespan)
DDSCXX_POLICY_IO(TTimeBasedFilter)
DDSCXX_POLICY_IO(TDestinationOrder)
DDSCXX_POLICY_IO(TLiveliness)
DDSCXX_POLICY_IO(TResourceLimits)
DDSCXX_POLICY_IO(TDurabilityService)
DDSCXX_POLICY_IO(TTransportPriority)
DDSCXX_POLICY_IO(TEntityFactory)
DDSCXX_POLICY_IO(TWriterDataLifecycle)
DDSCXX_POLICY_IO(TReaderDataLifecycle)
DDSCXX_POLICY_IO(TPresentation)
DDSCXX_POLICY_IO(TPartition)
DDSCXX_POLICY_IO(TUserData)
DDSCXX_POLICY_IO(TTopicData)
DDSCXX_POLICY_IO(TGroupData)
DDSCXX_POLICY_IO(TDataRepresentation)

#undef DDSCXX_POLICY_IO

// The value of a policy that is not set, per entity kind.
template <typename D, typename P>
struct default_policy {
  static P get() { return P(); }
};

}  // namespace org::eclipse::cyclonedds::core::policy

namespace org::eclipse::cyclonedds::domain::qos {
struct DomainParticipantQosDelegate {};
}  // namespace org::eclipse::cyclonedds::domain::qos
namespace org::eclipse::cyclonedds::topic::qos {
struct TopicQosDelegate {};
}  // namespace org::eclipse::cyclonedds::topic::qos
namespace org::eclipse::cyclonedds::pub::qos {
struct PublisherQosDelegate {};
struct DataWriterQosDelegate {};
}  // namespace org::eclipse::cyclonedds::pub::qos
namespace org::eclipse::cyclonedds::sub::qos {
struct SubscriberQosDelegate {};
struct DataReaderQosDelegate {};
}  // namespace org::eclipse::cyclonedds::sub::qos

namespace org::eclipse::cyclonedds::core::policy {
// Writers are reliable unless told otherwise; every other entity defaults to best effort.
template <>
struct default_policy<pub::qos::DataWriterQosDelegate, dds::core::policy::TReliability> {
  static dds::core::policy::TReliability get() {
    return dds::core::policy::TReliability(dds::core::policy::ReliabilityKind::RELIABLE);
  }
};
}  // namespace org::eclipse::cyclonedds::core::policy

namespace dds::core {

template <typename D>
class TEntityQos {
public:
  TEntityQos() : q_(dds_create_qos()) {}
  TEntityQos(const TEntityQos& o) : q_(dds_create_qos()) { dds_copy_qos(q_, o.q_); }
  TEntityQos& operator=(const TEntityQos& o) {
    // Copying starts from an empty QoS without freeing what it held: release that first.
    if (this != &o) {
      dds_reset_qos(q_);
      dds_copy_qos(q_, o.q_);
    }
    return *this;
  }
  ~TEntityQos() { dds_delete_qos(q_); }

  template <typename P>
  P policy() const {
    P p = org::eclipse::cyclonedds::core::policy::default_policy<D, P>::get();
    org::eclipse::cyclonedds::core::policy::get(q_, p);
    return p;
  }

  template <typename P>
  TEntityQos& policy(const P& p) {
    org::eclipse::cyclonedds::core::policy::set(q_, p);
    return *this;
  }

  // The library's form, for entity creation.
  const dds_qos_t* ddsc_qos() const { return q_; }

private:
  dds_qos_t* q_;
};

}  // namespace dds::core

namespace dds::domain::qos {
using DomainParticipantQos =
    dds::core::TEntityQos<org::eclipse::cyclonedds::domain::qos::DomainParticipantQosDelegate>;
}  // namespace dds::domain::qos
namespace dds::topic::qos {
using TopicQos = dds::core::TEntityQos<org::eclipse::cyclonedds::topic::qos::TopicQosDelegate>;
}  // namespace dds::topic::qos
namespace dds::pub::qos {
using PublisherQos =
    dds::core::TEntityQos<org::eclipse::cyclonedds::pub::qos::PublisherQosDelegate>;
using DataWriterQos =
    dds::core::TEntityQos<org::eclipse::cyclonedds::pub::qos::DataWriterQosDelegate>;
}  // namespace dds::pub::qos
namespace dds::sub::qos {
using SubscriberQos =
    dds::core::TEntityQos<org::eclipse::cyclonedds::sub::qos::SubscriberQosDelegate>;
using DataReaderQos =
    dds::core::TEntityQos<org::eclipse::cyclonedds::sub::qos::DataReaderQosDelegate>;
}  // namespace dds::sub::qos
