#pragma once
// Samples taken from a reader: each one's data and its info. The container owns its samples;
// they stay valid until it goes.

#include <cstddef>
#include <vector>

namespace dds {
namespace sub {

class SampleInfo {
public:
  bool valid() const { return valid_; }
  bool valid_ = false;
};

template <typename T>
class Sample {
public:
  const T& data() const { return data_; }
  const SampleInfo& info() const { return info_; }
  T data_;
  SampleInfo info_;
};

template <typename T>
class LoanedSamples {
public:
  using const_iterator = typename std::vector<Sample<T>>::const_iterator;
  using iterator = const_iterator;

  const_iterator begin() const { return samples_.begin(); }
  const_iterator end() const { return samples_.end(); }
  size_t length() const { return samples_.size(); }
  const Sample<T>& operator[](size_t i) const { return samples_[i]; }

  std::vector<Sample<T>> samples_;
};

}  // namespace sub
}  // namespace dds
