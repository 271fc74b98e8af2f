// Trimming, ASCII upper case and the suffix test.

#include "davazad/common/utility/string_helper.hpp"

#include <algorithm>

namespace davazad::common {
namespace {

// Changes only a to z, whatever the locale; all other bytes, including those of multibyte
// characters, pass unchanged.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Strips any of the characters in chars from both ends: Trim("  ab ", " ") gives "ab". A text made
// only of such characters gives "".
std::string Trim(const std::string& text, const char* chars) {
  const std::string::size_type first = text.find_first_not_of(chars);
  if (first == std::string::npos) {
    return std::string();
  }
  const std::string::size_type last = text.find_last_not_of(chars);
  return text.substr(first, last - first + 1);
}

std::string ToUpper(const std::string& text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
  return out;
}

// An empty suffix always matches. The case-insensitive path upper-cases only ASCII letters on both
// sides.
bool EndWith(const std::string& text, const std::string& suffix, bool caseSensitive) {
  if (suffix.size() > text.size()) {
    return false;
  }
  const std::string tail = text.substr(text.size() - suffix.size());
  return caseSensitive ? tail == suffix : ToUpper(tail) == ToUpper(suffix);
}

}  // namespace davazad::common
