// Translation of the binding's failures into DdsException, with the text and the logging
// that callers and log readers rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "davazad/common/dds/dds_error.hpp"
#include "davazad/common/exception.hpp"
#include "davazad/common/log/log_store.hpp"
#include "davazad/common/log/logger.hpp"

namespace {

using namespace davazad::common;

// Each instantiation throws E built from the given text. As a plain function, it fits the
// function-pointer field of the table below.
template <typename E>
void Throw(const char* what) {
  throw E(what);
}

struct TranslationCase {
  void (*raise)(const char*);
  const char* className;
};

// Every dds::core exception class the translation must name, each paired with the text it must put
// after "Class:". A std::runtime_error is expected under the name std::exception.
const TranslationCase kCases[] = {
    {Throw<dds::core::Error>, "::dds::core::Error"},
    {Throw<dds::core::InvalidArgumentError>, "::dds::core::InvalidArgumentError"},
    {Throw<dds::core::TimeoutError>, "::dds::core::TimeoutError"},
    {Throw<dds::core::UnsupportedError>, "::dds::core::UnsupportedError"},
    {Throw<dds::core::AlreadyClosedError>, "::dds::core::AlreadyClosedError"},
    {Throw<dds::core::IllegalOperationError>, "::dds::core::IllegalOperationError"},
    {Throw<dds::core::NotEnabledError>, "::dds::core::NotEnabledError"},
    {Throw<dds::core::PreconditionNotMetError>, "::dds::core::PreconditionNotMetError"},
    {Throw<dds::core::ImmutablePolicyError>, "::dds::core::ImmutablePolicyError"},
    {Throw<dds::core::InconsistentPolicyError>, "::dds::core::InconsistentPolicyError"},
    {Throw<dds::core::OutOfResourcesError>, "::dds::core::OutOfResourcesError"},
    {Throw<dds::core::InvalidDowncastError>, "::dds::core::InvalidDowncastError"},
    {Throw<dds::core::NullReferenceError>, "::dds::core::NullReferenceError"},
    {Throw<dds::core::InvalidDataError>, "::dds::core::InvalidDataError"},
    {Throw<dds::core::Exception>, "::dds::core::Exception"},
    {Throw<std::runtime_error>, "std::exception"},
};

TEST(DdsErrorTranslation, EveryCaughtClassBecomesDdsExceptionWithItsName) {
  // The site values are arbitrary and must come back unchanged as the exception's file, function
  // and line. A null logger means nothing is logged.
  const DdsThrowSite site{"some/file.cpp", "void Some::Constructor()", 42};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.className);
    try {
      TranslateDdsError(nullptr, site, [&] { c.raise("it failed"); });
      ADD_FAILURE() << "nothing thrown";
    } catch (const DdsException& e) {
      // The message layout is the fixed prefix, the class name, then ", Message:" and the thrown
      // what(). The code is 2001 in every case.
      EXPECT_EQ(e.GetMessage(), std::string("Catch dds::core exception. Class:") + c.className +
                                    ", Message:it failed");
      EXPECT_EQ(e.GetCode(), 2001);
      EXPECT_EQ(e.GetFile(), "some/file.cpp");
      EXPECT_EQ(e.GetFunction(), "void Some::Constructor()");
      EXPECT_EQ(e.GetLine(), 42);
    }
  }
}

TEST(DdsErrorTranslation, AllocationFailureIsAStdException) {
  const DdsThrowSite site{"f", "g", 1};
  try {
    TranslateDdsError(nullptr, site, [] { throw std::bad_alloc(); });
    ADD_FAILURE() << "nothing thrown";
  } catch (const DdsException& e) {
    // Only the prefix is compared, since the text of std::bad_alloc's what() depends on the
    // standard library. rfind at position 0 returns 0 only for a prefix.
    EXPECT_EQ(e.GetMessage().rfind("Catch dds::core exception. Class:std::exception, Message:", 0),
              0u)
        << e.GetMessage();
  }
}

TEST(DdsErrorTranslation, OtherThrownObjectsPassThroughUnchanged) {
  const DdsThrowSite site{"f", "g", 1};
  // A thrown object that is not an exception is rethrown as it is, so the int reaches the caller.
  EXPECT_THROW(TranslateDdsError(nullptr, site, [] { throw 17; }), int);
}

TEST(DdsErrorTranslation, ThrowSiteIsTheCallersRealOne) {
  // The macro is expanded two lines below, in the TranslateDdsError call, so that is the line it
  // must record.
  const int line = __LINE__ + 2;
  try {
    TranslateDdsError(nullptr, DAVAZAD_DDS_THROW_SITE, [] { throw dds::core::Error("x"); });
    ADD_FAILURE() << "nothing thrown";
  } catch (const DdsException& e) {
    EXPECT_EQ(e.GetFile(), __FILE__);
    EXPECT_EQ(e.GetLine(), line);
    EXPECT_NE(e.GetFunction().find("ThrowSiteIsTheCallersRealOne"), std::string::npos)
        << e.GetFunction();
    EXPECT_NE(e.ToString().find(" at __FILE__:" + std::string(__FILE__) +
                                ", __LINE__:" + std::to_string(line)),
              std::string::npos)
        << e.ToString();
  }
}

TEST(DdsErrorTranslation, LogsAtErrorOnlyWhenALoggerExists) {
  const DdsThrowSite site{"f", "g", 1};
  const auto raise = [] { throw dds::core::PreconditionNotMetError("not now"); };
  const std::string text =
      "Catch dds::core exception. Class:::dds::core::PreconditionNotMetError, Message:not now";

  testing::internal::CaptureStderr();
  // With a null logger the exception is still thrown, and stderr stays empty.
  EXPECT_THROW(TranslateDdsError(nullptr, site, raise), DdsException);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  struct Row {
    int32_t loggerLevel;
    bool logged;
  };
  // Loggers set to LOG_ERROR and LOG_ALL write the record; one set to LOG_FATAL writes nothing.
  for (const Row row : {Row{LOG_ERROR, true}, Row{LOG_ALL, true}, Row{LOG_FATAL, false}}) {
    SCOPED_TRACE(row.loggerLevel);
    Logger logger(row.loggerLevel, std::make_shared<LogStderrStore>());
    testing::internal::CaptureStderr();
    EXPECT_THROW(TranslateDdsError(&logger, site, raise), DdsException);
    const std::string out = testing::internal::GetCapturedStderr();
    if (row.logged) {
      EXPECT_NE(out.find("] [ERROR] ["), std::string::npos) << out;
      // The record is the output's only line and ends with "] " followed by the message text.
      const std::string tail = "] " + text + "\n";
      ASSERT_GE(out.size(), tail.size()) << out;
      EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    } else {
      EXPECT_EQ(out, "");
    }
  }
}

}  // namespace
