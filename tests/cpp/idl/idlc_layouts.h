#pragma once
/* Sizes and member offsets of the C types that idlc generates from our IDL. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct idlc_layout {
  const char* type;   /* "davazad_go::msg::dds_::LowCmd_" */
  const char* member; /* empty for the row of the struct itself */
  size_t offset;
  size_t size;
};

extern const struct idlc_layout idlc_layouts[];
extern const size_t idlc_layout_count;

#ifdef __cplusplus
}
#endif
