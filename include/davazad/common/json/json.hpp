#pragma once
// The JSON reader of the log configuration: a text to Any, with a nesting limit.

#include <string>

#include "davazad/common/any.hpp"

namespace davazad::common {

// Documents nested deeper than this are refused, so a hostile text cannot exhaust the stack of
// the recursive parser and converter.
inline constexpr int kJsonMaxDepth = 256;

// Parses strict JSON into Any: object -> AnyMap (a repeated name keeps its last value),
// array -> AnyVector, string -> std::string (NULs kept), number -> double, int, unsigned int,
// long or unsigned long (the first class that holds it), boolean -> bool, null -> empty Any.
// An empty text gives an empty Any; any other failure is a JsonException.
Any FromJsonString(const std::string& text);

}  // namespace davazad::common
