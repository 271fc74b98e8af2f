// Participants, and the domains that a configuration text creates for them. libddsc lets a
// process create a domain once while it exists, so configured domains are shared by the
// participants that ask for the same text and deleted with the last of them.

#include <map>
#include <mutex>

#include "dds/core/Exception.hpp"
#include "org/eclipse/cyclonedds/domain/DomainParticipantDelegate.hpp"

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace domain {

class ConfiguredDomain {
public:
  ConfiguredDomain(uint32_t id, dds_entity_t handle, std::string config)
      : id(id), handle(handle), config(std::move(config)) {}
  const uint32_t id;
  const dds_entity_t handle;
  const std::string config;
};

namespace {

// Recursive: the last reference may be dropped while the registry is locked.
std::recursive_mutex& registry_mutex()
{
  static auto* m = new std::recursive_mutex();
  return *m;
}

std::map<uint32_t, std::weak_ptr<ConfiguredDomain>>& registry()
{
  static auto* r = new std::map<uint32_t, std::weak_ptr<ConfiguredDomain>>();
  return *r;
}

void release(ConfiguredDomain* d)
{
  std::lock_guard<std::recursive_mutex> lock(registry_mutex());
  dds_delete(d->handle);
  auto it = registry().find(d->id);
  if (it != registry().end() && it->second.expired()) registry().erase(it);
  delete d;
}

std::shared_ptr<ConfiguredDomain> acquire(uint32_t id, const std::string& config)
{
  std::lock_guard<std::recursive_mutex> lock(registry_mutex());
  std::shared_ptr<ConfiguredDomain> existing = registry()[id].lock();
  if (config.empty() || (existing && existing->config == config)) return existing;
  if (existing)
    throw dds::core::PreconditionNotMetError("domain " + std::to_string(id) +
                                             " already runs with another configuration");
  // A failure leaves nothing behind, so a later attempt starts afresh.
  const dds_entity_t handle = core::check_retcode(dds_create_domain(id, config.c_str()), "create domain");
  std::shared_ptr<ConfiguredDomain> d(new ConfiguredDomain(id, handle, config), release);
  registry()[id] = d;
  return d;
}

}  // namespace

DomainParticipantDelegate::DomainParticipantDelegate(uint32_t domain_id,
                                                     const dds::domain::qos::DomainParticipantQos& qos,
                                                     const std::string& config)
    : EntityDelegate(0), domain_(acquire(domain_id, config))
{
  handle_ = core::check_retcode(dds_create_participant(domain_id, qos.ddsc_qos(), nullptr), "create participant");
}

DomainParticipantDelegate::~DomainParticipantDelegate()
{
  // The participant goes before the domain that holds it.
  if (handle_ > 0) dds_delete(handle_);
  handle_ = 0;
}

}  // namespace domain
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
