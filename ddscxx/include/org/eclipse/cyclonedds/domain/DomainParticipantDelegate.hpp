#pragma once
// Owner of one libddsc participant and of the configured domain it shares with the other
// participants that asked for the same configuration.

#include <cstdint>
#include <memory>
#include <string>

#include "dds/core/TEntityQos.hpp"
#include "org/eclipse/cyclonedds/core/EntityDelegate.hpp"

namespace org::eclipse::cyclonedds::domain {

class ConfiguredDomain;

class DomainParticipantDelegate : public core::EntityDelegate {
public:
  // A non-empty `config` is the Cyclone XML configuration of the domain.
  DomainParticipantDelegate(uint32_t domain_id, const dds::domain::qos::DomainParticipantQos& qos,
                            const std::string& config);
  ~DomainParticipantDelegate() override;

private:
  std::shared_ptr<ConfiguredDomain> domain_;
};

}  // namespace org::eclipse::cyclonedds::domain
