#pragma once
// Typed writers over one libddsc writer each. A writer keeps its publisher and topic alive;
// writing throws when the library refuses the sample.

#include <cstddef>

#include "dds/core/Reference.hpp"
#include "dds/core/TEntityQos.hpp"
#include "dds/core/status/State.hpp"
#include "dds/core/status/Status.hpp"
#include "dds/pub/Publisher.hpp"
#include "dds/topic/Topic.hpp"

namespace org::eclipse::cyclonedds::pub {

class DataWriterDelegate : public core::EntityDelegate {
public:
  DataWriterDelegate(const dds::pub::Publisher& pub, const dds::topic::TopicDelegate_ref& topic,
                     const dds::pub::qos::DataWriterQos& qos);
  ~DataWriterDelegate() override { delete_entity(); }

  void write(const void* sample);
  dds::core::status::PublicationMatchedStatus publication_matched_status();

private:
  dds::pub::Publisher publisher_;
  dds::topic::TopicDelegate_ref topic_;
};

}  // namespace org::eclipse::cyclonedds::pub

namespace dds::pub {

template <typename T>
class DataWriter : public dds::core::Reference<org::eclipse::cyclonedds::pub::DataWriterDelegate> {
public:
  DataWriter(dds::core::null_type) {}
  // The writer's data representation (XCDR1 or XCDR2) comes from its QoS.
  DataWriter(const Publisher& pub, const dds::topic::Topic<T>& topic,
             const qos::DataWriterQos& qos = qos::DataWriterQos(),
             std::nullptr_t listener = nullptr,
             const dds::core::status::StatusMask& mask = dds::core::status::StatusMask::none())
      : Reference(std::make_shared<DELEGATE_T>(pub, topic.delegate(), qos)) {
    (void)listener;
    (void)mask;
  }

  // Throws the mapped exception when the library refuses the sample.
  void write(const T& sample) { (*this)->write(&sample); }

  dds::core::status::PublicationMatchedStatus publication_matched_status() {
    return (*this)->publication_matched_status();
  }
};

}  // namespace dds::pub
