#pragma once
// QoS objects of the channel layer. Each starts from the binding's default QoS, remembers
// which policies this library set on it, and copies exactly those onto an entity's default
// QoS, so every other policy keeps the default of the DDS library or of the parent entity.

#include <cstdint>
#include <set>
#include <string>

#include <dds/core/TEntityQos.hpp>
#include <dds/core/policy/CorePolicy.hpp>

namespace davazad::common {

// Holds one binding value (a policy or an entity QoS).
template <typename T>
class DdsNative {
public:
  explicit DdsNative(const T& native = T()) : mNative(native) {}
  virtual ~DdsNative() = default;

  const T& GetNative() const { return mNative; }

protected:
  T mNative;
};

class DdsQosPolicyName {
public:
  explicit DdsQosPolicyName(const std::string& name) : mName(name) {}
  virtual ~DdsQosPolicyName() = default;

  const std::string& GetName() const { return mName; }

private:
  std::string mName;
};

// A policy value together with the binding's name for its policy type.
template <typename P>
class DdsQosPolicy : public DdsNative<P>, public DdsQosPolicyName {
public:
  explicit DdsQosPolicy(const P& policy)
      : DdsNative<P>(policy), DdsQosPolicyName(dds::core::policy::policy_name<P>::name()) {}
};

// Kinds follow the DDS standard: 0 VOLATILE, 1 TRANSIENT_LOCAL, 2 TRANSIENT, 3 PERSISTENT.
class DdsQosDurabilityPolicy : public DdsQosPolicy<dds::core::policy::Durability> {
public:
  explicit DdsQosDurabilityPolicy(int32_t kind);
};

// Kinds: 0 KEEP_LAST, 1 KEEP_ALL.
class DdsQosHistoryPolicy : public DdsQosPolicy<dds::core::policy::History> {
public:
  DdsQosHistoryPolicy(int32_t kind, int32_t depth);
};

// Kinds: 0 SHARED, 1 EXCLUSIVE.
class DdsQosOwnershipPolicy : public DdsQosPolicy<dds::core::policy::Ownership> {
public:
  explicit DdsQosOwnershipPolicy(int32_t kind);
};

// An entity QoS Q whose copy considers the policy types Policies, in that order.
template <typename Q, typename... Policies>
class DdsQos : public DdsNative<Q> {
public:
  template <typename W>
  void SetPolicy(const W& policy) {
    this->mNative.policy(policy.GetNative());
    mPolicyNames.insert(policy.GetName());
  }

  bool HasPolicy(const std::string& name) const { return mPolicyNames.count(name) != 0; }

  // Overwrites in target exactly the policies set on this object.
  void CopyToNativeQos(Q& target) const { (CopyPolicy<Policies>(target), ...); }

protected:
  template <typename W>
  void SetPolicyDefault(const W& policy) {
    if (!HasPolicy(policy.GetName())) {
      SetPolicy(policy);
    }
  }

private:
  template <typename P>
  void CopyPolicy(Q& target) const {
    if (HasPolicy(dds::core::policy::policy_name<P>::name())) {
      target.policy(this->mNative.template policy<P>());
    }
  }

  std::set<std::string> mPolicyNames;
};

namespace qos_policy {
using dds::core::policy::Deadline;
using dds::core::policy::DestinationOrder;
using dds::core::policy::Durability;
using dds::core::policy::DurabilityService;
using dds::core::policy::EntityFactory;
using dds::core::policy::GroupData;
using dds::core::policy::History;
using dds::core::policy::LatencyBudget;
using dds::core::policy::Lifespan;
using dds::core::policy::Liveliness;
using dds::core::policy::Ownership;
using dds::core::policy::OwnershipStrength;
using dds::core::policy::Partition;
using dds::core::policy::Presentation;
using dds::core::policy::ReaderDataLifecycle;
using dds::core::policy::Reliability;
using dds::core::policy::ResourceLimits;
using dds::core::policy::TimeBasedFilter;
using dds::core::policy::TopicData;
using dds::core::policy::TransportPriority;
using dds::core::policy::UserData;
using dds::core::policy::WriterDataLifecycle;
}  // namespace qos_policy

class DdsParticipantQos : public DdsQos<dds::domain::qos::DomainParticipantQos,
                                        qos_policy::EntityFactory, qos_policy::UserData> {
public:
  DdsParticipantQos();

private:
  void InitPolicyDefault();
};

class DdsTopicQos
    : public DdsQos<dds::topic::qos::TopicQos, qos_policy::Deadline, qos_policy::DestinationOrder,
                    qos_policy::Durability, qos_policy::DurabilityService, qos_policy::History,
                    qos_policy::LatencyBudget, qos_policy::Lifespan, qos_policy::Liveliness,
                    qos_policy::Ownership, qos_policy::Reliability, qos_policy::ResourceLimits,
                    qos_policy::TopicData, qos_policy::TransportPriority> {
public:
  DdsTopicQos();

private:
  void InitPolicyDefault();
};

class DdsPublisherQos
    : public DdsQos<dds::pub::qos::PublisherQos, qos_policy::EntityFactory, qos_policy::GroupData,
                    qos_policy::Partition, qos_policy::Presentation> {
public:
  DdsPublisherQos();

private:
  void InitPolicyDefault();
};

class DdsSubscriberQos
    : public DdsQos<dds::sub::qos::SubscriberQos, qos_policy::EntityFactory, qos_policy::GroupData,
                    qos_policy::Partition, qos_policy::Presentation> {
public:
  DdsSubscriberQos();

private:
  void InitPolicyDefault();
};

// Durability, then History, are the policies this library sets on writers and readers.
class DdsWriterQos
    : public DdsQos<dds::pub::qos::DataWriterQos, qos_policy::Deadline,
                    qos_policy::DestinationOrder, qos_policy::Durability, qos_policy::History,
                    qos_policy::LatencyBudget, qos_policy::Lifespan, qos_policy::Liveliness,
                    qos_policy::Ownership, qos_policy::OwnershipStrength, qos_policy::Reliability,
                    qos_policy::ResourceLimits, qos_policy::TransportPriority, qos_policy::UserData,
                    qos_policy::WriterDataLifecycle> {
public:
  DdsWriterQos();

private:
  void InitPolicyDefault();
};

class DdsReaderQos
    : public DdsQos<dds::sub::qos::DataReaderQos, qos_policy::Deadline,
                    qos_policy::DestinationOrder, qos_policy::Durability, qos_policy::History,
                    qos_policy::LatencyBudget, qos_policy::Liveliness, qos_policy::Ownership,
                    qos_policy::ReaderDataLifecycle, qos_policy::Reliability,
                    qos_policy::ResourceLimits, qos_policy::TimeBasedFilter, qos_policy::UserData> {
public:
  DdsReaderQos();

private:
  void InitPolicyDefault();
};

}  // namespace davazad::common
