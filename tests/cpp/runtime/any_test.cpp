// Any: held text, emptiness, exact casts, number casts and their refusals, and deep copies.

#include "davazad/common/any.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace davazad::common;

namespace {

// Runs f and returns the message of the BadCastException it throws, checking code 1002. If f
// returns normally, it records a failure and returns empty. Other exception types propagate out of
// the test.
template <typename F>
std::string BadCastMessage(F&& f) {
  try {
    f();
  } catch (const BadCastException& e) {
    EXPECT_EQ(e.GetCode(), 1002);
    return e.GetMessage();
  }
  ADD_FAILURE() << "no BadCastException";
  return "";
}

}  // namespace

TEST(Any, CStringIsHeldAsStdString) {
  const char* text = "policy";
  Any a(text);
  EXPECT_TRUE(a.GetTypeInfo() == typeid(std::string));
  EXPECT_EQ(AnyCast<std::string>(a), "policy");
  // The held string owns its own copy of the characters, so its buffer is not the literal's
  // address.
  EXPECT_NE(AnyCast<std::string>(&a).c_str(), text);
  Any b;
  b = "x";
  EXPECT_EQ(AnyCast<std::string>(b), "x");
  // A modifiable buffer is copied as text too: changing the buffer later changes nothing held.
  char buffer[] = "mine";
  char* pointer = buffer;
  Any c(pointer);
  Any d;
  d = pointer;
  // The buffer changes after both c and d were set, so "mine" can only come from copies taken at
  // construction and at assignment.
  buffer[0] = 'X';
  EXPECT_EQ(AnyCast<std::string>(c), "mine");
  EXPECT_EQ(AnyCast<std::string>(d), "mine");
}

TEST(Any, EmptyReportsVoid) {
  EXPECT_TRUE(Any().Empty());
  EXPECT_TRUE(Any().GetTypeInfo() == typeid(void));
  EXPECT_FALSE(Any(0).Empty());
}

TEST(AnyCast, IsExactAndNamesBothTypesOnMismatch) {
  // 5L is held as long; AnyCast matches the exact type, so int is refused even though 5 fits.
  Any held5(5L);
  EXPECT_EQ(AnyCast<long>(held5), 5L);
  EXPECT_EQ(BadCastMessage([&] { AnyCast<int>(held5); }),
            std::string("AnyCast error. target type is ") + typeid(int).name() +
                ", but source type is " + typeid(long).name());
  // An empty Any names void as the source type in the message.
  EXPECT_EQ(BadCastMessage([] { AnyCast<std::string>(Any()); }),
            std::string("AnyCast error. target type is ") + typeid(std::string).name() +
                ", but source type is " + typeid(void).name());
}

TEST(AnyNumberCast, ConvertsEveryNumberTypeLikeTheLanguage) {
  // A float is held as float, so its double expectation is static_cast<double>(3.9f), not 3.9.
  // Conversion to int wraps like the language's integer conversion: 4294967295u gives -1 and
  // 4294967296L gives 0.
  struct Case {
    const char* what;
    Any value;
    long asLong;
    int asInt;
    double asDouble;
  } cases[] = {
      {"long", Any(5L), 5, 5, 5.0},
      {"negative double truncates", Any(-2.7), -2, -2, -2.7},
      {"float", Any(3.9f), 3, 3, static_cast<double>(3.9f)},
      {"long double", Any(-8.5L), -8, -8, -8.5},
      {"unsigned char", Any(static_cast<unsigned char>(200)), 200, 200, 200.0},
      {"signed char", Any(static_cast<signed char>(-3)), -3, -3, -3.0},
      {"short", Any(static_cast<short>(-300)), -300, -300, -300.0},
      {"unsigned short", Any(static_cast<unsigned short>(65535)), 65535, 65535, 65535.0},
      {"int", Any(-7), -7, -7, -7.0},
      {"unsigned int wraps into int", Any(4294967295u), 4294967295L, -1, 4294967295.0},
      {"long wraps into int", Any(4294967296L), 4294967296L, 0, 4294967296.0},
      {"unsigned long", Any(9ul), 9, 9, 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnyNumberCast<long>(c.value), c.asLong);
    // The pointer overload is exercised for int, and the reference overload for long and double.
    EXPECT_EQ(AnyNumberCast<int>(&c.value), c.asInt);
    EXPECT_EQ(AnyNumberCast<double>(c.value), c.asDouble);
  }
}

