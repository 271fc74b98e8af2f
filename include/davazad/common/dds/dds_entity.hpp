#pragma once
// Wrappers of the process-level DDS entities: participant, publisher and subscriber.
// A wrapper constructor either yields a live entity or throws DdsException.

#include <cstdint>
#include <memory>
#include <string>

#include <dds/domain/DomainParticipant.hpp>
#include <dds/pub/Publisher.hpp>
#include <dds/sub/Subscriber.hpp>

#include "davazad/common/dds/dds_qos.hpp"
#include "davazad/common/log/logger.hpp"

namespace davazad::common {

// Base of every DDS wrapper: the logger through which DDS failures are reported
// ("/davazad/dds/dds_entity_wrapper"), null when logging is not configured.
class DdsLogger {
public:
  DdsLogger();
  virtual ~DdsLogger() = default;

protected:
  Logger* mLogger;
};

class DdsParticipant : public DdsLogger {
public:
  // An empty config means the DDS library's own configuration.
  DdsParticipant(uint32_t domainId, const DdsParticipantQos& qos, const std::string& config);
  ~DdsParticipant() override;

  DdsParticipant(const DdsParticipant&) = delete;
  DdsParticipant& operator=(const DdsParticipant&) = delete;

  const dds::domain::DomainParticipant& GetNative() const { return mNative; }

private:
  dds::domain::DomainParticipant mNative;
};

using DdsParticipantPtr = std::shared_ptr<DdsParticipant>;

class DdsPublisher : public DdsLogger {
public:
  DdsPublisher(const DdsParticipantPtr& participant, const DdsPublisherQos& qos);
  ~DdsPublisher() override;

  DdsPublisher(const DdsPublisher&) = delete;
  DdsPublisher& operator=(const DdsPublisher&) = delete;

  const dds::pub::Publisher& GetNative() const { return mNative; }

private:
  dds::pub::Publisher mNative;
};

using DdsPublisherPtr = std::shared_ptr<DdsPublisher>;

class DdsSubscriber : public DdsLogger {
public:
  DdsSubscriber(const DdsParticipantPtr& participant, const DdsSubscriberQos& qos);
  ~DdsSubscriber() override;

  DdsSubscriber(const DdsSubscriber&) = delete;
  DdsSubscriber& operator=(const DdsSubscriber&) = delete;

  const dds::sub::Subscriber& GetNative() const { return mNative; }

private:
  dds::sub::Subscriber mNative;
};

using DdsSubscriberPtr = std::shared_ptr<DdsSubscriber>;

}  // namespace davazad::common
