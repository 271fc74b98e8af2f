/*
 * Status masks are a thin wrapper over a uint32_t. Each named factory returns one standard bit,
 * operator| and |= combine bits, and test checks membership. to_ulong hands back the raw bits for
 * code that needs the plain integer.
 */
#pragma once
// Status masks with the bit values of the DDS standard (data-available is 0x400).

#include <cstdint>

namespace dds::core::status {

class StatusMask {
public:
  StatusMask() = default;
  // This constructor is explicit, so a raw integer never turns into a mask silently.
  explicit StatusMask(uint32_t mask) : mask_(mask) {}

  static StatusMask none() { return StatusMask(0); }
  static StatusMask requested_deadline_missed() { return StatusMask(0x0004); }
  static StatusMask requested_incompatible_qos() { return StatusMask(0x0040); }
  static StatusMask sample_lost() { return StatusMask(0x0080); }
  static StatusMask sample_rejected() { return StatusMask(0x0100); }
  static StatusMask data_available() { return StatusMask(0x0400); }
  static StatusMask liveliness_changed() { return StatusMask(0x1000); }
  static StatusMask subscription_matched() { return StatusMask(0x4000); }

  StatusMask operator|(const StatusMask& o) const { return StatusMask(mask_ | o.mask_); }
  StatusMask& operator|=(const StatusMask& o) {
    mask_ |= o.mask_;
    return *this;
  }
  bool operator==(const StatusMask& o) const { return mask_ == o.mask_; }
  bool operator!=(const StatusMask& o) const { return mask_ != o.mask_; }
  // test needs all of o's bits, not any. With mask 0x0400, test(0x0400 | 0x4000) is false. An
  // empty o always yields false, even against an empty mask.
  bool test(const StatusMask& o) const { return (mask_ & o.mask_) == o.mask_ && o.mask_ != 0; }
  uint32_t to_ulong() const { return mask_; }

private:
  uint32_t mask_ = 0;
};

}  // namespace dds::core::status
