// Topic creation from our sertype, with the reference counting that keeps the sertype valid
// whether the library takes it, takes an equal older one instead, or refuses the topic.

#include "dds/topic/Topic.hpp"

#include <dds/ddsi/ddsi_sertype.h>

namespace org::eclipse::cyclonedds::topic {

namespace {

// Whether a refused topic left the reference it was given with the caller, who holds one more.
// The library may have registered the sertype before it refused the topic (when it checks the
// type); a registered one is still counted for the caller. An unregistered one is known to the
// caller and the library alone, so its count tells: the library drops the given reference at
// once when it takes an equal sertype that was registered before instead.
bool still_given(const ddsi_sertype* st) {
  const uint32_t flags_refc = ddsrt_atomic_ld32(&st->flags_refc);
  return (flags_refc & DDSI_SERTYPE_REGISTERED) != 0 || (flags_refc & DDSI_SERTYPE_REFC_MASK) == 2;
}

}  // namespace

TopicDelegate::TopicDelegate(const dds::domain::DomainParticipant& dp, const std::string& name,
                             const TypeSupport& ts, const dds::topic::qos::TopicQos& qos)
    : EntityDelegate(0), participant_(dp) {
  const dds_entity_t pp = dp->get_ddsc_entity();
  ddsi_sertype* st = make_sertype(ts);
  // A reference of our own across the call keeps `st` readable whatever the library did with the
  // one it is given. Every release goes through the library's count, which also takes a
  // registered sertype out of the domain: freeing one directly would leave the domain's table
  // pointing at freed memory for the next lookup.
  ddsi_sertype_ref(st);
  ddsi_sertype* used =
      st;  // on success, the library's sertype for the type, maybe an older equal one
  const dds_entity_t h =
      dds_create_topic_sertype(pp, name.c_str(), &used, qos.ddsc_qos(), nullptr, nullptr);
  if (h < 0 && still_given(st)) ddsi_sertype_unref(st);
  ddsi_sertype_unref(st);
  handle_ = core::check_retcode(h, "create topic");
}

}  // namespace org::eclipse::cyclonedds::topic
