// The JSON reader over rapidjson: depth check before parsing, refusal of embedded NULs, and
// the conversion of the document to Any.

#include "davazad/common/json/json.hpp"

#include <rapidjson/document.h>

#include "davazad/common/exception.hpp"

namespace davazad::common {
namespace {

using JsonDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>>;
using JsonValue = JsonDocument::ValueType;

constexpr size_t kParseStackCapacity = 1024;

// Finds the first bracket that opens a level deeper than kJsonMaxDepth, outside strings, the way
// the parser sees the text while it finds no error. Returns the text size when there is none.
size_t FindTooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) {
        return i;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

Any ValueToAny(const JsonValue& value);

Any ValueToNumber(const JsonValue& value) {
  if (value.IsDouble()) {
    return Any(value.GetDouble());
  }
  if (value.IsInt()) {
    return Any(static_cast<int>(value.GetInt()));
  }
  if (value.IsUint()) {
    return Any(static_cast<unsigned int>(value.GetUint()));
  }
  if (value.IsInt64()) {
    return Any(static_cast<long>(value.GetInt64()));
  }
  if (value.IsUint64()) {
    return Any(static_cast<unsigned long>(value.GetUint64()));
  }
  DAVAZAD_THROW(JsonException, "unknown number value type");
}

Any ObjectToAny(const JsonValue& value) {
  AnyMap object;
  for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
    const std::string key(member->name.GetString(), member->name.GetStringLength());
    object[key] = ValueToAny(member->value);
  }
  return Any(object);
}

Any ArrayToAny(const JsonValue& value) {
  AnyVector array;
  array.reserve(value.Size());
  for (auto element = value.Begin(); element != value.End(); ++element) {
    array.push_back(ValueToAny(*element));
  }
  return Any(array);
}

Any ValueToAny(const JsonValue& value) {
  switch (value.GetType()) {
    case rapidjson::kNullType:
      return Any();
    case rapidjson::kFalseType:
      return Any(false);
    case rapidjson::kTrueType:
      return Any(true);
    case rapidjson::kObjectType:
      return ObjectToAny(value);
    case rapidjson::kArrayType:
      return ArrayToAny(value);
    case rapidjson::kStringType:
      return Any(std::string(value.GetString(), value.GetStringLength()));
    case rapidjson::kNumberType:
      return ValueToNumber(value);
  }
  DAVAZAD_THROW(JsonException,
                "unknown value type:" + std::to_string(static_cast<int>(value.GetType())));
}

}  // namespace

Any FromJsonString(const std::string& text) {
  if (text.empty()) {
    return Any();
  }
  // Of a text nested too deep only the part before the offending bracket is parsed. That part
  // fails where the whole text would first fail: at an earlier error, or at the bracket itself;
  // it can pass only by ending at a NUL, which the check below refuses.
  const size_t parsed = FindTooDeep(text);
  JsonDocument document(nullptr, kParseStackCapacity);
  document.Parse(text.data(), parsed);
  if (document.HasParseError()) {
    DAVAZAD_THROW(JsonException,
                  "parse json error. at offset:" + std::to_string(document.GetErrorOffset()));
  }
  // The parser takes a NUL byte for the end of the text, so content after one would be ignored;
  // after a successful parse any NUL lies behind the root value, which is trailing content.
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    DAVAZAD_THROW(JsonException, "parse json error. at offset:" + std::to_string(nul));
  }
  return ValueToAny(document);
}

}  // namespace davazad::common
