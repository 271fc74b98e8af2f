// The log configuration: logger lookup by nearest ancestor, names, clamped numbers, paths,
// stores no policy enables, and the errors and missing files that leave no loggers.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "davazad/common/log/log_initor.hpp"
#include "log_test_util.hpp"

namespace davazad::common {
namespace {

using dravik_test::ReadAll;
using dravik_test::TempDir;
using dravik_test::WriteAll;

// Builds an initialiser from a configuration text; its stdout while building is returned too.
struct Configured {
  // Writes the text to conf.json in dir and captures standard output across Init, so messages
  // printed while stores are built can be compared in out. A thrown Exception's message lands in
  // error; an empty error means Init returned normally.
  Configured(const TempDir& dir, const std::string& text) {
    const std::string path = dir / "conf.json";
    WriteAll(path, text);
    testing::internal::CaptureStdout();
    try {
      initor.Init(path, false);
    } catch (const Exception& e) {
      error = e.what();
    }
    out = testing::internal::GetCapturedStdout();
  }
  LogInitor initor;
  std::string error;
  std::string out;
};

TEST(LogConfig, LookupByNearestConfiguredAncestor) {
  TempDir dir;
  Configured c(dir, R"({
        "Policy": {
            "/": {"Level": "ALL", "Store": "s"},
            "/davazad": {"Level": "ERROR", "Store": "s"},
            "/davazad/dds/dds_entity_wrapper": {"Level": "WARNING", "Store": "s"},
            "relative": {"Level": "INFO", "Store": "s"},
            "/trailing/": {"Level": "INFO", "Store": "s"}
        },
        "Store": {"s": {"Type": "STDOUT"}}
    })");
  ASSERT_EQ(c.error, "");
  const LogInitor& initor = c.initor;
  Logger* root = initor.GetLogger("/");
  Logger* davazad = initor.GetLogger("/davazad");
  Logger* wrapper = initor.GetLogger("/davazad/dds/dds_entity_wrapper");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(davazad, nullptr);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_NE(root, davazad);
  EXPECT_NE(davazad, wrapper);

