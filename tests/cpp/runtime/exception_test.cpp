// Exceptions: each class's code, name and text, the recorded throw site, copies and moves, and
// the checks of operating-system results, aborting ones included.

#include "davazad/common/exception.hpp"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace davazad::common;

namespace {

// One row per exception class: a factory that builds it behind an Exception pointer, plus the
// expected class name and code.
struct ClassCase {
  std::function<std::unique_ptr<Exception>(const std::string&)> make;
  const char* name;
  int32_t code;
};

template <typename E>
ClassCase Case(const char* name, int32_t code) {
  // The lambda captures nothing, so each row carries only the type chosen by E.
  return {[](const std::string& m) { return std::unique_ptr<Exception>(new E(m)); }, name, code};
}

}  // namespace

TEST(Exception, EachClassCarriesItsCodeAndNameAndRendersOneLineWithoutSite) {
  const ClassCase classes[] = {
      Case<CommonException>("CommonException", 1001),
      Case<BadCastException>("BadCastException", 1002),
      Case<FutureException>("FutureException", 1003),
      Case<FutureFaultException>("FutureFaultException", 1004),
      Case<JsonException>("JsonException", 1005),
      Case<SystemException>("SystemException", 1006),
      Case<FileException>("FileException", 1007),
      Case<IOException>("IOException", 1009),
      Case<LockException>("LockException", 1010),
      Case<TimeoutException>("TimeoutException", 1012),
      Case<DdsException>("DdsException", 2001),
  };
  for (const ClassCase& c : classes) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Exception> e = c.make("went wrong: 42");
    EXPECT_EQ(e->GetCode(), c.code);
    EXPECT_EQ(e->GetClassName(), c.name);
    EXPECT_STREQ(e->what(), "went wrong: 42");
    // Without a throw site, ToString is one line, "Catch <name> code:<code>, message:<text>",
    // ending in a newline.
    EXPECT_EQ(e->ToString(), std::string("Catch ") + c.name + " code:" + std::to_string(c.code) +
                                 ", message:went wrong: 42\n");
  }
  // The base class reports its own name whatever code it is given.
  EXPECT_EQ(Exception(-1, "x").GetClassName(), "Exception");
}

TEST(Exception, IncompleteSiteKeepsTextFormToOneLine) {
  struct SiteCase {
    const char* file;
    const char* function;
    int32_t line;
  } cases[] = {
      {"", "void f()", 3}, {"a.cpp", "", 3}, {"a.cpp", "void f()", 0}, {"a.cpp", "void f()", -4}};
  // Each case leaves one part of the site unusable: an empty file, an empty function, or a line of
  // zero or below. Any one of these drops the " at ..." line.
  for (const SiteCase& c : cases) {
    CommonException e("m");
    e.Init(c.file, c.function, c.line);
    EXPECT_EQ(e.ToString(), "Catch CommonException code:1001, message:m\n");
  }
}

namespace {

// ThrowDds sets these just before it throws, so the test can compare them with the site the macro
// records.
int gThrowLine = 0;
std::string gThrowFunction;

void ThrowDds(int value) {
  gThrowFunction = __PRETTY_FUNCTION__;
  // __LINE__ + 1 is the line of DAVAZAD_THROW below, so these two lines must stay adjacent.
  gThrowLine = __LINE__ + 1;
  DAVAZAD_THROW(DdsException, "bad value " + std::to_string(value));
}

}  // namespace

TEST(Exception, ThrowRecordsTheRealSiteAndKeepsTheDynamicClass) {
  try {
    ThrowDds(7);
    FAIL() << "nothing thrown";
  } catch (const Exception& e) {
    EXPECT_EQ(e.GetClassName(), "DdsException");
    EXPECT_EQ(e.GetCode(), 2001);
    // Caught through the base, the object still has its derived type, so the macro throws the
    // named class itself.
    EXPECT_NE(dynamic_cast<const DdsException*>(&e), nullptr);
    EXPECT_EQ(e.GetFile(), __FILE__);
    EXPECT_EQ(e.GetFunction(), gThrowFunction);
    EXPECT_EQ(e.GetLine(), gThrowLine);
    // With a full site, the text gains a second line naming file, line and function, also ending
    // in a newline.
    EXPECT_EQ(e.ToString(), "Catch DdsException code:2001, message:bad value 7\n at __FILE__:" +
                                std::string(__FILE__) + ", __LINE__:" + std::to_string(gThrowLine) +
                                ", __FUNCTION__:" + gThrowFunction + "\n");
  }
}

