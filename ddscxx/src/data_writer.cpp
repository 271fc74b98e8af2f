// Writers: creation on a publisher and topic, writing (refused in a forked child), and the
// publication-matched status.

#include "dds/pub/DataWriter.hpp"

namespace org::eclipse::cyclonedds::pub {

DataWriterDelegate::DataWriterDelegate(const dds::pub::Publisher& pub,
                                       const dds::topic::TopicDelegate_ref& topic,
                                       const dds::pub::qos::DataWriterQos& qos)
    : EntityDelegate(
          core::check_retcode(dds_create_writer(pub->get_ddsc_entity(), topic->get_ddsc_entity(),
                                                qos.ddsc_qos(), nullptr),
                              "create writer")),
      publisher_(pub),
      topic_(topic) {}

void DataWriterDelegate::write(const void* sample) {
  // A forked child's write would go out under the parent's writer identity and sequence
  // numbers, and could wait on a lock that a thread of the parent held at the fork.
  if (!created_here())
    throw dds::core::PreconditionNotMetError(
        "write: the writer belongs to the process this one was forked from");
  core::check_retcode(dds_write(handle_, sample), "write");
}

dds::core::status::PublicationMatchedStatus DataWriterDelegate::publication_matched_status() {
  dds_publication_matched_status_t st;
  core::check_retcode(dds_get_publication_matched_status(handle_, &st),
                      "publication matched status");
  dds::core::status::PublicationMatchedStatus s;
  s.total_count_ = static_cast<int32_t>(st.total_count);
  s.total_count_change_ = st.total_count_change;
  s.current_count_ = static_cast<int32_t>(st.current_count);
  s.current_count_change_ = st.current_count_change;
  return s;
}

}  // namespace org::eclipse::cyclonedds::pub