  struct Case {
    const char* name;
    Logger* expected;
  };
  // A name without a policy of its own takes the nearest configured ancestor's logger, so
  // "/davazad/dds/dds_factory_model" goes up to "/davazad". Names are normalised first: spaces, a
  // doubled slash and a trailing slash still reach the wrapper's tag. Ancestry is by whole path
  // components, so "/davazadx" is no child of "/davazad" and falls to the root, as do unrelated
  // and empty names.
  const Case cases[] = {
      {"/davazad/dds/dds_factory_model", davazad},
      {"/davazad/dds", davazad},
      {" /davazad//dds/dds_entity_wrapper/ ", wrapper},
      {"/davazad/dds/dds_entity_wrapper/child", wrapper},
      {"/davazadx", root},
      {"/other/x", root},
      {"", root},
      // Tags are keys as written: without the leading "/" or with a trailing one, a
      // normalised name never reaches them.
      {"/relative", root},
      {"relative", initor.GetLogger("relative")},
      {"/trailing/x", root},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(initor.GetLogger(k.name), k.expected) << k.name;
  }
  // Looked up exactly as written, "relative" finds a logger of its own, so the tag was configured
  // though no normalised name reaches it.
  EXPECT_NE(initor.GetLogger("relative"), root);
}

TEST(LogConfig, NamesAreTrimmedAndCaseFree) {
  TempDir dir;
  // Tag, level, store reference and store type all carry spaces or lower case; each is trimmed and
  // matched without regard to case, so the policy reaches the store "default" at level INFO.
  Configured c(dir, R"({
        "Policy": {" / ": {"Level": "\t info ", "Store": " default "}},
        "Store": {"default": {"Type": " stdout"}}
    })");
  ASSERT_EQ(c.error, "");
  Logger* logger = c.initor.GetLogger("/any/name");
  ASSERT_NE(logger, nullptr);
  testing::internal::CaptureStdout();
  logger->Log(LOG_INFO, "shown");
  logger->Log(LOG_DEBUG, "hidden");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[INFO]"), std::string::npos) << out;
  EXPECT_NE(out.find(" shown\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("hidden"), std::string::npos) << out;
}

TEST(LogConfig, StoreNumbersAreClamped) {
  struct Case {
    const char* settings;
    int32_t fileNumber;
    int64_t fileSize;
    int64_t writeInter;
    int32_t cpuId;
  };
  // Empty settings give the defaults: 2 files, 104857600 bytes, an interval of 100000 and CpuId
  // -1. The others map out the ranges: FileNumber 2 to 100, FileSize 4194303 to 10737418240,
  // FileWriteInter 2000 to 1000000, while CpuId, even -7, is taken as given. A fraction is cut,
  // 7.9 giving 7, and 1999.9 ends at the floor 2000.
  const Case cases[] = {
      {"", 2, 104857600, 100000, -1},
      {R"("FileNumber": 1, "FileSize": 1000, "FileWriteInter": 0, "CpuId": -7)", 2, 4194303, 2000,
       -7},
      {R"("FileNumber": 101, "FileSize": 10737418241, "FileWriteInter": 5000000)", 100, 10737418240,
       1000000, -1},
      {R"("FileNumber": 100, "FileSize": 4194303, "FileWriteInter": 1999.9)", 100, 4194303, 2000,
       -1},
      {R"("FileNumber": 7.9, "FileSize": 4194302, "FileWriteInter": 1000000)", 7, 4194303, 1000000,
       -1},
      // Values too large for the field's type are clamped, not wrapped.
      {R"("FileNumber": 4294967298, "FileSize": 18446744073709551615, "FileWriteInter": 1e300)",
       100, 10737418240, 1000000, -1},
      {R"("FileNumber": -4294967298, "FileSize": -1e300)", 2, 4194303, 100000, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.settings);
    TempDir dir;
    // With no settings Type is the last member, so no comma may follow it; a trailing comma is a
    // parse error, as the last case of AnyErrorLeavesNoLoggers shows.
    const std::string separator = *k.settings ? ", " : "";
    Configured c(dir, std::string(R"({"Policy": {"/": {"Level": "INFO", "Store": "f"}},)") +
                          R"("Store": {"f": {"Type": "STDERR")" + separator + k.settings + "}}}");
    ASSERT_EQ(c.error, "");
    ASSERT_EQ(c.initor.GetStorePolicies().size(), 1u);
    const LogStorePolicy& p = *c.initor.GetStorePolicies()[0];
    EXPECT_EQ(p.mName, "f");
    EXPECT_EQ(p.mType, LOG_STORE_STDERR);
    EXPECT_EQ(p.mFileNumber, k.fileNumber);
    EXPECT_EQ(p.mFileSize, k.fileSize);
    EXPECT_EQ(p.mFileWriteInter, k.writeInter);
    EXPECT_EQ(p.mCpuId, k.cpuId);
  }
}

TEST(LogConfig, PathsAreNormalisedAndUsedAsPaths) {
  TempDir dir;
  const std::string conf = R"({"Policy": {"/": {"Level": "ERROR", "Store": "f"}},
        "Store": {"f": {"Type": "FILE", "FileName": " )" +
                           dir.Path() + R"(//logs/$(touch pwned)/ ",
                        "Directory": "/ignored//dir/"}}})";
  Configured c(dir, conf);
  ASSERT_EQ(c.error, "");
  const LogStorePolicy& p = *c.initor.GetStorePolicies()[0];
  // The name is trimmed, the doubled slash collapsed and the trailing slash dropped, while the
  // command text stays literal; Directory is normalised the same way although FileName is what
  // gets written.
  EXPECT_EQ(p.mFileName, dir.Path() + "/logs/$(touch pwned)");
  EXPECT_EQ(p.mDirectory, "/ignored/dir");
  c.initor.GetLogger("/x")->Log(LOG_ERROR, "literal");
  // Final tears the stores down, so the FILE store writes what it holds before the file is read.
  c.initor.Final();
  EXPECT_NE(ReadAll(dir / "logs/$(touch pwned).LOG").find(" literal\n"), std::string::npos);
  // No file named pwned appears in the working directory or in dir: the command text was never
  // run.
  EXPECT_FALSE(dravik_test::Exists("pwned"));
  EXPECT_FALSE(dravik_test::Exists(dir / "pwned"));
}

TEST(LogConfig, AnyErrorLeavesNoLoggers) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each case breaks one thing, and the error names the first key or value refused. A string CpuId
  // is not converted to a number. The parse case gives only a prefix, since rfind at position 0
  // checks only how the message begins.
  const Case cases[] = {
      {R"({"Policy": {"/": {"Level": "INFO", "Store": "s"}}})", "log conf find key Store error"},
      {R"({"Store": {"s": {"Type": "STDOUT"}}})", "log conf find key Policy error"},
      {R"({"Policy": {"/": {"Store": "s"}}, "Store": {}})", "log policy find key Level error"},
      {R"({"Policy": {"/": {"Level": "INFO"}}, "Store": {}})", "log policy find key Store error"},
      {R"({"Policy": {"/": {"Level": "INFO", "Store": "s"}}, "Store": {"s": {}}})",
       "log store find key Type error"},
      {R"({"Policy": {"/": {"Level": "VERBOSE", "Store": "s"}}, "Store": {}})",
       "unknown log level desc:VERBOSE"},
      {R"({"Policy": {"/": {"Level": "INFO", "Store": "s"}}, "Store": {"s": {"Type": "FILES"}}})",
       "unknown log store type desc:FILES"},
      {R"({"Policy": {"/": {"Level": "INFO", "Store": "s"}}, "Store": {"s": {"Type": "STDOUT", "CpuId": "1"}}})",
       "AnyNumberCast error. not number type"},
      {R"({"Policy": {"/": {"Level": "INFO", "Store": "s"}}, "Store": {"s": {"Type": "STDOUT"}},})",
       "parse json error. at offset:"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    TempDir dir;
    Configured c(dir, k.text);
    EXPECT_EQ(c.error.rfind(k.error, 0), 0u) << c.error;
    // Whatever the error, lookup finds nothing, not even the root.
    EXPECT_EQ(c.initor.GetLogger("/"), nullptr);
    EXPECT_EQ(c.initor.GetLogger("/davazad/dds/dds_entity_wrapper"), nullptr);
  }
}

