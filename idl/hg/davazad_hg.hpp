#pragma once
// Everything of the davazad_hg message types: structs, CDR operations and topic traits.

#include "idl/hg/davazad_hg_cdr.hpp"
#include "idl/hg/davazad_hg_traits.hpp"
