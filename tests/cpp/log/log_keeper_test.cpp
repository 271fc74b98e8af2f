// Log files: naming, creation mode, appending, rotation and the file number it keeps, literal
// name matching, and failed writes.

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "davazad/common/log/log_keeper.hpp"
#include "log_test_util.hpp"

namespace davazad::common {
namespace {

using dravik_test::Exists;
using dravik_test::ReadAll;
using dravik_test::TempDir;
using dravik_test::WriteAll;

// Builds a FILE policy named "s" with an interval of 100000 and CpuId -1; the default size and
// number match what an empty store configuration gets.
std::shared_ptr<LogStorePolicy> FilePolicy(const std::string& fileName,
                                           const std::string& directory,
                                           int64_t fileSize = 104857600, int32_t fileNumber = 2) {
  return std::make_shared<LogStorePolicy>("s", LOG_STORE_FILE, fileNumber, fileSize, 100000, -1,
                                          fileName, directory);
}

std::string ExecutablePath() {
  char path[PATH_MAX];
  // readlink writes no terminating NUL, so its returned length sizes the string; on failure it
  // returns -1 and the path comes out empty.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path));
  return std::string(path, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(LogKeeper, FileNaming) {
  TempDir dir;
  const std::string executable = ExecutablePath();
  const std::string executableName = executable.substr(executable.rfind('/') + 1);
  struct Case {
    std::string fileName;
    std::string directory;
    std::string written;
  };
  // A name already ending in .log, in any case, is kept, and one without gets .LOG. A given
  // FileName leaves Directory unused; only with an empty FileName does the file become the
  // executable's base name plus .LOG inside Directory. Missing parent directories are made on
  // write.
  const Case cases[] = {
      {dir / "a.log", "", dir / "a.log"},
      {dir / "b", "", dir / "b.LOG"},
      {dir / "c.Log", dir / "ignored", dir / "c.Log"},
      {"", dir / "sub/deeper", dir / ("sub/deeper/" + executableName + ".LOG")},
      {dir / "made/on/demand.LOG", "", dir / "made/on/demand.LOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName + " | " + c.directory);
    LogKeeper keeper(FilePolicy(c.fileName, c.directory));
    ASSERT_TRUE(keeper.Append("x\n", true));
    EXPECT_EQ(ReadAll(c.written), "x\n");
  }
  // Directory was never created while FileName made it unused.
  EXPECT_FALSE(Exists(dir / "ignored"));
}

TEST(LogKeeper, WithoutNameOrDirectoryWritesBesideTheExecutable) {
  // Removed first, so a file left by an earlier run cannot satisfy the check.
  const std::string written = ExecutablePath() + ".LOG";
  ::unlink(written.c_str());
  {
    LogKeeper keeper(FilePolicy("", ""));
    ASSERT_TRUE(keeper.Append("beside\n", true));
  }
  EXPECT_EQ(ReadAll(written), "beside\n");
  ::unlink(written.c_str());
}

TEST(LogKeeper, FileIsCreatedWithModeSubjectToUmask) {
  TempDir dir;
  // umask 027 clears group write and every bit for others; the 0640 file and 0750 directory
  // expected below are what remains. It is restored before any check, so a failure leaves it as it
  // was.
  const mode_t old = ::umask(027);
  {
    LogKeeper keeper(FilePolicy(dir / "m/x.LOG", ""));
    keeper.Append("x", true);
  }
  ::umask(old);
  struct stat file;
  struct stat directory;
  ASSERT_EQ(::stat((dir / "m/x.LOG").c_str(), &file), 0);
  ASSERT_EQ(::stat((dir / "m").c_str(), &directory), 0);
  EXPECT_EQ(file.st_mode & 0777, 0640u);
  EXPECT_EQ(directory.st_mode & 0777, 0750u);
}

TEST(LogKeeper, AppendContinuesAnExistingFileAndRotatesAtItsLimit) {
  TempDir dir;
  const std::string x = dir / "app.LOG";
  const std::string before(1000, 'o');
  WriteAll(x, before);
  // The 1000 existing bytes count toward the limit of 1010. The first append brings the file to
  // 1005 and it stays; the second reaches 1010 exactly, so the whole file, that append included,
  // moves to .1 and x is gone until the next append.
  LogKeeper keeper(FilePolicy(x, "", 1010));
  ASSERT_TRUE(keeper.Append("12345", true));
  EXPECT_EQ(ReadAll(x), before + "12345");
  EXPECT_FALSE(Exists(x + ".1"));
  ASSERT_TRUE(keeper.Append("67890", true));
  EXPECT_FALSE(Exists(x));
  EXPECT_EQ(ReadAll(x + ".1"), before + "1234567890");
}

TEST(LogKeeper, WithoutRotationTheFileGrowsPastItsLimit) {
  TempDir dir;
  const std::string x = dir / "app.LOG";
  LogKeeper keeper(FilePolicy(x, "", 4));
  // With false as the second argument nothing rotates, and the 8 bytes outgrow the limit of 4.
  ASSERT_TRUE(keeper.Append("abcd", false));
  ASSERT_TRUE(keeper.Append("efgh", false));
  EXPECT_EQ(ReadAll(x), "abcdefgh");
  EXPECT_FALSE(Exists(x + ".1"));
}

TEST(LogKeeper, RotationKeepsTheFileNumber) {
  struct Case {
    int32_t fileNumber;
    const char* current;
    const char* first;
    const char* second;
  };
  // Each append of 4 bytes reaches the limit of 4, so each one is rotated away at once.
  const Case cases[] = {
      {2, "", "CCCC", ""},
      {3, "", "CCCC", "BBBB"},
  };
  // With a file number of 2 only .1 is kept, each rotation replacing it, so AAAA and BBBB are
  // lost; with 3, .2 holds the file before .1 and only AAAA is lost.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileNumber);
    TempDir dir;
    const std::string x = dir / "app.LOG";
    LogKeeper keeper(FilePolicy(x, "", 4, c.fileNumber));
    for (const char* text : {"AAAA", "BBBB", "CCCC"}) {
      ASSERT_TRUE(keeper.Append(text, true));
    }
    EXPECT_FALSE(Exists(x));
    EXPECT_EQ(ReadAll(x + ".1"), c.first);
    EXPECT_EQ(Exists(x + ".2"), *c.second != '\0');
    // ReadAll of an absent file gives empty text, so this also holds when .2 is not there.
    EXPECT_EQ(ReadAll(x + ".2"), c.second);
    EXPECT_FALSE(Exists(x + ".3"));

    // The next append starts the file anew.
    ASSERT_TRUE(keeper.Append("d", true));
    EXPECT_EQ(ReadAll(x), "d");
  }
}

TEST(LogKeeper, RotationLeavesNamesOutsideThePatternAlone) {
  TempDir dir;
  const std::string x = dir / "app.LOG";
  // Not "app.LOG." and 1..9999, character for character.
  const char* strangers[] = {"app.LOG.0", "app.LOG.01",    "app.LOG.10000", "appXLOG.1",
                             "app.LOGX1", "app.LOG.1.bak", "xapp.LOG.1",    "app.log.1"};
  for (const char* name : strangers) {
    WriteAll(dir / name, name);
  }
  // A stale high number beyond the file number is the keeper's own and goes.
  WriteAll(x + ".9999", "stale");
  LogKeeper keeper(FilePolicy(x, "", 4, 3));
  ASSERT_TRUE(keeper.Append("AAAA", true));
  ASSERT_TRUE(keeper.Append("BBBB", true));
  for (const char* name : strangers) {
    EXPECT_EQ(ReadAll(dir / name), name) << name;
  }
  EXPECT_FALSE(Exists(x + ".9999"));
  EXPECT_EQ(ReadAll(x + ".1"), "BBBB");
  EXPECT_EQ(ReadAll(x + ".2"), "AAAA");
}

TEST(LogKeeper, SpecialCharactersInTheNameAreLiteral) {
  // As a regular expression "a+(b)[1].LOG" would match "aab1xLOG.1", and "un(closed.LOG" would not
  // even compile; rotation must leave the stranger alone under both names.
  for (const char* name : {"a+(b)[1].LOG", "un(closed.LOG"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string x = dir / name;
    // Would match were the name read as a pattern.
    WriteAll(dir / "aab1xLOG.1", "stranger");
    LogKeeper keeper(FilePolicy(x, "", 4, 3));
    ASSERT_TRUE(keeper.Append("AAAA", true));
    ASSERT_TRUE(keeper.Append("BBBB", true));
    EXPECT_EQ(ReadAll(x + ".1"), "BBBB");
    EXPECT_EQ(ReadAll(x + ".2"), "AAAA");
    EXPECT_EQ(ReadAll(dir / "aab1xLOG.1"), "stranger");
  }
}

TEST(LogKeeper, FailedWriteReportsFalse) {
  TempDir dir;
  const std::string x = dir / "app.LOG";
  // A directory at the file's path makes every open for writing fail.
  ASSERT_EQ(::mkdir(x.c_str(), 0755), 0);
  LogKeeper keeper(FilePolicy(x, ""));
  testing::internal::CaptureStdout();
  const bool written = keeper.Append("lost", true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(written);
  // The failure is reported on standard output, and Append returns false.
  EXPECT_EQ(out.rfind("log append error. msg:", 0), 0u) << out;
}

}  // namespace
}  // namespace davazad::common
