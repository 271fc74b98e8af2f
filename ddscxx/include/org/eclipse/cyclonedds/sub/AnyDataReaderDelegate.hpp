#pragma once
// The part of a reader that does not depend on its sample type: creation, taking samples and
// routing libddsc's listener calls to the typed delegate.

#include <cstddef>

#include "dds/core/TEntityQos.hpp"
#include "dds/core/status/State.hpp"
#include "dds/core/status/Status.hpp"
#include "dds/sub/LoanedSamples.hpp"
#include "dds/sub/Subscriber.hpp"
#include "dds/topic/Topic.hpp"

namespace org::eclipse::cyclonedds::sub {

class AnyDataReaderDelegate : public core::EntityDelegate {
public:
  AnyDataReaderDelegate(const dds::sub::Subscriber& sub, const dds::topic::TopicDelegate_ref& topic,
                        const dds::sub::qos::DataReaderQos& qos);

protected:
  // Receives taken samples one by one: room for the next, zero-filled sample, given its info.
  class SampleSink {
  public:
    virtual void* next(const dds::sub::SampleInfo& info) = 0;

  protected:
    ~SampleSink() = default;
  };

  void take_all(SampleSink& sink);

  // Routes the statuses of `mask` to the dispatch operations below; an empty mask, or
  // `active` false, detaches and waits for a listener call that is running.
  void attach(bool active, const dds::core::status::StatusMask& mask);
  // Detaches, then deletes the reader; no listener call runs once this returns. The typed
  // delegate calls it first thing in its destructor, while its dispatchers still exist.
  void close() noexcept;

  virtual void dispatch_requested_deadline_missed(
      const dds::core::status::RequestedDeadlineMissedStatus&) = 0;
  virtual void dispatch_requested_incompatible_qos(
      const dds::core::status::RequestedIncompatibleQosStatus&) = 0;
  virtual void dispatch_sample_rejected(const dds::core::status::SampleRejectedStatus&) = 0;
  virtual void dispatch_liveliness_changed(const dds::core::status::LivelinessChangedStatus&) = 0;
  virtual void dispatch_data_available() = 0;
  virtual void dispatch_subscription_matched(
      const dds::core::status::SubscriptionMatchedStatus&) = 0;
  virtual void dispatch_sample_lost(const dds::core::status::SampleLostStatus&) = 0;

private:
  struct Callbacks;
  friend struct Callbacks;

  dds::sub::Subscriber subscriber_;
  dds::topic::TopicDelegate_ref topic_;
};

}  // namespace org::eclipse::cyclonedds::sub
