#pragma once
// Samples taken from a reader: each one's data and its info. They live in a buffer that the
// reader lends to one take at a time and reuses, so that a take allocates nothing once the
// buffer has grown to the largest take; they stay valid until the container goes, even if the
// reader goes first.

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace dds::sub {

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

namespace detail {

// A reader's reusable sample storage; `lent` is set while a LoanedSamples holds it.
template <typename T>
struct SampleBuffer {
  std::atomic<bool> lent{false};
  std::vector<Sample<T>> samples;
};

}  // namespace detail

template <typename T>
class LoanedSamples {
public:
  using const_iterator = const Sample<T>*;
  using iterator = const_iterator;

  LoanedSamples() = default;
  // Holds `buffer`, whose `lent` flag the caller has set, until this goes.
  explicit LoanedSamples(std::shared_ptr<detail::SampleBuffer<T>> buffer)
      : buffer_(std::move(buffer)) {}
  LoanedSamples(LoanedSamples&& other) noexcept : buffer_(std::move(other.buffer_)) {}
  LoanedSamples& operator=(LoanedSamples&& other) noexcept {
    if (this != &other) {
      give_back();
      buffer_ = std::move(other.buffer_);
    }
    return *this;
  }
  LoanedSamples(const LoanedSamples&) = delete;
  LoanedSamples& operator=(const LoanedSamples&) = delete;
  ~LoanedSamples() { give_back(); }

  const_iterator begin() const { return buffer_ ? buffer_->samples.data() : nullptr; }
  const_iterator end() const { return begin() + length(); }
  size_t length() const { return buffer_ ? buffer_->samples.size() : 0; }
  const Sample<T>& operator[](size_t i) const { return buffer_->samples[i]; }

private:
  void give_back() {
    if (buffer_) buffer_->lent.store(false, std::memory_order_release);
    buffer_.reset();
  }

  std::shared_ptr<detail::SampleBuffer<T>> buffer_;
};

}  // namespace dds::sub
