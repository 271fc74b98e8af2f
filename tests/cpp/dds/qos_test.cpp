// The QoS objects copy exactly the policies this library set, and nothing else.

#include <gtest/gtest.h>

#include <dds/dds.h>

#include <set>
#include <string>

#include "davazad/common/dds/dds_qos.hpp"

namespace {

using namespace davazad::common;
namespace policy = dds::core::policy;

// The names SetNames asks about; a policy left out of this set can never appear in SetNames'
// result, so the set comparisons below would not notice it.
const std::set<std::string> kAllPolicyNames = {"Deadline",
                                               "DestinationOrder",
                                               "Durability",
                                               "DurabilityService",
                                               "EntityFactory",
                                               "GroupData",
                                               "History",
                                               "LatencyBudget",
                                               "Lifespan",
                                               "Liveliness",
                                               "Ownership",
                                               "OwnershipStrength",
                                               "Partition",
                                               "Presentation",
                                               "ReaderDataLifecycle",
                                               "Reliability",
                                               "ResourceLimits",
                                               "TimeBasedFilter",
                                               "TopicData",
                                               "TransportPriority",
                                               "UserData",
                                               "WriterDataLifecycle",
                                               "DataRepresentation"};

// Asks HasPolicy for each known name and keeps those reported set, so the result can be compared
// with an expected set whatever order the policies were set in.
template <typename Qos>
std::set<std::string> SetNames(const Qos& qos) {
  std::set<std::string> names;
  for (const auto& name : kAllPolicyNames) {
    if (qos.HasPolicy(name)) {
      names.insert(name);
    }
  }
  return names;
}

// Participant, publisher and subscriber objects set no policy, the topic object sets only
// Ownership, and the writer and reader objects set Durability and History.
TEST(DdsQos, FreshObjectsCarryOnlyTheLibrarysDefaults) {
  const std::set<std::string> none;
  const std::set<std::string> durabilityHistory = {"Durability", "History"};
  EXPECT_EQ(SetNames(DdsParticipantQos()), none);
  EXPECT_EQ(SetNames(DdsPublisherQos()), none);
  EXPECT_EQ(SetNames(DdsSubscriberQos()), none);
  EXPECT_EQ(SetNames(DdsTopicQos()), std::set<std::string>{"Ownership"});
  EXPECT_EQ(SetNames(DdsWriterQos()), durabilityHistory);
  EXPECT_EQ(SetNames(DdsReaderQos()), durabilityHistory);
}

// A target whose policies all differ from what the library sets.
template <typename Q>
Q NonDefaultTarget() {
  Q target;
  // Durability and History are what the writer and reader objects set, Ownership is what the topic
  // object sets, and Reliability is set by no object, so it shows whether untouched policies
  // survive a copy.
  target.policy(policy::Durability(policy::DurabilityKind::TRANSIENT_LOCAL));
  target.policy(policy::History(policy::HistoryKind::KEEP_ALL, 7));
  target.policy(policy::Ownership(policy::OwnershipKind::EXCLUSIVE));
  target.policy(policy::Reliability(policy::ReliabilityKind::BEST_EFFORT));
  return target;
}

TEST(DdsQos, CopyWithoutSetPoliciesLeavesTargetAsItWas) {
  auto target = NonDefaultTarget<dds::pub::qos::PublisherQos>();
  // A copy of the target taken before the call, compared with the result at the library's QoS
  // level through dds_qos_equal.
  const auto before = target;
  DdsPublisherQos().CopyToNativeQos(target);
  EXPECT_TRUE(dds_qos_equal(target.ddsc_qos(), before.ddsc_qos()));
}

TEST(DdsQos, TopicCopySetsOnlySharedOwnership) {
  auto target = NonDefaultTarget<dds::topic::qos::TopicQos>();
  // The target with only Ownership switched to SHARED; equality with it proves the other three
  // policies of NonDefaultTarget were kept.
  auto expected = target;
  expected.policy(policy::Ownership(policy::OwnershipKind::SHARED));

  DdsTopicQos().CopyToNativeQos(target);
  EXPECT_TRUE(dds_qos_equal(target.ddsc_qos(), expected.ddsc_qos()));
  dds_ownership_kind_t kind;
  // ASSERT rather than EXPECT: if the getter fails, kind is never written and must not be read.
  ASSERT_TRUE(dds_qget_ownership(target.ddsc_qos(), &kind));
  EXPECT_EQ(kind, DDS_OWNERSHIP_SHARED);
}

// Qos is this library's QoS object and Q the native QoS type it copies into; both writer and
// reader objects must override Durability and History and leave the rest.
template <typename Qos, typename Q>
void ExpectVolatileKeepLastOne() {
  Q target = NonDefaultTarget<Q>();
  Qos().CopyToNativeQos(target);

  dds_durability_kind_t durability;
  ASSERT_TRUE(dds_qget_durability(target.ddsc_qos(), &durability));
  EXPECT_EQ(durability, DDS_DURABILITY_VOLATILE);
  dds_history_kind_t history;
  int32_t depth = 0;
  ASSERT_TRUE(dds_qget_history(target.ddsc_qos(), &history, &depth));
  EXPECT_EQ(history, DDS_HISTORY_KEEP_LAST);
  EXPECT_EQ(depth, 1);
  // Untouched: whatever the target had.
  dds_reliability_kind_t reliability;
  // Only reliability is checked, but dds_qget_reliability needs somewhere to write the blocking
  // time.
  dds_duration_t blocking;
  ASSERT_TRUE(dds_qget_reliability(target.ddsc_qos(), &reliability, &blocking));
  // BEST_EFFORT and EXCLUSIVE are the values NonDefaultTarget put there.
  EXPECT_EQ(reliability, DDS_RELIABILITY_BEST_EFFORT);
  dds_ownership_kind_t ownership;
  ASSERT_TRUE(dds_qget_ownership(target.ddsc_qos(), &ownership));
  EXPECT_EQ(ownership, DDS_OWNERSHIP_EXCLUSIVE);
}

TEST(DdsQos, WriterAndReaderCopySetVolatileKeepLastOne) {
  ExpectVolatileKeepLastOne<DdsWriterQos, dds::pub::qos::DataWriterQos>();
  ExpectVolatileKeepLastOne<DdsReaderQos, dds::sub::qos::DataReaderQos>();
}

// The second SetPolicy replaces the first, so History is named once and the copy carries kind 0 as
// KEEP_LAST with depth 3; Durability is still present from the reader object's defaults.
TEST(DdsQos, SettingAPolicyTwiceKeepsOneNameAndTheLastValue) {
  DdsReaderQos qos;
  qos.SetPolicy(DdsQosHistoryPolicy(1, 5));
  qos.SetPolicy(DdsQosHistoryPolicy(0, 3));
  EXPECT_EQ(SetNames(qos), (std::set<std::string>{"Durability", "History"}));

  // A default native target, so the history read back can only come from the copy.
  dds::sub::qos::DataReaderQos target;
  qos.CopyToNativeQos(target);
  dds_history_kind_t kind;
  int32_t depth = 0;
  ASSERT_TRUE(dds_qget_history(target.ddsc_qos(), &kind, &depth));
  EXPECT_EQ(kind, DDS_HISTORY_KEEP_LAST);
  EXPECT_EQ(depth, 3);
}

}  // namespace
