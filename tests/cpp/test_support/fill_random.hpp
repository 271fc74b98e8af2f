#pragma once
// Random message values for the tests and the benchmarks: every member of a message type
// random, integers over their whole range, floats finite and varied. Padding keeps what the
// type's constructor left there (zeros), as after any decoding.

#include <cstdint>
#include <random>
#include <type_traits>

#include "idl/message_cdr.hpp"

namespace test_support {

template <typename T>
void fill_random(T& v, std::mt19937& rng) {
  namespace cdr = org::eclipse::cyclonedds::core::cdr;
  if constexpr (std::is_floating_point_v<T>) {
    v = std::uniform_real_distribution<T>(-1e4, 1e4)(rng);
  } else if constexpr (std::is_integral_v<T>) {
    v = static_cast<T>(rng());
  } else if constexpr (cdr::cdr_members<T>::is_message) {
    for (uint32_t id = 0; id < cdr::cdr_members<T>::count; ++id) {
      cdr::cdr_members<T>::visit(v, id, [&](auto& m) {
        fill_random(m, rng);
        return true;
      });
    }
  } else {  // an array
    for (auto& e : v) {
      fill_random(e, rng);
    }
  }
}

}  // namespace test_support
