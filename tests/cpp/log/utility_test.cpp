// The path helpers and the text helpers the log system uses.

#include <string>

#include <gtest/gtest.h>

#include "davazad/common/utility/filesystem_helper.hpp"
#include "davazad/common/utility/string_helper.hpp"

namespace davazad::common {
namespace {

TEST(FileSystemHelper, PathsNormaliseAndSplit) {
  struct Case {
    const char* path;
    const char* normal;
    const char* parent;
    const char* parentWithSlash;
    const char* name;
  };
  // Surrounding whitespace is trimmed, repeated slashes and whitespace-only segments collapse, and
  // a trailing slash goes. Root has an empty parent but "/" with the slash, a bare name has an
  // empty parent but "./", and a whitespace-only path normalises to empty.
  const Case cases[] = {
      {"/davazad/dds/x", "/davazad/dds/x", "/davazad/dds", "/davazad/dds/", "x"},
      {" //davazad// /dds/x/ \t", "/davazad/dds/x", "/davazad/dds", "/davazad/dds/", "x"},
      {"/davazad", "/davazad", "", "/", "davazad"},
      {"/", "/", "", "/", ""},
      {"a/b", "a/b", "a", "a/", "b"},
      {"a.LOG", "a.LOG", "", "./", "a.LOG"},
      {"/tmp/my logs/a.LOG", "/tmp/my logs/a.LOG", "/tmp/my logs", "/tmp/my logs/", "a.LOG"},
      {"  ", "", "", "./", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string normal = FileSystemHelper::NormalizePath(c.path);
    EXPECT_EQ(normal, c.normal);
    // The split is applied to the normalised path, not to the raw input.
    EXPECT_EQ(FileSystemHelper::GetFatherDirectory(normal, false), c.parent);
    EXPECT_EQ(FileSystemHelper::GetFatherDirectory(normal, true), c.parentWithSlash);
    EXPECT_EQ(FileSystemHelper::GetFileName(normal), c.name);
  }
}

TEST(StringHelper, TrimCaseAndSuffix) {
  EXPECT_EQ(Trim("\t\n\v\f\r info \r\n"), "info");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(ToUpper("stdOut-1"), "STDOUT-1");
  // The third argument turns case sensitivity on, and a suffix longer than the text never matches.
  EXPECT_TRUE(EndWith("a.log", ".LOG", false));
  EXPECT_FALSE(EndWith("a.log", ".LOG", true));
  EXPECT_FALSE(EndWith("LOG", ".LOG", false));
  EXPECT_EQ(StringTo<int>("9999"), 9999);
  EXPECT_EQ(ToString(42), "42");
  // StringTo refuses trailing characters after the digits, and an empty string.
  EXPECT_THROW(StringTo<int>("12x"), CommonException);
  EXPECT_THROW(StringTo<int>(""), CommonException);
}

}  // namespace
}  // namespace davazad::common
