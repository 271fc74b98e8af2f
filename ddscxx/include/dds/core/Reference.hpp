#pragma once
// Reference-counted handles: an entity lives while any handle to it exists; assigning
// dds::core::null drops this handle's reference.

#include <memory>

#include "dds/core/Exception.hpp"

namespace dds::core {

class null_type {};
inline constexpr null_type null{};

template <typename D>
class Reference {
public:
  using DELEGATE_T = D;
  using DELEGATE_REF_T = std::shared_ptr<D>;

  Reference() = default;
  Reference(null_type) {}
  explicit Reference(DELEGATE_REF_T d) : impl_(std::move(d)) {}

  Reference& operator=(null_type) {
    impl_.reset();
    return *this;
  }

  bool is_nil() const { return !impl_; }
  bool operator==(null_type) const { return is_nil(); }
  bool operator!=(null_type) const { return !is_nil(); }

  // The delegate; using a null handle is a caller's error, reported as such.
  D* operator->() const {
    if (!impl_) throw NullReferenceError("use of a null reference");
    return impl_.get();
  }
  const DELEGATE_REF_T& delegate() const {
    if (!impl_) throw NullReferenceError("use of a null reference");
    return impl_;
  }

protected:
  DELEGATE_REF_T impl_;
};

}  // namespace dds::core
