// Participants, and the domains that a configuration text creates for them. libddsc lets a
// process create a domain once while it exists, so configured domains are shared by the
// participants that ask for the same text and deleted with the last of them.

#include <map>
#include <mutex>

#include "dds/core/Exception.hpp"
#include "org/eclipse/cyclonedds/domain/DomainParticipantDelegate.hpp"

namespace org::eclipse::cyclonedds::domain {

namespace {

struct Registered {
  dds_entity_t handle;
  std::string config;
  size_t users;  // participants in the domain, counted under the registry's lock
};

std::mutex& registry_mutex() {
  static auto* m = new std::mutex();
  return *m;
}

std::map<uint32_t, Registered>& registry() {
  static auto* r = new std::map<uint32_t, Registered>();
  return *r;
}

}  // namespace

// One participant's share of a configured domain.
class ConfiguredDomain {
public:
  explicit ConfiguredDomain(uint32_t id) : id_(id), generation_(core::fork_generation()) {}
  ~ConfiguredDomain() {
    // Inherited through fork(): abandoned with its participant.
    if (generation_ != core::fork_generation()) return;
    std::lock_guard<std::mutex> lock(registry_mutex());
    auto it = registry().find(id_);
    if (--it->second.users == 0) {
      dds_delete(it->second.handle);
      registry().erase(it);
    }
  }
  ConfiguredDomain(const ConfiguredDomain&) = delete;
  ConfiguredDomain& operator=(const ConfiguredDomain&) = delete;

private:
  const uint32_t id_;
  const unsigned generation_;
};

namespace {

// Called with the registry locked. Null when no text was given and no configured domain runs.
std::shared_ptr<ConfiguredDomain> acquire(uint32_t id, const std::string& config) {
  auto it = registry().find(id);
  if (it == registry().end()) {
    if (config.empty()) return nullptr;
    // A failure leaves nothing behind, so a later attempt starts afresh.
    const dds_entity_t handle =
        core::check_retcode(dds_create_domain(id, config.c_str()), "create domain");
    it = registry().emplace(id, Registered{handle, config, 0}).first;
  } else if (!config.empty() && it->second.config != config) {
    throw dds::core::PreconditionNotMetError("domain " + std::to_string(id) +
                                             " already runs with another configuration");
  }
  auto share = std::make_shared<ConfiguredDomain>(id);
  it->second.users++;
  return share;
}

}  // namespace

DomainParticipantDelegate::DomainParticipantDelegate(
    uint32_t domain_id, const dds::domain::qos::DomainParticipantQos& qos,
    const std::string& config)
    : EntityDelegate(0) {
  // Held until the participant exists: a domain neither goes between the two steps nor comes
  // into being behind a participant that holds no share of it.
  std::lock_guard<std::mutex> lock(registry_mutex());
  domain_ = acquire(domain_id, config);
  handle_ = core::check_retcode(dds_create_participant(domain_id, qos.ddsc_qos(), nullptr),
                                "create participant");
}

DomainParticipantDelegate::~DomainParticipantDelegate() {
  // The participant goes before the domain that holds it.
  delete_entity();
}

}  // namespace org::eclipse::cyclonedds::domain
