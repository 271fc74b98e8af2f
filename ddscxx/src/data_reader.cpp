/*
 * The type-independent side of a reader. The constructor creates the libddsc reader on the
 * subscriber's and topic's entities. take_all drains the reader in batches of serdata references
 * and decodes each one into storage that the typed delegate's SampleSink hands out. attach builds
 * a listener whose argument is this delegate, so the static Callbacks can turn libddsc status
 * structs into binding statuses and call the pure virtual dispatch operations. close removes the
 * listener before deleting the reader, so no callback can outlive the dispatchers.
 */
#include <cstdio>

#include <dds/ddsi/ddsi_serdata.h>

#include "dds/sub/DataReader.hpp"

namespace org::eclipse::cyclonedds::sub {

using namespace dds::core::status;

namespace {

// An exception must not unwind into the library's thread; it is reported and the call ends.
template <typename F>
void guarded(const char* what, F f) noexcept {
  // Both std::exceptions and any other thrown value are printed to stderr with the listener
  // operation's name and then swallowed; nothing is rethrown.
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "DataReaderListener %s failed: %s\n", what, e.what());
  } catch (...) {
    std::fprintf(stderr, "DataReaderListener %s failed\n", what);
  }
}

}  // namespace

// C-callable functions for libddsc; arg is the delegate pointer given to dds_create_listener in
// attach, and self casts it back.
struct AnyDataReaderDelegate::Callbacks {
  static AnyDataReaderDelegate* self(void* arg) { return static_cast<AnyDataReaderDelegate*>(arg); }

  static void data_available(dds_entity_t, void* arg) {
    guarded("on_data_available", [&] { self(arg)->dispatch_data_available(); });
  }
  static void requested_deadline_missed(dds_entity_t,
                                        const dds_requested_deadline_missed_status_t st,
                                        void* arg) {
    // Totals and current counts are cast to int32_t to fit the binding's fields; the change fields
    // are copied unchanged. The same pattern is used by every callback below.
    RequestedDeadlineMissedStatus s;
    s.total_count_ = static_cast<int32_t>(st.total_count);
    s.total_count_change_ = st.total_count_change;
    guarded("on_requested_deadline_missed",
            [&] { self(arg)->dispatch_requested_deadline_missed(s); });
  }
  static void requested_incompatible_qos(dds_entity_t,
                                         const dds_requested_incompatible_qos_status_t st,
                                         void* arg) {
    RequestedIncompatibleQosStatus s;
    s.total_count_ = static_cast<int32_t>(st.total_count);
    s.total_count_change_ = st.total_count_change;
    s.last_policy_id_ = st.last_policy_id;
    guarded("on_requested_incompatible_qos",
            [&] { self(arg)->dispatch_requested_incompatible_qos(s); });
  }
  static void sample_rejected(dds_entity_t, const dds_sample_rejected_status_t st, void* arg) {
    SampleRejectedStatus s;
    s.total_count_ = static_cast<int32_t>(st.total_count);
    s.total_count_change_ = st.total_count_change;
    guarded("on_sample_rejected", [&] { self(arg)->dispatch_sample_rejected(s); });
  }
  static void liveliness_changed(dds_entity_t, const dds_liveliness_changed_status_t st,
                                 void* arg) {
    LivelinessChangedStatus s;
    s.alive_count_ = static_cast<int32_t>(st.alive_count);
    s.not_alive_count_ = static_cast<int32_t>(st.not_alive_count);
    s.alive_count_change_ = st.alive_count_change;
    s.not_alive_count_change_ = st.not_alive_count_change;
    guarded("on_liveliness_changed", [&] { self(arg)->dispatch_liveliness_changed(s); });
  }
  static void subscription_matched(dds_entity_t, const dds_subscription_matched_status_t st,
                                   void* arg) {
    SubscriptionMatchedStatus s;
    s.total_count_ = static_cast<int32_t>(st.total_count);
    s.total_count_change_ = st.total_count_change;
    s.current_count_ = static_cast<int32_t>(st.current_count);
    s.current_count_change_ = st.current_count_change;
    guarded("on_subscription_matched", [&] { self(arg)->dispatch_subscription_matched(s); });
  }
  static void sample_lost(dds_entity_t, const dds_sample_lost_status_t st, void* arg) {
    SampleLostStatus s;
    s.total_count_ = static_cast<int32_t>(st.total_count);
    s.total_count_change_ = st.total_count_change;
    guarded("on_sample_lost", [&] { self(arg)->dispatch_sample_lost(s); });
  }
};

