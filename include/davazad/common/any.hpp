#pragma once
// Any, the type-erased value that configurations and futures carry, with the exact cast and
// the number cast that converts between number types and refuses values that do not fit.

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "davazad/common/exception.hpp"

namespace davazad::common {

// A type-erased, copyable value; every copy owns its own copy of the held value.
class Any {
public:
  class PlaceHolder {
  public:
    virtual ~PlaceHolder() = default;
    virtual const std::type_info& GetTypeInfo() const = 0;
    virtual PlaceHolder* Clone() const = 0;
  };

  template <typename T>
  class Holder : public PlaceHolder {
  public:
    explicit Holder(const T& value) : mValue(value) {}
    const std::type_info& GetTypeInfo() const override { return typeid(T); }
    PlaceHolder* Clone() const override { return new Holder<T>(mValue); }

    T mValue;
  };

  Any() : mHolder(nullptr) {}

  // A modifiable text pointer goes to the text constructor below too, so no Any ever holds a
  // pointer into a caller's buffer.
  template <typename T, typename = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value &&
                                                    !std::is_same<std::decay_t<T>, char*>::value>>
  Any(const T& value) : mHolder(new Holder<T>(value)) {}

  // Text is held as std::string, never as the pointer.
  Any(const char* text) : mHolder(new Holder<std::string>(std::string(text))) {}

  Any(const Any& other) : mHolder(other.mHolder ? other.mHolder->Clone() : nullptr) {}

  ~Any() { delete mHolder; }

  Any& Swap(Any& other) {
    PlaceHolder* held = mHolder;
    mHolder = other.mHolder;
    other.mHolder = held;
    return *this;
  }

  bool Empty() const { return mHolder == nullptr; }

  const std::type_info& GetTypeInfo() const {
    return mHolder ? mHolder->GetTypeInfo() : typeid(void);
  }

  // The new value is built before the swap, so a failed copy leaves this one unchanged.
  Any& operator=(Any other) { return Swap(other); }

  template <typename T, typename = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value &&
                                                    !std::is_same<std::decay_t<T>, char*>::value>>
  Any& operator=(const T& value) {
    Any(value).Swap(*this);
    return *this;
  }

  // Only for AnyCast and AnyNumberCast, after they have checked the held type.
  template <typename T>
  const T& HeldValueUnchecked() const {
    return static_cast<const Holder<T>*>(mHolder)->mValue;
  }

private:
  PlaceHolder* mHolder;
};

using AnyMap = std::map<std::string, Any>;
using AnyVector = std::vector<Any>;

template <typename T>
const T& AnyCast(const Any& value) {
  if (value.GetTypeInfo() != typeid(T)) {
    DAVAZAD_THROW(BadCastException, std::string("AnyCast error. target type is ") +
                                        typeid(T).name() + ", but source type is " +
                                        value.GetTypeInfo().name());
  }
  return value.HeldValueUnchecked<T>();
}

template <typename T>
const T& AnyCast(const Any* value) {
  return AnyCast<T>(*value);
}

namespace detail {

template <typename T>
constexpr bool kIsAnyNumber =
    std::is_same<T, bool>::value || std::is_same<T, signed char>::value ||
    std::is_same<T, unsigned char>::value || std::is_same<T, short>::value ||
    std::is_same<T, unsigned short>::value || std::is_same<T, int>::value ||
    std::is_same<T, unsigned int>::value || std::is_same<T, long>::value ||
    std::is_same<T, unsigned long>::value || std::is_same<T, float>::value ||
    std::is_same<T, double>::value || std::is_same<T, long double>::value;

bool IsAnyNumberType(const std::type_info& type);

// Converting a floating value that the integral target cannot represent is undefined in the
// language; such values (and NaN) are refused instead of producing an arbitrary number.
template <typename T, typename H>
T ConvertFloating(H held) {
  if constexpr (std::is_integral<T>::value && !std::is_same<T, bool>::value) {
    const long double v = held;
    const long double limit = std::ldexp(1.0L, std::numeric_limits<T>::digits);
    const bool fits =
        std::is_signed<T>::value ? (v > -limit - 1.0L && v < limit) : (v > -1.0L && v < limit);
    if (!fits) {
      DAVAZAD_THROW(BadCastException, "AnyNumberCast error. value out of range");
    }
  }
  return static_cast<T>(held);
}

template <typename T, typename H>
bool TryConvert(const Any& value, T& out) {
  if (value.GetTypeInfo() != typeid(H)) {
    return false;
  }
  const H held = value.HeldValueUnchecked<H>();
  if constexpr (std::is_floating_point<H>::value) {
    out = ConvertFloating<T>(held);
  } else {
    out = static_cast<T>(held);
  }
  return true;
}

}  // namespace detail

template <typename T>
T AnyNumberCast(const Any& value) {
  const std::type_info& held = value.GetTypeInfo();
  if constexpr (!detail::kIsAnyNumber<T>) {
    DAVAZAD_THROW(BadCastException, "AnyNumberCast error. not number type");
  } else {
    if (!detail::IsAnyNumberType(held)) {
      DAVAZAD_THROW(BadCastException, "AnyNumberCast error. not number type");
    }
    if (held == typeid(T)) {
      return value.HeldValueUnchecked<T>();
    }
    T out{};
    if (detail::TryConvert<T, float>(value, out) || detail::TryConvert<T, double>(value, out) ||
        detail::TryConvert<T, long double>(value, out) ||
        detail::TryConvert<T, signed char>(value, out) ||
        detail::TryConvert<T, unsigned char>(value, out) ||
        detail::TryConvert<T, short>(value, out) ||
        detail::TryConvert<T, unsigned short>(value, out) ||
        detail::TryConvert<T, int>(value, out) || detail::TryConvert<T, unsigned int>(value, out) ||
        detail::TryConvert<T, long>(value, out) ||
        detail::TryConvert<T, unsigned long>(value, out)) {
      return out;
    }
    DAVAZAD_THROW(BadCastException,
                  std::string("AnyNumberCast error. unknown number type:") + held.name());
  }
}

template <typename T>
T AnyNumberCast(const Any* value) {
  return AnyNumberCast<T>(*value);
}

}  // namespace davazad::common
