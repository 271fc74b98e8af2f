#pragma once
// XCDR1: members back to back, each primitive aligned to its size (at most 8), structs without
// headers of their own.

#include "org/eclipse/cyclonedds/core/cdr/cdr_stream.hpp"

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace core {
namespace cdr {

class basic_cdr_stream : public cdr_stream {
 public:
  explicit basic_cdr_stream(endianness end = native_endianness()) : cdr_stream(end, 8) {}

  // Only final structs are encoded here: they need no member headers.
  bool start_struct(const entity_properties& props)
  {
    return position_valid() && props.e_ext == extensibility::ext_final;
  }
  bool finish_struct(const entity_properties&) { return position_valid(); }

  // Member bounds carry nothing in final types; a failed step already reported false.
  bool start_member(entity_properties* prop)
  {
    if (prop) prop->is_present = true;
    return true;
  }
  bool finish_member(entity_properties*) { return true; }

  bool start_consecutive(bool /*is_array*/, bool /*primitive*/) { return position_valid(); }
  bool finish_consecutive() { return position_valid(); }
};

}  // namespace cdr
}  // namespace core
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
