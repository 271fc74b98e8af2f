/*
 * Declares the interface through which a reader's delegate reports the reader's statuses, plus a
 * base class whose callbacks all do nothing. Each callback gets a reader handle that does not own
 * the reader, so a copy kept past the call does not keep the reader alive.
 */
#pragma once
// The operations through which the library reports a reader's statuses, in their standard order.

#include "dds/core/status/Status.hpp"

namespace dds::sub {

// Declared ahead rather than included, because DataReader.hpp includes this header.
template <typename T>
class DataReader;

template <typename T>
class DataReaderListener {
public:
  // Virtual, so a listener can be deleted through a pointer to this interface.
  virtual ~DataReaderListener() = default;
  virtual void on_requested_deadline_missed(
      DataReader<T>& reader, const dds::core::status::RequestedDeadlineMissedStatus& status) = 0;
  virtual void on_requested_incompatible_qos(
      DataReader<T>& reader, const dds::core::status::RequestedIncompatibleQosStatus& status) = 0;
  virtual void on_sample_rejected(DataReader<T>& reader,
                                  const dds::core::status::SampleRejectedStatus& status) = 0;
  virtual void on_liveliness_changed(DataReader<T>& reader,
                                     const dds::core::status::LivelinessChangedStatus& status) = 0;
  // Carries no status; the listener fetches the samples itself with reader.take().
  virtual void on_data_available(DataReader<T>& reader) = 0;
  virtual void on_subscription_matched(
      DataReader<T>& reader, const dds::core::status::SubscriptionMatchedStatus& status) = 0;
  virtual void on_sample_lost(DataReader<T>& reader,
                              const dds::core::status::SampleLostStatus& status) = 0;
};

// Inherits virtually, so a class that also derives from DataReaderListener<T> by another virtual
// path holds a single interface subobject. Override only the callbacks you need.
template <typename T>
class NoOpDataReaderListener : public virtual DataReaderListener<T> {
public:
  void on_requested_deadline_missed(
      DataReader<T>&, const dds::core::status::RequestedDeadlineMissedStatus&) override {}
  void on_requested_incompatible_qos(
      DataReader<T>&, const dds::core::status::RequestedIncompatibleQosStatus&) override {}
  void on_sample_rejected(DataReader<T>&, const dds::core::status::SampleRejectedStatus&) override {
  }
  void on_liveliness_changed(DataReader<T>&,
                             const dds::core::status::LivelinessChangedStatus&) override {}
  void on_data_available(DataReader<T>&) override {}
  void on_subscription_matched(DataReader<T>&,
                               const dds::core::status::SubscriptionMatchedStatus&) override {}
  void on_sample_lost(DataReader<T>&, const dds::core::status::SampleLostStatus&) override {}
};

}  // namespace dds::sub