AnyDataReaderDelegate::AnyDataReaderDelegate(const dds::sub::Subscriber& sub,
                                             const dds::topic::TopicDelegate_ref& topic,
                                             const dds::sub::qos::DataReaderQos& qos)
    : EntityDelegate(
          core::check_retcode(dds_create_reader(sub->get_ddsc_entity(), topic->get_ddsc_entity(),
                                                qos.ddsc_qos(), nullptr),
                              "create reader")),
      subscriber_(sub),
      topic_(topic) {}

// Takes at most 32 samples per dds_takecdr call and stops after the first short batch. For
// example, 70 samples arrive as 32, 32 and 6, and the third batch ends the loop. With exactly 32,
// a second call returns 0 and ends it. A negative return throws through check_retcode.
void AnyDataReaderDelegate::take_all(SampleSink& sink) {
  constexpr uint32_t batch = 32;
  // Each filled entry holds one serdata reference that must be released exactly once, whether
  // decoding succeeds or not.
  ddsi_serdata* data[batch];
  dds_sample_info_t infos[batch];
  for (;;) {
    const int n =
        core::check_retcode(dds_takecdr(handle_, data, batch, infos, DDS_ANY_STATE), "take");
    int i = 0;
    try {
      for (; i < n; i++) {
        dds::sub::SampleInfo info;
        info.valid_ = infos[i].valid_data;
        // The sink gets a slot for every taken sample, invalid ones included, before any decoding
        // into it.
        void* sample = sink.next(info);
        // An invalid sample carries only the (untyped) instance key: the zero sample stands.
        const bool ok = !info.valid_ || ddsi_serdata_to_sample(data[i], sample, nullptr, nullptr);
        ddsi_serdata_unref(data[i]);
        if (!ok) {
          // Advanced before throwing because data[i] was already released above; the catch block
          // must only release the entries after it.
          i++;
          throw dds::core::InvalidDataError("take: a sample could not be decoded");
        }
      }
    } catch (...) {
      // Releases the references not yet visited in this batch, then rethrows. Samples already
      // handed to the sink stay there.
      for (; i < n; i++) ddsi_serdata_unref(data[i]);
      throw;
    }
    if (n < static_cast<int>(batch)) return;
  }
}

// An empty mask or an inactive listener clears the listener instead of installing one with no
// callbacks.
void AnyDataReaderDelegate::attach(bool active, const StatusMask& mask) {
  if (!active || mask == StatusMask::none()) {
    // Waits until a listener call that is running has returned.
    core::check_retcode(dds_set_listener(handle_, nullptr), "reset listener");
    return;
  }
  // The listener argument is this delegate, which Callbacks::self recovers; only statuses present
  // in the mask get a callback.
  dds_listener_t* l = dds_create_listener(this);
  if (mask.test(StatusMask::data_available()))
    dds_lset_data_available(l, Callbacks::data_available);
  if (mask.test(StatusMask::requested_deadline_missed()))
    dds_lset_requested_deadline_missed(l, Callbacks::requested_deadline_missed);
  if (mask.test(StatusMask::requested_incompatible_qos()))
    dds_lset_requested_incompatible_qos(l, Callbacks::requested_incompatible_qos);
  if (mask.test(StatusMask::sample_rejected()))
    dds_lset_sample_rejected(l, Callbacks::sample_rejected);
  if (mask.test(StatusMask::liveliness_changed()))
    dds_lset_liveliness_changed(l, Callbacks::liveliness_changed);
  if (mask.test(StatusMask::subscription_matched()))
    dds_lset_subscription_matched(l, Callbacks::subscription_matched);
  if (mask.test(StatusMask::sample_lost())) dds_lset_sample_lost(l, Callbacks::sample_lost);
  const dds_return_t rc = dds_set_listener(handle_, l);
  // Deleted before the result is checked, so a throwing check_retcode cannot leak the listener.
  dds_delete_listener(l);
  core::check_retcode(rc, "set listener");
}

void AnyDataReaderDelegate::close() noexcept {
  // Nothing to do without a handle or for a reader inherited through fork. delete_entity resets
  // handle_ to 0, so the base destructor's later delete_entity does nothing.
  if (handle_ <= 0 || !created_here()) return;
  // The result is ignored because close is noexcept.
  dds_set_listener(handle_, nullptr);
  delete_entity();
}

}  // namespace org::eclipse::cyclonedds::sub
