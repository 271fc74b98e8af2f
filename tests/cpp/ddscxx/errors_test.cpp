// Failures reach the caller as the binding's exception classes, and leave nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "ddscxx_test_support.hpp"

using namespace ddscxx_test;
using dds::core::status::StatusMask;
using dds::domain::DomainParticipant;

namespace {

DomainParticipant configured(const std::string& config) {
  return DomainParticipant(0, DomainParticipant::default_participant_qos(), nullptr,
                           StatusMask::none(), config);
}

// The class a call throws, by the first handler that takes it (the order the channel layer uses).
std::string thrown_class(const std::function<void()>& f) {
  try {
    f();
  } catch (const dds::core::Error&) {
    return "Error";
  } catch (const dds::core::InvalidArgumentError&) {
    return "InvalidArgumentError";
  } catch (const dds::core::TimeoutError&) {
    return "TimeoutError";
  } catch (const dds::core::UnsupportedError&) {
    return "UnsupportedError";
  } catch (const dds::core::AlreadyClosedError&) {
    return "AlreadyClosedError";
  } catch (const dds::core::IllegalOperationError&) {
    return "IllegalOperationError";
  } catch (const dds::core::NotEnabledError&) {
    return "NotEnabledError";
  } catch (const dds::core::PreconditionNotMetError&) {
    return "PreconditionNotMetError";
  } catch (const dds::core::ImmutablePolicyError&) {
    return "ImmutablePolicyError";
  } catch (const dds::core::InconsistentPolicyError&) {
    return "InconsistentPolicyError";
  } catch (const dds::core::OutOfResourcesError&) {
    return "OutOfResourcesError";
  } catch (const dds::core::NullReferenceError&) {
    return "NullReferenceError";
  } catch (const dds::core::Exception&) {
    return "Exception";
  } catch (const std::exception&) {
    return "std::exception";
  }
  return "nothing";
}

TEST(ReturnCodes, EachMapsToItsOwnClass) {
  const std::pair<dds_return_t, const char*> table[] = {
      {DDS_RETCODE_ERROR, "Error"},
      {DDS_RETCODE_UNSUPPORTED, "UnsupportedError"},
      {DDS_RETCODE_BAD_PARAMETER, "InvalidArgumentError"},
      {DDS_RETCODE_PRECONDITION_NOT_MET, "PreconditionNotMetError"},
      {DDS_RETCODE_OUT_OF_RESOURCES, "OutOfResourcesError"},
      {DDS_RETCODE_NOT_ENABLED, "NotEnabledError"},
      {DDS_RETCODE_IMMUTABLE_POLICY, "ImmutablePolicyError"},
      {DDS_RETCODE_INCONSISTENT_POLICY, "InconsistentPolicyError"},
      {DDS_RETCODE_ALREADY_DELETED, "AlreadyClosedError"},
      {DDS_RETCODE_TIMEOUT, "TimeoutError"},
      {DDS_RETCODE_ILLEGAL_OPERATION, "IllegalOperationError"},
      {DDS_RETCODE_NOT_ALLOWED_BY_SECURITY, "Error"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(thrown_class([&] { org::eclipse::cyclonedds::core::check_retcode(row.first, "op"); }),
              row.second)
        << dds_strretcode(row.first);
  }
  EXPECT_EQ(org::eclipse::cyclonedds::core::check_retcode(7, "op"), 7);
  try {
    org::eclipse::cyclonedds::core::check_retcode(DDS_RETCODE_BAD_PARAMETER, "create topic");
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("create topic: ", 0), 0u) << e.what();
  }
}

TEST(Configuration, InvalidTextIsRefusedAndARetryStartsClean) {
  const char* invalid[] = {
      "<CycloneDDS><Domain><General><MaxMessageSize>lots</MaxMessageSize></General></Domain></"
      "CycloneDDS>",
      "<CycloneDDS><Domain><General><Interfaces><NetworkInterface "
      "name=\"nosuch0\"/></Interfaces></General>"
      "</Domain></CycloneDDS>",  // names no interface of this machine
      "<CycloneDDS><Domain><NoSuchElement/></Domain></CycloneDDS>",  // unknown setting
  };
  for (const char* text : invalid) {
    EXPECT_EQ(thrown_class([&] { configured(text); }), "Error") << text;
  }
  // Nothing of the failed attempts is left: the domain can still be configured.
  auto dp = lo_participant();
  dds::topic::Topic<go::WirelessController_> topic(dp, "ddscxx/config");
  EXPECT_FALSE(topic.is_nil());
}

TEST(Configuration, OneDomainOneTextWhileItLives) {
  auto first = lo_participant();
  auto second = lo_participant();  // the same text shares the domain
  auto plain = configured("");     // no text joins whatever the domain runs with
  const std::string other =
      "<CycloneDDS><Domain><General><Interfaces><NetworkInterface name=\"lo\" priority=\"5\"/>"
      "</Interfaces></General></Domain></CycloneDDS>";
  EXPECT_EQ(thrown_class([&] { configured(other); }), "PreconditionNotMetError");
  first = dds::core::null;
  second = dds::core::null;
  plain = dds::core::null;
  // With the last participant gone the domain went too, and another text is accepted.
  EXPECT_EQ(thrown_class([&] { configured(other); }), "nothing");
}

TEST(Handles, NullIsReportedNotDereferenced) {
  dds::pub::DataWriter<go::WirelessController_> writer(dds::core::null);
  EXPECT_TRUE(writer == dds::core::null);
  EXPECT_EQ(thrown_class([&] { writer.write(go::WirelessController_()); }), "NullReferenceError");
  const DomainParticipant no_participant(dds::core::null);
  EXPECT_EQ(thrown_class(
                [&] { dds::topic::Topic<go::WirelessController_>(no_participant, "ddscxx/null"); }),
            "NullReferenceError");
  EXPECT_EQ(thrown_class([&] { dds::pub::Publisher{no_participant}; }), "NullReferenceError");
}

TEST(Entities, BadArgumentsRaiseTheMappedClass) {
  auto dp = lo_participant();
  using namespace dds::core::policy;
  dds::topic::Topic<go::WirelessController_> topic(dp, "ddscxx/errors");
  dds::sub::Subscriber sub(dp);
  // A topic name that DDS does not allow.
  EXPECT_EQ(thrown_class([&] { dds::topic::Topic<go::WirelessController_>(dp, "bad topic*name"); }),
            "InvalidArgumentError");
  // History deeper than the resource limits allow.
  dds::sub::qos::DataReaderQos q;
  q.policy(History(HistoryKind::KEEP_LAST, 10)).policy(ResourceLimits(5, LENGTH_UNLIMITED, 5));
  EXPECT_EQ(thrown_class([&] { dds::sub::DataReader<go::WirelessController_>(sub, topic, q); }),
            "InconsistentPolicyError");
}

// WirelessController_'s type information and type map with its minimal type identifier changed
// wherever it occurs: the identifier no longer is the hash of the TypeObject that the map gives
// for it. The library registers the sertype, then refuses the topic when it checks the type.
namespace xt = davazad_go::msg::dds_::xtypes;
constexpr size_t minimal_id_at = 20,
                 id_size = 15;  // in the type information: kind byte, 14 hash bytes

template <size_t N>
std::array<uint8_t, N> with_minimal_id_changed(const uint8_t (&blob)[N]) {
  const uint8_t* id = xt::WirelessController_type_info + minimal_id_at;
  std::array<uint8_t, N> b;
  std::copy(std::begin(blob), std::end(blob), b.begin());
  for (auto it = b.begin(); (it = std::search(it, b.end(), id, id + id_size)) != b.end();
       it += id_size)
    it[id_size - 1] ^= 0x01;
  return b;
}

const uint8_t* unchecked_type_info(size_t& size) {
  static const auto blob = with_minimal_id_changed(xt::WirelessController_type_info);
  size = blob.size();
  return blob.data();
}

const uint8_t* unchecked_type_map(size_t& size) {
  static const auto blob = with_minimal_id_changed(xt::WirelessController_type_map);
  size = blob.size();
  return blob.data();
}

// Every way the library refuses a topic, before it takes the sertype or after it registered it,
// leaves the sertype released once: a sertype freed behind the library's back is still found
// by the next lookup, and one released twice is freed twice (both fail under AddressSanitizer,
// as a leak does under its leak check at exit).
TEST(Entities, RefusedTopicsLeaveTheTypeRegistryIntact) {
  using dds::topic::qos::TopicQos;
  using org::eclipse::cyclonedds::topic::TopicDelegate;
  using org::eclipse::cyclonedds::topic::TypeSupport;
  const TypeSupport& plain =
      org::eclipse::cyclonedds::topic::type_support<go::WirelessController_>();
  TypeSupport unchecked = plain;
  unchecked.type_name = "ddscxx_test::Unchecked";
  unchecked.type_info = &unchecked_type_info;
  unchecked.type_map = &unchecked_type_map;
  const TopicQos defaults;
  TopicQos transient;
  transient.policy(
      dds::core::policy::Durability(dds::core::policy::DurabilityKind::TRANSIENT_LOCAL));

  auto dp = lo_participant();
  TopicDelegate existing(dp, "ddscxx/refused", plain, defaults);
  const struct {
    const char* what;
    const char* name;
    const TypeSupport& ts;
    const TopicQos& qos;
    const char* thrown;
  } table[] = {
      {"invalid name", "bad topic*name", plain, defaults, "InvalidArgumentError"},
      {"type identifier that is not its TypeObject's", "ddscxx/unchecked", unchecked, defaults,
       "InvalidArgumentError"},
      {"QoS other than the existing topic's", "ddscxx/refused", plain, transient,
       "InconsistentPolicyError"},
  };
  for (int round = 0; round < 2; round++) {  // the second round looks the same types up again
    for (const auto& row : table) {
      EXPECT_EQ(thrown_class([&] { TopicDelegate(dp, row.name, row.ts, row.qos); }), row.thrown)
          << row.what;
    }
  }
  // The registered type still serves new topics and the existing one.
  EXPECT_FALSE(dds::topic::Topic<go::WirelessController_>(dp, "ddscxx/refused/other").is_nil());
  EXPECT_FALSE(dds::topic::Topic<go::WirelessController_>(dp, "ddscxx/refused").is_nil());
}

}  // namespace
