#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "dds/core/Reference.hpp"
#include "dds/sub/DataReaderListener.hpp"
#include "dds/sub/LoanedSamples.hpp"
#include "org/eclipse/cyclonedds/sub/AnyDataReaderDelegate.hpp"

namespace org::eclipse::cyclonedds::sub {

template <typename T>
class DataReaderDelegate : public AnyDataReaderDelegate {
public:
  DataReaderDelegate(const dds::sub::Subscriber& sub, const dds::topic::Topic<T>& topic,
                     const dds::sub::qos::DataReaderQos& qos)
      : AnyDataReaderDelegate(sub, topic.delegate(), qos),
        buffer_(std::make_shared<dds::sub::detail::SampleBuffer<T>>()) {}
  // The reader is deleted before anything of this object goes: no listener call follows,
  // and one that is running finishes first.
  ~DataReaderDelegate() override { close(); }

  // Takes every sample that the reader holds into the reader's buffer. A take while the buffer
  // is still lent (an earlier result still held, or a take on another thread) gets a buffer of
  // its own.
  dds::sub::LoanedSamples<T> take();

  // Attaches `listener` for the statuses in `mask` (null detaches). The listener must outlive
  // its attachment; hold the object lock around the call, as with every change of the reader.
  void listener_set(dds::sub::DataReaderListener<T>* listener,
                    const dds::core::status::StatusMask& mask) {
    if (listener) listener_.store(listener);
    attach(listener != nullptr, mask);
    if (!listener) listener_.store(nullptr);
  }

private:
  template <typename F>
  void with_reader(F f);

  void dispatch_requested_deadline_missed(
      const dds::core::status::RequestedDeadlineMissedStatus& s) override {
    with_reader([&](dds::sub::DataReaderListener<T>* l, dds::sub::DataReader<T>& r) {
      l->on_requested_deadline_missed(r, s);
    });
  }
  void dispatch_requested_incompatible_qos(
      const dds::core::status::RequestedIncompatibleQosStatus& s) override {
    with_reader([&](dds::sub::DataReaderListener<T>* l, dds::sub::DataReader<T>& r) {
      l->on_requested_incompatible_qos(r, s);
    });
  }
  void dispatch_sample_rejected(const dds::core::status::SampleRejectedStatus& s) override {
    with_reader([&](dds::sub::DataReaderListener<T>* l, dds::sub::DataReader<T>& r) {
      l->on_sample_rejected(r, s);
    });
  }
  void dispatch_liveliness_changed(const dds::core::status::LivelinessChangedStatus& s) override {
    with_reader([&](dds::sub::DataReaderListener<T>* l, dds::sub::DataReader<T>& r) {
      l->on_liveliness_changed(r, s);
    });
  }
  void dispatch_data_available() override {
    with_reader([&](dds::sub::DataReaderListener<T>* l, dds::sub::DataReader<T>& r) {
      l->on_data_available(r);
    });
  }
  void dispatch_subscription_matched(
      const dds::core::status::SubscriptionMatchedStatus& s) override {
    with_reader([&](dds::sub::DataReaderListener<T>* l, dds::sub::DataReader<T>& r) {
      l->on_subscription_matched(r, s);
    });
  }
  void dispatch_sample_lost(const dds::core::status::SampleLostStatus& s) override {
    with_reader([&](dds::sub::DataReaderListener<T>* l, dds::sub::DataReader<T>& r) {
      l->on_sample_lost(r, s);
    });
  }

  std::atomic<dds::sub::DataReaderListener<T>*> listener_{nullptr};
  const std::shared_ptr<dds::sub::detail::SampleBuffer<T>> buffer_;
};

}  // namespace org::eclipse::cyclonedds::sub

namespace dds::sub {

template <typename T>
class DataReader
    : public dds::core::Reference<org::eclipse::cyclonedds::sub::DataReaderDelegate<T>> {
  using Base = dds::core::Reference<org::eclipse::cyclonedds::sub::DataReaderDelegate<T>>;

public:
  DataReader(dds::core::null_type) {}
  DataReader(const Subscriber& sub, const dds::topic::Topic<T>& topic,
             const qos::DataReaderQos& qos = qos::DataReaderQos(),
             std::nullptr_t listener = nullptr,
             const dds::core::status::StatusMask& mask = dds::core::status::StatusMask::none())
      : Base(std::make_shared<typename Base::DELEGATE_T>(sub, topic, qos)) {
    (void)listener;
    (void)mask;
  }
  // A handle on an existing delegate (listener calls get one that does not own the reader).
  explicit DataReader(std::shared_ptr<typename Base::DELEGATE_T> d) : Base(std::move(d)) {}

  // Takes every sample that the reader holds.
  LoanedSamples<T> take() { return (*this)->take(); }
};

}  // namespace dds::sub

namespace org::eclipse::cyclonedds::sub {

template <typename T>
dds::sub::LoanedSamples<T> DataReaderDelegate<T>::take() {
  using Buffer = dds::sub::detail::SampleBuffer<T>;
  struct Sink : SampleSink {
    explicit Sink(std::vector<dds::sub::Sample<T>>& out) : out(out) {}
    void* next(const dds::sub::SampleInfo& info) override {
      out.emplace_back();
      out.back().info_ = info;
      return &out.back().data_;
    }
    std::vector<dds::sub::Sample<T>>& out;
  };
  std::shared_ptr<Buffer> buffer = buffer_;
  if (buffer->lent.exchange(true, std::memory_order_acquire)) buffer = std::make_shared<Buffer>();
  dds::sub::LoanedSamples<T> samples(buffer);  // gives the buffer back if the take fails
  buffer->samples.clear();                     // keeps its capacity
  Sink sink(buffer->samples);
  take_all(sink);
  return samples;
}

template <typename T>
template <typename F>
void DataReaderDelegate<T>::with_reader(F f) {
  dds::sub::DataReaderListener<T>* l = listener_.load();
  if (!l) return;
  // The handle does not own the reader: the call cannot keep it alive, nor delete it from
  // inside its own listener.
  dds::sub::DataReader<T> reader(
      std::shared_ptr<DataReaderDelegate<T>>(std::shared_ptr<void>(), this));
  f(l, reader);
}

}  // namespace org::eclipse::cyclonedds::sub
