#include "ui/util/CompanionLibrary.h"

#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void programFunction() {}

std::string programFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string full(path, length);
  return full.substr(0, full.find_last_of('\\') + 1);
}

TEST(CompanionLibraryTest, ALibraryFindsItsOwnModuleAndFolderFromOneOfItsFunctions) {
  // The utility library finds itself, not the program that linked it.
  HMODULE utility = util::utilityModule();
  ASSERT_NE(utility, nullptr);
  EXPECT_EQ(utility, GetModuleHandleA("pnqtutil.dll"));
  EXPECT_NE(utility, GetModuleHandleA(nullptr));
  const std::string folder = util::moduleFolder(utility);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(std::string(util::utilityFolder()) + "\\", folder);
  EXPECT_EQ(std::string(util::companionPath("pnqtwxhd.dll")), folder + "pnqtwxhd.dll");

  // Code linked into the program finds the program.
  EXPECT_EQ(util::moduleOf(&programFunction), GetModuleHandleA(nullptr));
  EXPECT_EQ(util::moduleFolder(util::moduleOf(&programFunction)), programFolder());
}

TEST(CompanionLibraryTest, NoModuleHasNoFolderRatherThanTheProgramsFolder) {
  EXPECT_EQ(util::moduleOf(nullptr), nullptr);
  EXPECT_EQ(util::moduleFolder(nullptr), "");
}

// The one rule for a name an option may give: no folder, drive or parent
// step; dots inside a name are part of it.
TEST(CompanionLibraryTest, ABareFileNameHasNoFolderDriveOrParentStep) {
  const struct {
    const char* name;
    bool bare;
  } cases[] = {{"pnqtxku.hlp", true},    {"pnqt..hlp", true},      {"...", true},          {"a b.dll", true},
               {nullptr, false},         {"", false},              {".", false},           {"..", false},
               {"..\\x.dll", false},     {"sub\\x.dll", false},    {"sub/x.dll", false},     {"C:x.dll", false},
               {"\\\\host\\x", false}};
  for (const auto& c : cases) EXPECT_EQ(util::isBareFileName(c.name), c.bare) << (c.name ? c.name : "null");
}

}  // namespace
