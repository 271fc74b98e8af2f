#pragma once
// The process's DDS model: one participant with one publisher and one subscriber, and the
// QoS objects from which every channel's entities are created.

#include <cstdint>
#include <string>

#include "davazad/common/dds/dds_entity.hpp"
#include "davazad/common/dds/dds_qos.hpp"
#include "davazad/common/log/logger.hpp"

namespace davazad::common {

class DdsFactoryModel {
public:
  DdsFactoryModel();
  ~DdsFactoryModel();

  DdsFactoryModel(const DdsFactoryModel&) = delete;
  DdsFactoryModel& operator=(const DdsFactoryModel&) = delete;

  // Creates the participant of domainId (config: Cyclone DDS configuration text, empty for
  // the library's own), then its publisher and subscriber. Throws DdsException; the
  // entities created before the failing one stay in place.
  void Init(uint32_t domainId, const std::string& config);

  const DdsParticipantPtr& GetParticipant() const { return mParticipant; }
  const DdsPublisherPtr& GetPublisher() const { return mPublisher; }
  const DdsSubscriberPtr& GetSubscriber() const { return mSubscriber; }
  const DdsTopicQos& GetTopicQos() const { return mTopicQos; }
  const DdsWriterQos& GetWriterQos() const { return mWriterQos; }
  const DdsReaderQos& GetReaderQos() const { return mReaderQos; }

private:
  DdsParticipantPtr mParticipant;
  DdsPublisherPtr mPublisher;
  DdsSubscriberPtr mSubscriber;
  DdsParticipantQos mParticipantQos;
  DdsTopicQos mTopicQos;
  DdsPublisherQos mPublisherQos;
  DdsSubscriberQos mSubscriberQos;
  DdsWriterQos mWriterQos;
  DdsReaderQos mReaderQos;
  Logger* mLogger;
};

}  // namespace davazad::common
