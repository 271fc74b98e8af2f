#include "dds/topic/Topic.hpp"

#include <dds/ddsi/ddsi_sertype.h>

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace topic {

TopicDelegate::TopicDelegate(const dds::domain::DomainParticipant& dp, const std::string& name,
                             const TypeSupport& ts, const dds::topic::qos::TopicQos& qos)
    : EntityDelegate(0), participant_(dp)
{
  const dds_entity_t pp = dp->get_ddsc_entity();
  ddsi_sertype* st = make_sertype(ts);
  // On success the library owns the sertype (or an equal one it already had); on failure we do.
  const dds_entity_t h = dds_create_topic_sertype(pp, name.c_str(), &st, qos.ddsc_qos(), nullptr, nullptr);
  if (h < 0) free_unregistered_sertype(st);
  handle_ = core::check_retcode(h, "create topic");
}

}  // namespace topic
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
