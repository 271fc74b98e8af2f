#pragma once
// A DDS topic of one message type on the process's participant.

#include <memory>
#include <string>

#include <dds/topic/Topic.hpp>

#include "davazad/common/dds/dds_entity.hpp"
#include "davazad/common/dds/dds_error.hpp"
#include "davazad/common/dds/dds_qos.hpp"

namespace davazad::common {

template <typename MSG>
class DdsTopic : public DdsLogger {
public:
  // The participant's default topic QoS overlaid with the policies set in qos.
  // Throws DdsException.
  DdsTopic(const DdsParticipantPtr& participant, const std::string& name, const DdsTopicQos& qos)
      : mNative(dds::core::null) {
    TranslateDdsError(mLogger, DAVAZAD_DDS_THROW_SITE, [&] {
      dds::topic::qos::TopicQos nativeQos = participant->GetNative().default_topic_qos();
      qos.CopyToNativeQos(nativeQos);
      mNative = dds::topic::Topic<MSG>(participant->GetNative(), name, nativeQos, nullptr,
                                       dds::core::status::StatusMask(0));
    });
  }

  ~DdsTopic() override { mNative = dds::core::null; }

  DdsTopic(const DdsTopic&) = delete;
  DdsTopic& operator=(const DdsTopic&) = delete;

  const dds::topic::Topic<MSG>& GetNative() const { return mNative; }

private:
  dds::topic::Topic<MSG> mNative;
};

template <typename MSG>
using DdsTopicPtr = std::shared_ptr<DdsTopic<MSG>>;

}  // namespace davazad::common
