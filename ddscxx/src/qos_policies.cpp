// Each policy to and from its field in dds_qos_t.

#include <limits>

#include "dds/core/Exception.hpp"
#include "dds/core/TEntityQos.hpp"

namespace org::eclipse::cyclonedds::core::policy {

using namespace dds::core::policy;
using dds::core::Duration;

namespace {

// Converts seconds plus nanoseconds to int64 nanoseconds, mapping any seconds above max_sec to
// DDS_INFINITY so the multiplication cannot overflow. INT64_MAX / 1e9 is 9223372036; the minus one
// leaves room for the nanosecond part, since 9223372035 s plus 999999999 ns is 9223372035999999999
// ns, still below INT64_MAX.
dds_duration_t to_ddsc(const Duration& d) {
  constexpr int64_t max_sec = std::numeric_limits<int64_t>::max() / 1000000000 - 1;
  if (d.sec() > max_sec) return DDS_INFINITY;
  return d.sec() * 1000000000 + d.nanosec();
}

// DDS_INFINITY maps back to Duration::infinite. Other values split into whole seconds and the
// remainder; for example, 1500000000 ns becomes Duration(1, 500000000).
Duration from_ddsc(dds_duration_t d) {
  if (d == DDS_INFINITY) return Duration::infinite();
  return Duration(d / 1000000000, static_cast<uint32_t>(d % 1000000000));
}

// Copies a buffer that libddsc allocated and frees it with dds_free, so the caller must not use
// value afterwards.
std::vector<uint8_t> take_bytes(void* value, size_t sz) {
  std::vector<uint8_t> out(static_cast<uint8_t*>(value), static_cast<uint8_t*>(value) + sz);
  dds_free(value);
  return out;
}

}  // namespace

// Kinds are converted by static_cast, so the binding's enum numbers are passed as libddsc's
// numbers; the same holds for every kind below.
void set(dds_qos_t* q, const TDurability& p) {
  dds_qset_durability(q, static_cast<dds_durability_kind_t>(p.kind()));
}
// Each get returns false and leaves p untouched when the qget call reports that the policy is
// absent from q.
bool get(const dds_qos_t* q, TDurability& p) {
  dds_durability_kind_t k;
  if (!dds_qget_durability(q, &k)) return false;
  p = TDurability(static_cast<DurabilityKind::Type>(k));
  return true;
}

void set(dds_qos_t* q, const THistory& p) {
  // Kind and depth are passed as given; depth is not checked here.
  dds_qset_history(q, static_cast<dds_history_kind_t>(p.kind()), p.depth());
}
bool get(const dds_qos_t* q, THistory& p) {
  dds_history_kind_t k;
  int32_t depth;
  if (!dds_qget_history(q, &k, &depth)) return false;
  p = THistory(static_cast<HistoryKind::Type>(k), depth);
  return true;
}

void set(dds_qos_t* q, const TOwnership& p) {
  dds_qset_ownership(q, static_cast<dds_ownership_kind_t>(p.kind()));
}
bool get(const dds_qos_t* q, TOwnership& p) {
  dds_ownership_kind_t k;
  if (!dds_qget_ownership(q, &k)) return false;
  p = TOwnership(static_cast<OwnershipKind::Type>(k));
  return true;
}

void set(dds_qos_t* q, const TOwnershipStrength& p) { dds_qset_ownership_strength(q, p.value()); }
bool get(const dds_qos_t* q, TOwnershipStrength& p) {
  int32_t v;
  if (!dds_qget_ownership_strength(q, &v)) return false;
  p = TOwnershipStrength(v);
  return true;
}

// max_blocking_time passes through to_ddsc, so very large seconds become DDS_INFINITY.
void set(dds_qos_t* q, const TReliability& p) {
  dds_qset_reliability(q, static_cast<dds_reliability_kind_t>(p.kind()),
                       to_ddsc(p.max_blocking_time()));
}
bool get(const dds_qos_t* q, TReliability& p) {
  dds_reliability_kind_t k;
  dds_duration_t d;
  if (!dds_qget_reliability(q, &k, &d)) return false;
  // A DDS_INFINITY blocking time comes back as Duration::infinite.
  p = TReliability(static_cast<ReliabilityKind::Type>(k), from_ddsc(d));
  return true;
}

// Generates set and get for policies made of a single duration. accessor names the policy's
// getter, and the constructor is called with the converted Duration.
#define DDSCXX_DURATION_POLICY(P, accessor, qset, qget)                  \
  void set(dds_qos_t* q, const P& p) { qset(q, to_ddsc(p.accessor())); } \
  bool get(const dds_qos_t* q, P& p) {                                   \
    dds_duration_t d;                                                    \
    if (!qget(q, &d)) return false;                                      \
    p = P(from_ddsc(d));                                                 \
    return true;                                                         \
  }
DDSCXX_DURATION_POLICY(TDeadline, period, dds_qset_deadline, dds_qget_deadline)
DDSCXX_DURATION_POLICY(TLatencyBudget, duration, dds_qset_latency_budget, dds_qget_latency_budget)
DDSCXX_DURATION_POLICY(TLifespan, duration, dds_qset_lifespan, dds_qget_lifespan)
DDSCXX_DURATION_POLICY(TTimeBasedFilter, minimum_separation, dds_qset_time_based_filter,
                       dds_qget_time_based_filter)
#undef DDSCXX_DURATION_POLICY

void set(dds_qos_t* q, const TDestinationOrder& p) {
  dds_qset_destination_order(q, static_cast<dds_destination_order_kind_t>(p.kind()));
}
bool get(const dds_qos_t* q, TDestinationOrder& p) {
  dds_destination_order_kind_t k;
  if (!dds_qget_destination_order(q, &k)) return false;
  p = TDestinationOrder(static_cast<DestinationOrderKind::Type>(k));
  return true;
}

void set(dds_qos_t* q, const TLiveliness& p) {
  // The lease duration is converted like any other duration, so an over-large value becomes
  // DDS_INFINITY.
  dds_qset_liveliness(q, static_cast<dds_liveliness_kind_t>(p.kind()), to_ddsc(p.lease_duration()));
}
bool get(const dds_qos_t* q, TLiveliness& p) {
  dds_liveliness_kind_t k;
  dds_duration_t d;
  if (!dds_qget_liveliness(q, &k, &d)) return false;
  p = TLiveliness(static_cast<LivelinessKind::Type>(k), from_ddsc(d));
  return true;
}

void set(dds_qos_t* q, const TResourceLimits& p) {
  // The three limits are passed as plain int32 values, with no conversion or check.
  dds_qset_resource_limits(q, p.max_samples(), p.max_instances(), p.max_samples_per_instance());
}
bool get(const dds_qos_t* q, TResourceLimits& p) {
  int32_t s, i, spi;
  if (!dds_qget_resource_limits(q, &s, &i, &spi)) return false;
  p = TResourceLimits(s, i, spi);
  return true;
}

void set(dds_qos_t* q, const TDurabilityService& p) {
  // Only the cleanup delay needs conversion; the history kind is cast, and the counts pass
  // unchanged.
  dds_qset_durability_service(q, to_ddsc(p.service_cleanup_delay()),
                              static_cast<dds_history_kind_t>(p.history_kind()), p.history_depth(),
                              p.max_samples(), p.max_instances(), p.max_samples_per_instance());
}
bool get(const dds_qos_t* q, TDurabilityService& p) {
  dds_duration_t d;
  dds_history_kind_t k;
  int32_t depth, s, i, spi;
  if (!dds_qget_durability_service(q, &d, &k, &depth, &s, &i, &spi)) return false;
  p = TDurabilityService(from_ddsc(d), static_cast<HistoryKind::Type>(k), depth, s, i, spi);
  return true;
}

void set(dds_qos_t* q, const TTransportPriority& p) { dds_qset_transport_priority(q, p.value()); }
bool get(const dds_qos_t* q, TTransportPriority& p) {
  int32_t v;
  if (!dds_qget_transport_priority(q, &v)) return false;
  p = TTransportPriority(v);
  return true;
}

// The library always enables entities on creation; asking otherwise cannot be honoured.
void set(dds_qos_t*, const TEntityFactory& p) {
  // A true autoenable value is accepted and writes nothing to q; only false throws.
  if (!p.autoenable_created_entities())
    throw dds::core::UnsupportedError("EntityFactory: entities are always enabled on creation");
}
// Always false: this policy is never read back from a qos.
bool get(const dds_qos_t*, TEntityFactory&) { return false; }

void set(dds_qos_t* q, const TWriterDataLifecycle& p) {
  // The single flag passes straight through in both directions.
  dds_qset_writer_data_lifecycle(q, p.autodispose_unregistered_instances());
}
bool get(const dds_qos_t* q, TWriterDataLifecycle& p) {
  bool v;
  if (!dds_qget_writer_data_lifecycle(q, &v)) return false;
  p = TWriterDataLifecycle(v);
  return true;
}

void set(dds_qos_t* q, const TReaderDataLifecycle& p) {
  // Both delays go through to_ddsc, so each saturates to DDS_INFINITY independently.
  dds_qset_reader_data_lifecycle(q, to_ddsc(p.autopurge_nowriter_samples_delay()),
                                 to_ddsc(p.autopurge_disposed_samples_delay()));
}
bool get(const dds_qos_t* q, TReaderDataLifecycle& p) {
  dds_duration_t a, b;
  if (!dds_qget_reader_data_lifecycle(q, &a, &b)) return false;
  p = TReaderDataLifecycle(from_ddsc(a), from_ddsc(b));
  return true;
}

void set(dds_qos_t* q, const TPresentation& p) {
  // The access scope is cast; the coherent and ordered flags pass as they are.
  dds_qset_presentation(q, static_cast<dds_presentation_access_scope_kind_t>(p.access_scope()),
                        p.coherent_access(), p.ordered_access());
}
bool get(const dds_qos_t* q, TPresentation& p) {
  dds_presentation_access_scope_kind_t k;
  bool c, o;
  if (!dds_qget_presentation(q, &k, &c, &o)) return false;
  p = TPresentation(static_cast<PresentationAccessScopeKind::Type>(k), c, o);
  return true;
}

void set(dds_qos_t* q, const TPartition& p) {
  // names only borrows c_str pointers into p's strings, which stay alive for the duration of the
  // dds_qset_partition call.
  std::vector<const char*> names;
  for (const auto& n : p.name()) names.push_back(n.c_str());
  dds_qset_partition(q, static_cast<uint32_t>(names.size()), names.data());
}
bool get(const dds_qos_t* q, TPartition& p) {
  uint32_t n = 0;
  char** ps = nullptr;
  // libddsc hands back n separately allocated strings plus the array that holds them; each string
  // is copied and then freed here, followed by the array.
  if (!dds_qget_partition(q, &n, &ps)) return false;
  std::vector<std::string> names;
  for (uint32_t i = 0; i < n; i++) {
    names.emplace_back(ps[i]);
    dds_free(ps[i]);
  }
  dds_free(ps);
  p = TPartition(std::move(names));
  return true;
}

// set passes the vector's data and size; get copies the library's buffer via take_bytes, which
// also frees it.
#define DDSCXX_OCTET_POLICY(P, qset, qget)                                            \
  void set(dds_qos_t* q, const P& p) { qset(q, p.value().data(), p.value().size()); } \
  bool get(const dds_qos_t* q, P& p) {                                                \
    void* v = nullptr;                                                                \
    size_t sz = 0;                                                                    \
    if (!qget(q, &v, &sz)) return false;                                              \
    p = P(take_bytes(v, sz));                                                         \
    return true;                                                                      \
  }
DDSCXX_OCTET_POLICY(TUserData, dds_qset_userdata, dds_qget_userdata)
DDSCXX_OCTET_POLICY(TTopicData, dds_qset_topicdata, dds_qget_topicdata)
DDSCXX_OCTET_POLICY(TGroupData, dds_qset_groupdata, dds_qget_groupdata)
#undef DDSCXX_OCTET_POLICY

void set(dds_qos_t* q, const TDataRepresentation& p) {
  // Copies the ids element by element into libddsc's id type, so the binding's element type need
  // not match it.
  std::vector<dds_data_representation_id_t> ids(p.value().begin(), p.value().end());
  dds_qset_data_representation(q, static_cast<uint32_t>(ids.size()), ids.data());
}
bool get(const dds_qos_t* q, TDataRepresentation& p) {
  uint32_t n = 0;
  dds_data_representation_id_t* ids = nullptr;
  if (!dds_qget_data_representation(q, &n, &ids)) return false;
  std::vector<DataRepresentationId::Type> value;
  // Each id is cast back to the binding's enum, and the library's array is freed once all are
  // copied.
  for (uint32_t i = 0; i < n; i++) value.push_back(static_cast<DataRepresentationId::Type>(ids[i]));
  dds_free(ids);
  p = TDataRepresentation(std::move(value));
  return true;
}

}  // namespace org::eclipse::cyclonedds::core::policy
