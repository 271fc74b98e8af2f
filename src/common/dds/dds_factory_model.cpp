// Set-up of the process's DDS model: participant, publisher and subscriber, in that order.

#include "davazad/common/dds/dds_factory_model.hpp"

namespace davazad::common {

DdsFactoryModel::DdsFactoryModel() : mLogger(GetLogger("/davazad/dds/dds_factory_model")) {}

// Members go in reverse order: the QoS objects, then the references to subscriber, publisher
// and participant; the binding deletes each entity when its last reference (a channel's,
// perhaps) goes.
DdsFactoryModel::~DdsFactoryModel() = default;

void DdsFactoryModel::Init(uint32_t domainId, const std::string& config) {
  mParticipant = std::make_shared<DdsParticipant>(domainId, mParticipantQos, config);
  mPublisher = std::make_shared<DdsPublisher>(mParticipant, mPublisherQos);
  mSubscriber = std::make_shared<DdsSubscriber>(mParticipant, mSubscriberQos);
  if (mLogger != nullptr) {
    mLogger->Log(LOG_INFO, "Dds model inited default. domainId:", domainId);
  }
}

}  // namespace davazad::common