TEST(AnyNumberCast, RefusesWhatIsNotANumberOrCannotBeRepresented) {
  const std::string notNumber = "AnyNumberCast error. not number type";
  const std::string outOfRange = "AnyNumberCast error. value out of range";
  // long long counts as not a number, with the generic message, while bool is named by its type.
  // Range failures cover values beyond the target, negatives into unsigned, NaN and infinity.
  struct Case {
    const char* what;
    std::function<void()> cast;
    std::string message;
  } cases[] = {
      {"empty", [] { AnyNumberCast<int>(Any()); }, notNumber},
      {"string", [] { AnyNumberCast<int>(Any("12")); }, notNumber},
      {"target not a number", [] { AnyNumberCast<std::string>(Any(12)); }, notNumber},
      {"long long is not in the set", [] { AnyNumberCast<int>(Any(12LL)); }, notNumber},
      {"bool is never converted", [] { AnyNumberCast<int>(Any(true)); },
       std::string("AnyNumberCast error. unknown number type:") + typeid(bool).name()},
      {"double too large for int", [] { AnyNumberCast<int>(Any(1e30)); }, outOfRange},
      {"just above int", [] { AnyNumberCast<int>(Any(2147483648.0)); }, outOfRange},
      {"just below int", [] { AnyNumberCast<int>(Any(-2147483649.0)); }, outOfRange},
      {"negative into unsigned", [] { AnyNumberCast<unsigned int>(Any(-1.0)); }, outOfRange},
      {"NaN", [] { AnyNumberCast<long>(Any(std::nan(""))); }, outOfRange},
      {"infinity", [] { AnyNumberCast<long>(Any(std::numeric_limits<double>::infinity())); },
       outOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BadCastMessage(c.cast), c.message);
  }
  // The edges themselves still convert.
  EXPECT_EQ(AnyNumberCast<int>(Any(2147483647.9)), 2147483647);
  // Range is judged after truncation toward zero: 2147483647.9 truncates to INT_MAX, -2147483648.9
  // to INT_MIN and -0.5 to 0, while 2147483648.0 and -2147483649.0 fall outside.
  EXPECT_EQ(AnyNumberCast<int>(Any(-2147483648.9)), -2147483647 - 1);
  EXPECT_EQ(AnyNumberCast<unsigned int>(Any(-0.5)), 0u);
  // bool into bool is an exact match and converts, although bool never converts to int.
  EXPECT_EQ(AnyNumberCast<bool>(Any(true)), true);
}

TEST(Any, CopiesAreDeepAndAssignmentReplacesTheWholeValue) {
  AnyMap inner{{"level", Any(3)}};
  AnyMap map{
      {"name", Any("a")}, {"nested", Any(inner)}, {"list", Any(AnyVector{Any(1), Any("two")})}};
  Any source(map);
  Any copy(source);
  Any assigned;
  assigned = source;

  // Replacing copy's whole map with an int must leave source with all three entries and their
  // nested values, so the copy owned separate storage.
  copy = 17;
  EXPECT_EQ(AnyCast<int>(copy), 17);
  const AnyMap& kept = AnyCast<AnyMap>(source);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(AnyCast<std::string>(kept.at("name")), "a");
  EXPECT_EQ(AnyCast<int>(AnyCast<AnyMap>(kept.at("nested")).at("level")), 3);
  EXPECT_EQ(AnyCast<std::string>(AnyCast<AnyVector>(kept.at("list"))[1]), "two");
  // Different addresses show that assignment also gave assigned its own map.
  EXPECT_NE(&AnyCast<AnyMap>(assigned), &kept);
  EXPECT_EQ(AnyCast<AnyMap>(assigned).size(), 3u);

  Any& self = source;
  // Self-assignment through a reference must leave the value intact.
  source = self;
  EXPECT_EQ(AnyCast<AnyMap>(source).size(), 3u);

  Any other(2.5);
  // Swap exchanges the held values of both sides.
  source.Swap(other);
  EXPECT_EQ(AnyCast<double>(source), 2.5);
  EXPECT_EQ(AnyCast<AnyMap>(other).size(), 3u);
}
