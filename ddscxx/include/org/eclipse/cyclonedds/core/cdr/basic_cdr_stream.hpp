#pragma once
// XCDR1: members back to back, each primitive aligned to its size (at most 8), structs without
// headers of their own.

#include "org/eclipse/cyclonedds/core/cdr/cdr_stream.hpp"

namespace org::eclipse::cyclonedds::core::cdr {

class basic_cdr_stream : public cdr_stream {
public:
  static constexpr size_t max_alignment = 8;

  explicit basic_cdr_stream(endianness end = native_endianness())
      : cdr_stream(end, max_alignment) {}

  bool start_consecutive(bool /*is_array*/, bool /*primitive*/) { return position_valid(); }
  bool finish_consecutive() { return position_valid(); }
};

}  // namespace org::eclipse::cyclonedds::core::cdr
