// Our structs against the C types that idlc generates from the same IDL: every struct size
// and every member offset and size must agree.

#include <cstddef>
#include <string>
#include <vector>

#include "idl/idlc_layouts.h"
#include "idl/messages.hpp"

namespace {

struct Layout {
  std::string type;
  std::string member;
  std::size_t offset;
  std::size_t size;
};

std::vector<Layout> OurLayouts() {
  return {
#define TYPE(f, t) {#f "::msg::dds_::" #t, "", 0, sizeof(f::msg::dds_::t)},
#define MEMBER(f, t, m) \
  {#f "::msg::dds_::" #t, #m, offsetof(f::msg::dds_::t, m), sizeof(f::msg::dds_::t::m)},
#include "idl/message_members.def"
#undef TYPE
#undef MEMBER
  };
}

TEST(IdlcLayout, StructSizesAndMemberOffsetsMatchGeneratedCTypes) {
  const std::vector<Layout> ours = OurLayouts();
  ASSERT_EQ(ours.size(), idlc_layout_count);
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const idlc_layout& c = idlc_layouts[i];
    SCOPED_TRACE(ours[i].type + " " + ours[i].member);
    ASSERT_EQ(ours[i].type, c.type);
    ASSERT_EQ(ours[i].member, c.member);
    EXPECT_EQ(ours[i].offset, c.offset);
    EXPECT_EQ(ours[i].size, c.size);
  }
}

}  // namespace
