/*
 * Runs both INI reads over a small file written for the test and over a file that does not exist.
 */
#include "ui/util/QzvIniFile.h"

#include "platform/files/testing/FileHelpers.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

namespace {

using ui::testing::OptionLibrary;
using ui::testing::text;

TEST(QzvIniFileTest, MissingKeysReadAsTheDefaultTextAndMissingFilesAsNothing) {
  OptionLibrary options("pnqtjswr.dll", {text("IDO_DEFAULTSTRING", "Default")});
  ASSERT_TRUE(platform::testing::writeText(
      "C:\\guide.ini", "[Guide]\nName=Default\nOther=guide.pdf\nLong=" + std::string(300, 'x') + "\n"));
  // Built after the option library, because the constructor reads the default text once and keeps
  // it.
  QzvIniFile ini;
  struct {
    const char* file;
    const char* key;
    const char* second;
    const char* value;
  } const cases[] = {
      {"C:\\guide.ini", "Other", nullptr, "guide.pdf"}, {"C:\\guide.ini", "Missing", nullptr, "Default"},
      {"C:\\guide.ini", "Name", "Other", "guide.pdf"},  // the default text: the second key
      {"C:\\guide.ini", "Other", "Name", "guide.pdf"},  {"C:\\absent.ini", "Other", nullptr, ""},
      {"C:\\absent.ini", "Name", "Other", ""},
  };
  for (const auto& c : cases) {
    // A null second key selects the three-argument read.
    const CString value =
        c.second ? ini.ReadINI(c.file, c.key, "Guide", c.second) : ini.ReadINI(c.file, c.key, "Guide");
    EXPECT_EQ(value, CString(c.value)) << c.file << " " << c.key;
  }
  // The 256-character buffer keeps one place for the closing zero, so 300 characters come back as
  // 255.
  EXPECT_EQ(ini.ReadINI("C:\\guide.ini", "Long", "Guide"), CString(std::string(255, 'x')));
}

}  // namespace
