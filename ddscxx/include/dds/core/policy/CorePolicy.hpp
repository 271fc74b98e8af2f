/*
 * Each DDS QoS policy is a small value class: its constructor's defaulted arguments give the
 * standard default, and it has const getters but no setters, so changing a policy means building a
 * new value. TEntityQos::policy starts from a default-constructed policy of this kind (unless
 * default_policy is specialized) and lets the library's stored value overwrite it. The set/get
 * pair declared in TEntityQos.hpp then moves these values to and from libddsc's dds_qos_t.
 * policy_name gives each policy type a fixed text name.
 */
#pragma once
// The QoS policies as plain values, with the standard kinds and defaults, and their names.

#include <cstdint>
#include <string>
#include <vector>

#include "dds/core/Duration.hpp"

namespace dds::core::policy {

// Each kind enum sits inside its own struct, so values are written as DurabilityKind::VOLATILE and
// no two kinds collide in the namespace. Apart from DataRepresentationId, their numbers follow
// declaration order.
struct DurabilityKind {
  enum Type { VOLATILE, TRANSIENT_LOCAL, TRANSIENT, PERSISTENT };
};
struct HistoryKind {
  enum Type { KEEP_LAST, KEEP_ALL };
};
struct OwnershipKind {
  enum Type { SHARED, EXCLUSIVE };
};
struct ReliabilityKind {
  enum Type { BEST_EFFORT, RELIABLE };
};
struct DestinationOrderKind {
  enum Type { BY_RECEPTION_TIMESTAMP, BY_SOURCE_TIMESTAMP };
};
struct LivelinessKind {
  enum Type { AUTOMATIC, MANUAL_BY_PARTICIPANT, MANUAL_BY_TOPIC };
};
struct PresentationAccessScopeKind {
  enum Type { INSTANCE, TOPIC, GROUP };
};
struct DataRepresentationId {
  // These ids are pinned to 0, 1 and 2 explicitly, so reordering the names would not change the
  // numbers stored for them.
  enum Type { XCDR1 = 0, XML = 1, XCDR2 = 2 };
};

// Unlimited resource limits, as the standard spells them.
constexpr int32_t LENGTH_UNLIMITED = -1;

// The constructor is not explicit, so a bare kind converts to a TDurability wherever one is
// expected; the same holds for every constructor below that can be called with one argument.
class TDurability {
public:
  TDurability(DurabilityKind::Type kind = DurabilityKind::VOLATILE) : kind_(kind) {}
  DurabilityKind::Type kind() const { return kind_; }

private:
  DurabilityKind::Type kind_;
};

// The default keeps only the latest sample (KEEP_LAST, depth 1). depth is stored as given and is
// not checked against kind, so zero or negative values are not refused here.
class THistory {
public:
  THistory(HistoryKind::Type kind = HistoryKind::KEEP_LAST, int32_t depth = 1)
      : kind_(kind), depth_(depth) {}
  HistoryKind::Type kind() const { return kind_; }
  int32_t depth() const { return depth_; }

private:
  HistoryKind::Type kind_;
  int32_t depth_;
};

class TOwnership {
public:
  TOwnership(OwnershipKind::Type kind = OwnershipKind::SHARED) : kind_(kind) {}
  OwnershipKind::Type kind() const { return kind_; }

private:
  OwnershipKind::Type kind_;
};

class TOwnershipStrength {
public:
  TOwnershipStrength(int32_t value = 0) : value_(value) {}
  int32_t value() const { return value_; }

private:
  int32_t value_;
};

// The default max_blocking_time is Duration(0, 100000000), i.e. 100,000,000 ns = 0.1 s.
// BEST_EFFORT is the default for every entity except data writers, whose default_policy
// specialization in TEntityQos.hpp returns RELIABLE.
class TReliability {
public:
  TReliability(ReliabilityKind::Type kind = ReliabilityKind::BEST_EFFORT,
               const Duration& max_blocking_time = Duration(0, 100000000))
      : kind_(kind), max_blocking_time_(max_blocking_time) {}
  ReliabilityKind::Type kind() const { return kind_; }
  const Duration& max_blocking_time() const { return max_blocking_time_; }

private:
  ReliabilityKind::Type kind_;
  Duration max_blocking_time_;
};

// Duration::infinite() is sec = INT64_MAX with 999999999 ns, so the default sets no deadline.
class TDeadline {
public:
  TDeadline(const Duration& period = Duration::infinite()) : period_(period) {}
  const Duration& period() const { return period_; }

private:
  Duration period_;
};

// A zero budget is the default.
class TLatencyBudget {
public:
  TLatencyBudget(const Duration& duration = Duration::zero()) : duration_(duration) {}
  const Duration& duration() const { return duration_; }

private:
  Duration duration_;
};

class TLifespan {
public:
  TLifespan(const Duration& duration = Duration::infinite()) : duration_(duration) {}
  const Duration& duration() const { return duration_; }

private:
  Duration duration_;
};

// With the default zero separation, no sample is filtered out by arrival time.
class TTimeBasedFilter {
public:
  TTimeBasedFilter(const Duration& minimum_separation = Duration::zero())
      : minimum_separation_(minimum_separation) {}
  const Duration& minimum_separation() const { return minimum_separation_; }

private:
  Duration minimum_separation_;
};

class TDestinationOrder {
public:
  TDestinationOrder(DestinationOrderKind::Type kind = DestinationOrderKind::BY_RECEPTION_TIMESTAMP)
      : kind_(kind) {}
  DestinationOrderKind::Type kind() const { return kind_; }

private:
  DestinationOrderKind::Type kind_;
};

// The default is AUTOMATIC with an infinite lease, so a writer is never declared not alive by
// lease expiry.
class TLiveliness {
public:
  TLiveliness(LivelinessKind::Type kind = LivelinessKind::AUTOMATIC,
              const Duration& lease_duration = Duration::infinite())
      : kind_(kind), lease_duration_(lease_duration) {}
  LivelinessKind::Type kind() const { return kind_; }
  const Duration& lease_duration() const { return lease_duration_; }

private:
  LivelinessKind::Type kind_;
  Duration lease_duration_;
};

// All three limits default to LENGTH_UNLIMITED (-1), which stands for "no limit".
class TResourceLimits {
public:
  TResourceLimits(int32_t max_samples = LENGTH_UNLIMITED, int32_t max_instances = LENGTH_UNLIMITED,
                  int32_t max_samples_per_instance = LENGTH_UNLIMITED)
      : max_samples_(max_samples),
        max_instances_(max_instances),
        max_samples_per_instance_(max_samples_per_instance) {}
  int32_t max_samples() const { return max_samples_; }
  int32_t max_instances() const { return max_instances_; }
  int32_t max_samples_per_instance() const { return max_samples_per_instance_; }

private:
  int32_t max_samples_, max_instances_, max_samples_per_instance_;
};

// These defaults repeat THistory's (KEEP_LAST, depth 1) and TResourceLimits' (all unlimited), with
// a zero cleanup delay.
class TDurabilityService {
public:
  TDurabilityService(const Duration& service_cleanup_delay = Duration::zero(),
                     HistoryKind::Type history_kind = HistoryKind::KEEP_LAST,
                     int32_t history_depth = 1, int32_t max_samples = LENGTH_UNLIMITED,
                     int32_t max_instances = LENGTH_UNLIMITED,
                     int32_t max_samples_per_instance = LENGTH_UNLIMITED)
      : service_cleanup_delay_(service_cleanup_delay),
        history_kind_(history_kind),
        history_depth_(history_depth),
        max_samples_(max_samples),
        max_instances_(max_instances),
        max_samples_per_instance_(max_samples_per_instance) {}
  const Duration& service_cleanup_delay() const { return service_cleanup_delay_; }
  HistoryKind::Type history_kind() const { return history_kind_; }
  int32_t history_depth() const { return history_depth_; }
  int32_t max_samples() const { return max_samples_; }
  int32_t max_instances() const { return max_instances_; }
  int32_t max_samples_per_instance() const { return max_samples_per_instance_; }

private:
  Duration service_cleanup_delay_;
  HistoryKind::Type history_kind_;
  int32_t history_depth_, max_samples_, max_instances_, max_samples_per_instance_;
};

class TTransportPriority {
public:
  TTransportPriority(int32_t value = 0) : value_(value) {}
  int32_t value() const { return value_; }

private:
  int32_t value_;
};

// The default true means child entities are enabled as soon as they are created.
class TEntityFactory {
public:
  TEntityFactory(bool autoenable_created_entities = true)
      : autoenable_(autoenable_created_entities) {}
  bool autoenable_created_entities() const { return autoenable_; }

private:
  bool autoenable_;
};

class TWriterDataLifecycle {
public:
  TWriterDataLifecycle(bool autodispose_unregistered_instances = true)
      : autodispose_(autodispose_unregistered_instances) {}
  bool autodispose_unregistered_instances() const { return autodispose_; }

private:
  bool autodispose_;
};

class TReaderDataLifecycle {
public:
  // Both delays default to infinite, so samples are never purged on these grounds.
  TReaderDataLifecycle(const Duration& autopurge_nowriter_samples_delay = Duration::infinite(),
                       const Duration& autopurge_disposed_samples_delay = Duration::infinite())
      : nowriter_(autopurge_nowriter_samples_delay), disposed_(autopurge_disposed_samples_delay) {}
  const Duration& autopurge_nowriter_samples_delay() const { return nowriter_; }
  const Duration& autopurge_disposed_samples_delay() const { return disposed_; }

private:
  Duration nowriter_, disposed_;
};

// The default is instance scope with coherent and ordered access both off.
class TPresentation {
public:
  TPresentation(
      PresentationAccessScopeKind::Type access_scope = PresentationAccessScopeKind::INSTANCE,
      bool coherent_access = false, bool ordered_access = false)
      : access_scope_(access_scope), coherent_(coherent_access), ordered_(ordered_access) {}
  PresentationAccessScopeKind::Type access_scope() const { return access_scope_; }
  bool coherent_access() const { return coherent_; }
  bool ordered_access() const { return ordered_; }

private:
  PresentationAccessScopeKind::Type access_scope_;
  bool coherent_, ordered_;
};

// An empty list is the default. The getter is named name() but returns the whole vector of
// partition names.
class TPartition {
public:
  TPartition(std::vector<std::string> names = {}) : names_(std::move(names)) {}
  const std::vector<std::string>& name() const { return names_; }

private:
  std::vector<std::string> names_;
};

// UserData, TopicData and GroupData: an opaque byte sequence each.
template <int Tag>
class TOctetData {
public:
  // Tag serves only to make UserData, TopicData and GroupData three distinct types. That lets the
  // set/get overloads and policy_name tell them apart even though all three hold the same byte
  // vector.
  TOctetData(std::vector<uint8_t> value = {}) : value_(std::move(value)) {}
  const std::vector<uint8_t>& value() const { return value_; }

private:
  std::vector<uint8_t> value_;
};
using TUserData = TOctetData<0>;
using TTopicData = TOctetData<1>;
using TGroupData = TOctetData<2>;

class TDataRepresentation {
public:
  // The default is a one-element list holding XCDR1.
  TDataRepresentation(std::vector<DataRepresentationId::Type> value = {DataRepresentationId::XCDR1})
      : value_(std::move(value)) {}
  const std::vector<DataRepresentationId::Type>& value() const { return value_; }

private:
  std::vector<DataRepresentationId::Type> value_;
};

using Durability = TDurability;
using History = THistory;
using Ownership = TOwnership;
using OwnershipStrength = TOwnershipStrength;
using Reliability = TReliability;
using Deadline = TDeadline;
using LatencyBudget = TLatencyBudget;
using Lifespan = TLifespan;
using TimeBasedFilter = TTimeBasedFilter;
using DestinationOrder = TDestinationOrder;
using Liveliness = TLiveliness;
using ResourceLimits = TResourceLimits;
using DurabilityService = TDurabilityService;
using TransportPriority = TTransportPriority;
using EntityFactory = TEntityFactory;
using WriterDataLifecycle = TWriterDataLifecycle;
using ReaderDataLifecycle = TReaderDataLifecycle;
using Presentation = TPresentation;
using Partition = TPartition;
using UserData = TUserData;
using TopicData = TTopicData;
using GroupData = TGroupData;
using DataRepresentation = TDataRepresentation;

// Only declared here and defined per policy by the specializations below. Asking for the name of
// any other type fails to compile.
template <typename P>
struct policy_name;

// The name lives in a function-local static, built once on first call (initialization is
// thread-safe in C++11). A reference to it is returned, so it stays valid for the program's life.
#define DDSCXX_POLICY_NAME(P, text)     \
  template <>                           \
  struct policy_name<P> {               \
    static const std::string& name() {  \
      static const std::string n(text); \
      return n;                         \
    }                                   \
  };

DDSCXX_POLICY_NAME(TDurability, "Durability")
DDSCXX_POLICY_NAME(THistory, "History")
DDSCXX_POLICY_NAME(TOwnership, "Ownership")
DDSCXX_POLICY_NAME(TOwnershipStrength, "OwnershipStrength")
DDSCXX_POLICY_NAME(TReliability, "Reliability")
DDSCXX_POLICY_NAME(TDeadline, "Deadline")
DDSCXX_POLICY_NAME(TLatencyBudget, "LatencyBudget")
DDSCXX_POLICY_NAME(TLifespan, "Lifespan")
DDSCXX_POLICY_NAME(TTimeBasedFilter, "TimeBasedFilter")
DDSCXX_POLICY_NAME(TDestinationOrder, "DestinationOrder")
DDSCXX_POLICY_NAME(TLiveliness, "Liveliness")
DDSCXX_POLICY_NAME(TResourceLimits, "ResourceLimits")
DDSCXX_POLICY_NAME(TDurabilityService, "DurabilityService")
DDSCXX_POLICY_NAME(TTransportPriority, "TransportPriority")
DDSCXX_POLICY_NAME(TEntityFactory, "EntityFactory")
DDSCXX_POLICY_NAME(TWriterDataLifecycle, "WriterDataLifecycle")
DDSCXX_POLICY_NAME(TReaderDataLifecycle, "ReaderDataLifecycle")
DDSCXX_POLICY_NAME(TPresentation, "Presentation")
DDSCXX_POLICY_NAME(TPartition, "Partition")
DDSCXX_POLICY_NAME(TUserData, "UserData")
DDSCXX_POLICY_NAME(TTopicData, "TopicData")
DDSCXX_POLICY_NAME(TGroupData, "GroupData")
DDSCXX_POLICY_NAME(TDataRepresentation, "DataRepresentation")

#undef DDSCXX_POLICY_NAME

}  // namespace dds::core::policy
