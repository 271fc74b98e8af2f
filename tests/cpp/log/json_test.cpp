// The JSON reader: number classes, structures, strings with NULs, malformed texts and their
// offsets, and refused deep nesting.

#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "davazad/common/json/json.hpp"

namespace davazad::common {
namespace {

// Each case pairs a text with the class the reader should pick and its value as a long double,
// wide enough to compare every class's result on one scale.
struct NumberCase {
  const char* text;
  const std::type_info& type;
  long double value;
};

TEST(JsonReader, NumbersTakeTheFirstClassThatHoldsThem) {
  // The cases walk each boundary: "2147483648" is one past the int range and becomes unsigned int,
  // "4294967296" is past that and becomes long, "-2147483649" below int also becomes long, and
  // "18446744073709551616" is past unsigned long and falls to double. A point or an exponent makes
  // a double even for a whole value such as "5.0".
  const NumberCase cases[] = {
      {"5", typeid(int), 5},
      {"-5", typeid(int), -5},
      {"-2147483648", typeid(int), -2147483648.0L},
      {"2147483648", typeid(unsigned int), 2147483648.0L},
      {"4294967295", typeid(unsigned int), 4294967295.0L},
      {"4294967296", typeid(long), 4294967296.0L},
      {"-2147483649", typeid(long), -2147483649.0L},
      {"18446744073709551615", typeid(unsigned long), 18446744073709551615.0L},
      {"18446744073709551616", typeid(double), 18446744073709551616.0L},
      {"5.0", typeid(double), 5},
      {"1e3", typeid(double), 1000},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Any value = FromJsonString(c.text);
    // ASSERT ends this case on a wrong class, so the value check below never runs on it; the
    // streamed name shows the class actually produced.
    ASSERT_EQ(value.GetTypeInfo(), c.type) << value.GetTypeInfo().name();
    EXPECT_EQ(AnyNumberCast<long double>(value), c.value);
  }
}

TEST(JsonReader, ObjectsArraysAndScalars) {
  const Any value =
      FromJsonString(R"({"b": [true, null, "x"], "a": {"Level": "INFO", "Level": "DEBUG"}})");
  const AnyMap& root = AnyCast<AnyMap>(value);
  ASSERT_EQ(root.size(), 2u);
  // A repeated name keeps its last value.
  const AnyMap& a = AnyCast<AnyMap>(root.at("a"));
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(AnyCast<std::string>(a.at("Level")), "DEBUG");
  const AnyVector& b = AnyCast<AnyVector>(root.at("b"));
  ASSERT_EQ(b.size(), 3u);
  EXPECT_TRUE(AnyCast<bool>(b[0]));
  // JSON null comes back as an empty Any, not as a value of its own class.
  EXPECT_TRUE(b[1].Empty());
  EXPECT_EQ(AnyCast<std::string>(b[2]), "x");
}

TEST(JsonReader, StringsKeepEscapedNul) {
  const Any value = FromJsonString(R"({"k\u0000ey": "a\u0000b"})");
  const AnyMap& root = AnyCast<AnyMap>(value);
  // Built with an explicit length of 4 so the NUL stays inside the key; the const char* form alone
  // would stop at it.
  const std::string key("k\0ey", 4);
  ASSERT_EQ(root.count(key), 1u);
  EXPECT_EQ(AnyCast<std::string>(root.at(key)), std::string("a\0b", 3));
}

TEST(JsonReader, EmptyTextIsEmptyValue) {
  // Empty text gives an empty value without throwing, while text of only spaces throws, as the
  // offset-3 case below shows.
  EXPECT_TRUE(FromJsonString("").Empty());
  EXPECT_TRUE(FromJsonString("null").Empty());
}

struct BadCase {
  std::string text;
  const char* message;
};

TEST(JsonReader, MalformedTextsReportTheOffset) {
  // Offsets count bytes from 0 to where parsing stopped: "   " fails at 3, its end; "{} {}" at 3,
  // the second root; the trailing-comma object at 8, its closing brace; the comment at 0; the
  // missing colon at 5, before any bracket nests.
  const BadCase cases[] = {
      {"   ", "parse json error. at offset:3"},
      {"{} {}", "parse json error. at offset:3"},
      {"{\"a\": 1,}", "parse json error. at offset:8"},
      {"// c\n{}", "parse json error. at offset:0"},
      // The text is taken by its length: a NUL inside it is not an end.
      {std::string("{}\0{}", 5), "parse json error. at offset:2"},
      // Too deep: refused at the offending bracket, unless the text fails earlier.
      {std::string(kJsonMaxDepth + 10, '['), "parse json error. at offset:256"},
      {"{\"a\" 1, \"b\": " + std::string(kJsonMaxDepth + 10, '['), "parse json error. at offset:5"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      FromJsonString(c.text);
      ADD_FAILURE() << "no exception";
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), c.message);
      // Every malformed text carries the code 1005, whatever its fault.
      EXPECT_EQ(e.GetCode(), 1005);
    }
  }
  // White space after the root is fine.
  EXPECT_NO_THROW(FromJsonString("{}  \n\t"));
}

TEST(JsonReader, DeepNestingIsRefusedNotACrash) {
  // Exactly kJsonMaxDepth nested arrays is the deepest text still accepted.
  const std::string deepest(kJsonMaxDepth, '[');
  EXPECT_NO_THROW(FromJsonString(deepest + std::string(kJsonMaxDepth, ']')));
  // Brackets inside strings do not count.
  EXPECT_NO_THROW(FromJsonString("[\"" + std::string(100000, '[') + "\"]"));
  // A million unclosed brackets must end in a JsonException, with the process still running.
  const std::string hostile(1000000, '[');
  EXPECT_THROW(FromJsonString(hostile), JsonException);
}

}  // namespace
}  // namespace davazad::common
