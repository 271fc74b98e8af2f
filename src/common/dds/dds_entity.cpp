// Creation of the participant, publisher and subscriber wrappers, with the binding's failures
// turned into DdsException.

#include "davazad/common/dds/dds_entity.hpp"

#include "davazad/common/dds/dds_error.hpp"

namespace davazad::common {

DdsLogger::DdsLogger() : mLogger(GetLogger("/davazad/dds/dds_entity_wrapper")) {}

// The native entity starts null and is assigned only at the end of the lambda, so a failure leaves
// it null; the QoS starts from the binding's default participant QoS with the caller's policies
// written over it, and the lambda runs inside TranslateDdsError with this constructor's logger and
// throw site.
DdsParticipant::DdsParticipant(uint32_t domainId, const DdsParticipantQos& qos,
                               const std::string& config)
    : mNative(dds::core::null) {
  TranslateDdsError(mLogger, DAVAZAD_DDS_THROW_SITE, [&] {
    dds::domain::qos::DomainParticipantQos nativeQos =
        dds::domain::DomainParticipant::default_participant_qos();
    qos.CopyToNativeQos(nativeQos);
    mNative = dds::domain::DomainParticipant(domainId, nativeQos, nullptr,
                                             dds::core::status::StatusMask::none(), config);
  });
}

// Assigning null drops only this wrapper's reference to the participant.
DdsParticipant::~DdsParticipant() { mNative = dds::core::null; }

// The publisher starts from the participant's own default publisher QoS, so participant must be
// non-null.
DdsPublisher::DdsPublisher(const DdsParticipantPtr& participant, const DdsPublisherQos& qos)
    : mNative(dds::core::null) {
  TranslateDdsError(mLogger, DAVAZAD_DDS_THROW_SITE, [&] {
    dds::pub::qos::PublisherQos nativeQos = participant->GetNative().default_publisher_qos();
    qos.CopyToNativeQos(nativeQos);
    mNative = dds::pub::Publisher(participant->GetNative(), nativeQos, nullptr,
                                  dds::core::status::StatusMask::none());
  });
}

DdsPublisher::~DdsPublisher() { mNative = dds::core::null; }

// As for the publisher, with the participant's subscriber defaults.
DdsSubscriber::DdsSubscriber(const DdsParticipantPtr& participant, const DdsSubscriberQos& qos)
    : mNative(dds::core::null) {
  TranslateDdsError(mLogger, DAVAZAD_DDS_THROW_SITE, [&] {
    dds::sub::qos::SubscriberQos nativeQos = participant->GetNative().default_subscriber_qos();
    qos.CopyToNativeQos(nativeQos);
    mNative = dds::sub::Subscriber(participant->GetNative(), nativeQos, nullptr,
                                   dds::core::status::StatusMask::none());
  });
}

DdsSubscriber::~DdsSubscriber() { mNative = dds::core::null; }

}  // namespace davazad::common
