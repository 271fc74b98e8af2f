#pragma once
// Small text helpers: trimming, ASCII upper case, suffix test, and conversion to and from text.

#include <sstream>
#include <string>

#include "davazad/common/exception.hpp"

namespace davazad::common {

// White space as the C locale knows it: tab, line feed, vertical tab, form feed, carriage return,
// blank.
inline constexpr const char* kWhiteSpace = "\t\n\v\f\r ";

// Removes the given characters from both ends.
std::string Trim(const std::string& text, const char* chars = kWhiteSpace);

// ASCII upper case; other bytes are kept.
std::string ToUpper(const std::string& text);

// Whether text ends with suffix; with caseSensitive false, ASCII letters compare ignoring case.
bool EndWith(const std::string& text, const std::string& suffix, bool caseSensitive = true);

// Reads a whole text as a T; a text that is not exactly one T throws CommonException.
template <typename T>
T StringTo(const std::string& text) {
  std::istringstream in(text);
  T value{};
  in >> value;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
    DAVAZAD_THROW(CommonException, "string to value error. text:" + text);
  }
  return value;
}

template <typename T>
std::string ToString(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace davazad::common