TEST(Exception, CopyAndMoveKeepEveryFieldInBothObjects) {
  TimeoutException source("late");
  source.Init("f.cpp", "int g(long)", 12);
  TimeoutException copy(source);
  TimeoutException moved(std::move(source));
  // source is checked after the move as well: every field must still be in it, so moving leaves
  // the source intact.
  for (const TimeoutException* e : {&source, &copy, &moved}) {
    EXPECT_EQ(e->GetCode(), 1012);
    EXPECT_EQ(e->GetMessage(), "late");
    EXPECT_EQ(e->GetFile(), "f.cpp");
    EXPECT_EQ(e->GetFunction(), "int g(long)");
    EXPECT_EQ(e->GetLine(), 12);
  }
}

TEST(Assertion, DebugChecksReportOnlyFailuresAndReturnTheResult) {
  // The true argument selects the debug form, which prints a failure line to standard output
  // instead of aborting. AssertEqual passes when the result equals the expected value. The errno
  // form also passes when errno equals the given code, and the Ex form also passes on a zero
  // result. Every form returns the result unchanged.
  struct AssertCase {
    const char* what;
    int errnoBefore;
    std::function<int32_t()> call;
    int32_t result;
    bool fails;
  } cases[] = {
      {"equal holds", 0, [] { return AssertEqual(3, 3, true, "a.cpp", "f", 1); }, 3, false},
      {"equal differs, errno irrelevant", EAGAIN,
       [] { return AssertEqual(3, 4, true, "a.cpp", "f", 1); }, 3, true},
      {"errno form, errno matches", EAGAIN,
       [] { return AssertEqual(3, 4, EAGAIN, true, "a.cpp", "f", 1); }, 3, false},
      {"errno form, errno differs", EINTR,
       [] { return AssertEqual(3, 4, EAGAIN, true, "a.cpp", "f", 1); }, 3, true},
      {"errno form, result matches", EINTR,
       [] { return AssertEqual(4, 4, EAGAIN, true, "a.cpp", "f", 1); }, 4, false},
      {"ex, zero result", EINTR, [] { return AssertEqualEx(0, 4, EAGAIN, true, "a.cpp", "f", 1); },
       0, false},
      {"ex, expected result", EINTR,
       [] { return AssertEqualEx(3, 3, EAGAIN, true, "a.cpp", "f", 1); }, 3, false},
      {"ex, expected errno", EAGAIN,
       [] { return AssertEqualEx(3, 4, EAGAIN, true, "a.cpp", "f", 1); }, 3, false},
      {"ex, all differ", EINTR, [] { return AssertEqualEx(3, 4, EAGAIN, true, "a.cpp", "f", 1); },
       3, true},
      {"not equal holds", 0, [] { return AssertNotEqual(3, -1, true, "a.cpp", "f", 1); }, 3, false},
      {"not equal fails", 0, [] { return AssertNotEqual(-1, -1, true, "a.cpp", "f", 1); }, -1,
       true},
  };
  for (const AssertCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    // errno is set just before the call because the errno forms read it; capture already started,
    // so a printed line is caught.
    errno = c.errnoBefore;
    const int32_t r = c.call();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(out.find(" UT_ASSERT DEBUG at ") != std::string::npos, c.fails) << out;
    // A passing check prints nothing at all.
    EXPECT_EQ(out.empty(), !c.fails) << out;
  }
}

TEST(Assertion, FailureLineNamesTimeThreadSiteResultAndErrno) {
  const long tid = syscall(SYS_gettid);
  testing::internal::CaptureStdout();
  errno = ENOENT;
  AssertEqual(5, 0, true, "dir/x.cpp", "void X::Y(int)", 77);
  const std::string out = testing::internal::GetCapturedStdout();
  // The line holds a bracketed number, the thread id, the site, the result and errno, and ends in
  // one newline.
  const std::regex line(
      "\\[[0-9]+\\] \\[" + std::to_string(tid) +
      "\\] UT_ASSERT DEBUG at __FILE__:dir/x\\.cpp, __FUNCTION__:void X::Y\\(int\\), "
      "__LINE__:77, r:5, errno:" +
      std::to_string(ENOENT) + "\n");
  EXPECT_TRUE(std::regex_match(out, line)) << out;
}

TEST(AssertionDeathTest, NonDebugFailurePrintsAbortLineAndAborts) {
  // The threadsafe style re-executes the test binary for the child instead of forking the running
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With debug off, a failing check prints an ABORT line and raises SIGABRT. EXPECT_EXIT matches
  // its pattern against standard error, hence the dup2.
  EXPECT_EXIT(
      {
        // The line goes to standard output; send it where the death test looks.
        dup2(2, 1);
        AssertNotEqual(-1, -1, false, "t.cpp", "int main()", 9);
      },
      testing::KilledBySignal(SIGABRT),
      "UT_ASSERT ABORT at __FILE__:t\\.cpp, __FUNCTION__:int main\\(\\), __LINE__:9, r:-1");
}
