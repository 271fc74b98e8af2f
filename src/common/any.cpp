// The run-time test of whether a value held by Any is one of the number types.

#include "davazad/common/any.hpp"

namespace davazad::common {

namespace detail {

bool IsAnyNumberType(const std::type_info& type) {
  return type == typeid(bool) || type == typeid(signed char) || type == typeid(unsigned char) ||
         type == typeid(short) || type == typeid(unsigned short) || type == typeid(int) ||
         type == typeid(unsigned int) || type == typeid(long) || type == typeid(unsigned long) ||
         type == typeid(float) || type == typeid(double) || type == typeid(long double);
}

}  // namespace detail

}  // namespace davazad::common
