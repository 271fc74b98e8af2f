#pragma once
// Typed topics: each registers its message type with the library and keeps its participant
// alive; readers and writers share the untyped topic entity.

#include <cstddef>
#include <string>

#include "dds/core/Reference.hpp"
#include "dds/core/TEntityQos.hpp"
#include "dds/core/status/State.hpp"
#include "dds/domain/DomainParticipant.hpp"
#include "org/eclipse/cyclonedds/topic/TypeSupport.hpp"

namespace org::eclipse::cyclonedds::topic {

class TopicDelegate : public core::EntityDelegate {
public:
  TopicDelegate(const dds::domain::DomainParticipant& dp, const std::string& name,
                const TypeSupport& ts, const dds::topic::qos::TopicQos& qos);
  ~TopicDelegate() override { delete_entity(); }

private:
  dds::domain::DomainParticipant participant_;
};

}  // namespace org::eclipse::cyclonedds::topic

namespace dds::topic {

// A topic of type T: registered under T's type name with T's type information, keyless.
template <typename T>
class Topic : public dds::core::Reference<org::eclipse::cyclonedds::topic::TopicDelegate> {
public:
  Topic(dds::core::null_type) {}
  Topic(const dds::domain::DomainParticipant& dp, const std::string& name,
        const qos::TopicQos& qos = qos::TopicQos(), std::nullptr_t listener = nullptr,
        const dds::core::status::StatusMask& mask = dds::core::status::StatusMask::none())
      : Reference(std::make_shared<DELEGATE_T>(
            dp, name, org::eclipse::cyclonedds::topic::type_support<T>(), qos)) {
    (void)listener;
    (void)mask;
  }
};

}  // namespace dds::topic

namespace dds::topic {
// A shared topic entity, whatever its sample type; readers and writers keep theirs alive.
using TopicDelegate_ref = std::shared_ptr<org::eclipse::cyclonedds::topic::TopicDelegate>;
}  // namespace dds::topic
