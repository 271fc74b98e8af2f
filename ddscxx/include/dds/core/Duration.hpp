#pragma once
// A span of time as seconds and nanoseconds; infinite() is DDS's "no limit".

#include <cstdint>
#include <limits>

namespace dds::core {

class Duration {
public:
  Duration() = default;
  Duration(int64_t sec, uint32_t nanosec) : sec_(sec), nanosec_(nanosec) {}

  static Duration zero() { return Duration(); }
  static Duration infinite() { return Duration(std::numeric_limits<int64_t>::max(), 999999999u); }

  int64_t sec() const { return sec_; }
  uint32_t nanosec() const { return nanosec_; }
  bool operator==(const Duration& o) const { return sec_ == o.sec_ && nanosec_ == o.nanosec_; }

private:
  int64_t sec_ = 0;
  uint32_t nanosec_ = 0;
};

}  // namespace dds::core