TEST(LogConfig, MissingOrEmptyFileConfiguresNothing) {
  TempDir dir;
  LogInitor missing;
  // A file that is not there throws nothing and configures nothing.
  missing.Init(dir / "absent.json", false);
  EXPECT_EQ(missing.GetLogger("/"), nullptr);
  // An empty file parses to an empty value, which likewise gives no error and no loggers.
  Configured empty(dir, "");
  EXPECT_EQ(empty.error, "");
  EXPECT_EQ(empty.initor.GetLogger("/"), nullptr);
}

TEST(LogConfig, StoreWithoutAnEnablingPolicyIsNotBuilt) {
  TempDir dir;
  Configured c(dir, R"({
        "Policy": {"/": {"Level": "NONE", "Store": "quiet"}, "/b": {"Level": "INFO", "Store": " padded "}},
        "Store": {"quiet": {"Type": "STDOUT"}, " padded ": {"Type": "STDOUT"}, "spare": {"Type": "FILE"}}
    })");
  ASSERT_EQ(c.error, "");
  // Store keys are matched as written while policy references are trimmed: " padded " is referred
  // to as "padded" and stays unbuilt, "quiet" is referred to only at level NONE, and "spare" by
  // nothing. The lines come in the keys' sorted order, the leading space of " padded " sorting
  // first.
  EXPECT_EQ(c.out,
            "log store is not enabled. name: padded \n"
            "log store is not enabled. name:quiet\n"
            "log store is not enabled. name:spare\n");
  // The loggers exist but have no store: they write nothing.
  for (const char* name : {"/", "/b"}) {
    Logger* logger = c.initor.GetLogger(name);
    ASSERT_NE(logger, nullptr) << name;
    testing::internal::CaptureStdout();
    logger->Log(LOG_NONE, "nothing");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
  }
}

TEST(LogSystem, WithoutDefaultFileEveryLoggerIsNull) {
  // With the global system torn down and not initialised again, every name, the root included,
  // looks up as null; the second LogFinal leaves that state for later tests.
  LogFinal();
  EXPECT_EQ(GetLogger("/davazad/dds/dds_factory_model"), nullptr);
  EXPECT_EQ(GetLogger("/"), nullptr);
  LogFinal();
}

TEST(LogSystem, InitFromAnExplicitFileThenLookUp) {
  TempDir dir;
  const std::string conf = dir / "conf.json";
  WriteAll(conf, R"({"Policy": {"/davazad/dds": {"Level": "WARNING", "Store": "f"}},
        "Store": {"f": {"Type": "ASYNC", "FileName": ")" +
                     dir.Path() + R"(/dds", "FileWriteInter": 2000}}})");
  LogFinal();
  LogInit(conf, false);
  Logger* logger = GetLogger("/davazad/dds/dds_entity_wrapper");
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(GetLogger("/davazad/dds/dds_factory_model"), logger);
  // The only policy sits at "/davazad/dds" and there is no root, so names outside it find no
  // logger.
  EXPECT_EQ(GetLogger("/other"), nullptr);
  // Configured once: a second initialisation changes nothing.
  LogInit(dir / "absent.json", false);
  EXPECT_EQ(GetLogger("/davazad/dds/dds_entity_wrapper"), logger);

  // The arguments are joined with nothing between them, as the expected line shows.
  logger->Log(LOG_WARNING, "queue full, dropped sample of ", "davazad_go::msg::dds_::LowState_");
  logger->Log(LOG_INFO, "not written");
  // LogFinal ends the ASYNC store, which writes what it still holds before the file is read.
  LogFinal();
  const std::string written = ReadAll(dir / "dds.LOG");
  EXPECT_NE(written.find("[WARNING]"), std::string::npos) << written;
  EXPECT_NE(written.find("] queue full, dropped sample of davazad_go::msg::dds_::LowState_\n"),
            std::string::npos);
  EXPECT_EQ(written.find("not written"), std::string::npos);
}

TEST(LogSystem, InitErrorIsReportedAndLeavesNoLoggers) {
  TempDir dir;
  const std::string conf = dir / "conf.json";
  WriteAll(conf, R"({"Policy": {"/": {"Level": "INFO", "Store": "s"}}})");
  LogFinal();
  testing::internal::CaptureStdout();
  // LogInit does not throw; it prints the error with its code, 1001 here, and leaves no logger.
  LogInit(conf, false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Init log system error. e:Catch CommonException code:1001, message:log conf "
                      "find key Store error\n",
                      0),
            0u)
      << out;
  EXPECT_EQ(GetLogger("/"), nullptr);
  LogFinal();
}

}  // namespace
}  // namespace davazad::common
