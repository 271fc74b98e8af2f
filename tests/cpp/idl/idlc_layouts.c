/* Compiled as C against the headers that idlc generates at build time. */

#include "idlc_layouts.h"

#include "davazad_go.h"
#include "davazad_hg.h"

#define C_TYPE(f, t) f##_msg_dds__##t

const struct idlc_layout idlc_layouts[] = {
#define TYPE(f, t) {#f "::msg::dds_::" #t, "", 0, sizeof(C_TYPE(f, t))},
#define MEMBER(f, t, m) \
  {#f "::msg::dds_::" #t, #m, offsetof(C_TYPE(f, t), m), sizeof(((C_TYPE(f, t)*)0)->m)},
#include "message_members.def"
#undef TYPE
#undef MEMBER
};

const size_t idlc_layout_count = sizeof idlc_layouts / sizeof idlc_layouts[0];
