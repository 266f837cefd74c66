// The edition's identity from its configuration library in the root's
// system folder.
#include "center/util/ConfigDLLInterface.h"

#include "center/testing/CenterTesting.h"
#include "platform/modules/modules.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kInstalled = "C:\\WINDOWS\\system32\\pnqtcfg.dll";

TEST(ConfigDLLInterfaceTest, TheProductIsTheMakerAndTheModelOfTheEditionsLibrary) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  CConfigDLLInterface config;
  CString text;
  EXPECT_EQ(config.GetProductName(text), 1);
  EXPECT_EQ(text, CString(center::testing::kProductName));
  EXPECT_EQ(config.GetManufacturerName(text), 1);
  EXPECT_EQ(text, CString("DV"));
  EXPECT_EQ(config.GetModelName(text), 1);
  EXPECT_EQ(text, CString("Sablequist R7430"));
  EXPECT_EQ(config.GetRegistryPath(text), 1);
  EXPECT_EQ(text, CString("Software\\DravikInkjet"));
}

TEST(ConfigDLLInterfaceTest, WithoutTheLibraryInTheSystemFolderNothingIsAnswered) {
  // Not the one of the program folder, nor one in the current folder.
  ASSERT_TRUE(center::testing::installModule("pnqtcfg.so", "C:\\Current"));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Current"));
  CConfigDLLInterface config;
  CString text("unchanged");
  EXPECT_EQ(config.GetProductName(text), 0);
  EXPECT_EQ(config.GetModelName(text), 0);
  EXPECT_EQ(config.GetRegistryPath(text), 0);
  EXPECT_EQ(text, CString("unchanged"));
  // A later query loads it once it is there.
  ASSERT_TRUE(center::testing::installConfigLibrary());
  EXPECT_EQ(config.GetModelName(text), 1);
  EXPECT_EQ(text, CString("Sablequist R7430"));
}

TEST(ConfigDLLInterfaceTest, TwoQueriesLoadTheLibraryOnce) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  CConfigDLLInterface config;
  CString text;
  ASSERT_EQ(config.GetModelName(text), 1);
  // Gone from the system folder: a second load would fail, the library
  // held answers.
  ASSERT_TRUE(DeleteFileA("C:\\WINDOWS\\system32\\pnqtcfg.so"));
  EXPECT_EQ(config.GetProductName(text), 1);
  EXPECT_EQ(text, CString(center::testing::kProductName));
  CConfigDLLInterface another;
  EXPECT_EQ(another.GetModelName(text), 0);
}

TEST(ConfigDLLInterfaceTest, ALibraryThatKnowsTheModelButNotTheMakerNamesNoProduct) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  ui::testing::OptionLibrary edition(kInstalled.c_str(), {}, {{CONFIG_MODEL_NAME, "Sablequist R7430"}});
  CConfigDLLInterface config;
  CString text("unchanged");
  EXPECT_EQ(config.GetProductName(text), 0);
  EXPECT_EQ(text, CString("unchanged"));
  EXPECT_EQ(config.GetManufacturerName(text), 0);
  EXPECT_EQ(config.GetModelName(text), 1);
  EXPECT_EQ(text, CString("Sablequist R7430"));
}

TEST(ConfigDLLInterfaceTest, AValueLongerThanItsTextIsRefusedAndTheTextKept) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  const struct {
    std::size_t length;
    int result;
  } cases[] = {{259, 1}, {260, 0}, {300, 0}};
  for (const auto& c : cases) {
    ui::testing::OptionLibrary edition(kInstalled.c_str(), {},
                                       {{CONFIG_SHORT_PREFIX, "DV"}, {CONFIG_MODEL_NAME, std::string(c.length, 'm')}});
    CConfigDLLInterface config;
    CString text("unchanged");
    EXPECT_EQ(config.GetModelName(text), c.result) << c.length;
    EXPECT_EQ(std::string(text), c.result ? std::string(c.length, 'm') : "unchanged") << c.length;
    EXPECT_EQ(config.GetProductName(text), c.result) << c.length;
  }
}

}  // namespace
