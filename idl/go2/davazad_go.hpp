#pragma once
// Everything of the davazad_go message types: structs, CDR operations and topic traits.

#include "idl/go2/davazad_go_cdr.hpp"
#include "idl/go2/davazad_go_traits.hpp"
