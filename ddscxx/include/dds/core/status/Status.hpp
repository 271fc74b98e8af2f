/*
 * These are plain status records whose counters are public fields starting at zero, so a
 * default-built record reads as no events. Being public, the fields can be assigned directly by
 * whatever copies libddsc's structures in. Reads go through getters of the same name.
 */
#pragma once
// Communication statuses, copied from libddsc's status structures.

#include <cstdint>

namespace dds::core::status {

// The macro pastes a trailing underscore onto the name, so total_count() returns total_count_. It
// is undefined at the end of the file so it does not reach includers.
#define DDSCXX_COUNT(name) \
  int32_t name() const { return name##_; }

class PublicationMatchedStatus {
public:
  DDSCXX_COUNT(total_count)
  DDSCXX_COUNT(total_count_change)
  DDSCXX_COUNT(current_count)
  DDSCXX_COUNT(current_count_change)
  int32_t total_count_ = 0, total_count_change_ = 0, current_count_ = 0, current_count_change_ = 0;
};

class SubscriptionMatchedStatus {
public:
  DDSCXX_COUNT(total_count)
  DDSCXX_COUNT(total_count_change)
  DDSCXX_COUNT(current_count)
  DDSCXX_COUNT(current_count_change)
  int32_t total_count_ = 0, total_count_change_ = 0, current_count_ = 0, current_count_change_ = 0;
};

class RequestedDeadlineMissedStatus {
public:
  DDSCXX_COUNT(total_count)
  DDSCXX_COUNT(total_count_change)
  int32_t total_count_ = 0, total_count_change_ = 0;
};

class RequestedIncompatibleQosStatus {
public:
  DDSCXX_COUNT(total_count)
  DDSCXX_COUNT(total_count_change)
  uint32_t last_policy_id() const { return last_policy_id_; }
  int32_t total_count_ = 0, total_count_change_ = 0;
  uint32_t last_policy_id_ = 0;
};

class SampleRejectedStatus {
public:
  DDSCXX_COUNT(total_count)
  DDSCXX_COUNT(total_count_change)
  int32_t total_count_ = 0, total_count_change_ = 0;
};

class LivelinessChangedStatus {
public:
  DDSCXX_COUNT(alive_count)
  DDSCXX_COUNT(not_alive_count)
  DDSCXX_COUNT(alive_count_change)
  DDSCXX_COUNT(not_alive_count_change)
  int32_t alive_count_ = 0, not_alive_count_ = 0, alive_count_change_ = 0,
          not_alive_count_change_ = 0;
};

class SampleLostStatus {
public:
  DDSCXX_COUNT(total_count)
  DDSCXX_COUNT(total_count_change)
  int32_t total_count_ = 0, total_count_change_ = 0;
};

#undef DDSCXX_COUNT

}  // namespace dds::core::status
