// The list box of the dialogs that add applications, over the center's
// real list: the programs found for adding (the demo edition's
// "QCTR_APP.INI" beside this program, and those registered with Windows),
// the current list extended by a person's choice and written back.
#include "center/controls/AppListBox.h"

#include "center/testing/AppListTesting.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace app_list_box_test {

namespace {

using center::testing::appRecord;
using center::testing::kAppListBox;
using center::testing::makeProgram;
using center::testing::storeAppList;
using center::testing::storedAppList;
using Strings = std::vector<std::string>;

constexpr const char* kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

void registerProgram(const std::string& file, const std::string& path) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kAppPaths) + "\\" + file).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr);
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>(path.size() + 1));
  RegCloseKey(key);
}

class AppListBoxTest : public center::testing::AppControlTest<CAppListBox> {
 protected:
  void SetUp() override {
    AppControlTest::SetUp();
    open(kAppListBox);
  }

  CAppListBox& box = control;
};

TEST_F(AppListBoxTest, TheProgramsForAddingAreThoseOfTheIniFileAndThoseRegisteredWithWindows) {
  // Two of the demo edition's three programs are on the drives; Windows
  // knows one of them and a program of its own.
  ASSERT_TRUE(makeProgram("C:\\WINDOWS\\wordpad.exe"));
  ASSERT_TRUE(makeProgram("C:\\WINDOWS\\notepad.exe"));
  ASSERT_TRUE(makeProgram("C:\\Apps\\imgtool.exe"));
  registerProgram("wordpad.exe", "C:\\WINDOWS\\wordpad.exe");
  registerProgram("imgtool.exe", "C:\\Apps\\imgtool.exe");

  int shown = 0;
  page->onPage([&] { shown = box.ShowNewAppNames(); });
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(ui.items(window), (Strings{"WordPad", "Notepad", "imgtool"}));

  ASSERT_TRUE(ui.select(window, 2));
  page->onPage([&] {
    ASSERT_NE(box.GetSelAppInfo(), nullptr);
    EXPECT_STREQ(box.GetSelAppInfo()->szAppPath, "C:\\Apps\\imgtool.exe");
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-app-list-box"), Strings{});
}

TEST_F(AppListBoxTest, TheCurrentListTakesAPersonsChoiceAndIsWrittenBack) {
  storeAppList({appRecord("WordPad", "WordPad", "C:\\WINDOWS\\wordpad.exe", "RTF,TXT"),
                appRecord("Notepad", "Notepad", "C:\\WINDOWS\\notepad.exe", "TXT")},
               0);
  int result = 0;
  // Nothing shown yet: nothing to add to.
  const tagVIEWAPPINFO added = appRecord("Image Tool", "Images", "C:\\Apps\\imgtool.exe", "BMP,TIF");
  page->onPage([&] { result = box.AddAppInfo(&added); });
  EXPECT_EQ(result, -1);

  page->onPage([&] { result = box.ShowExistingAppNames(); });
  EXPECT_EQ(result, 2);
  page->onPage([&] { result = box.AddAppInfo(nullptr); });
  EXPECT_EQ(result, -1);
  page->onPage([&] { result = box.AddAppInfo(&added); });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(ui.items(window), (Strings{"WordPad", "Notepad", "Image Tool"}));
  ASSERT_TRUE(ui.select(window, 1));
  page->onPage([&] { EXPECT_STREQ(box.GetSelAppInfo()->szDisplayName, "Notepad"); });

  page->onPage([&] { result = box.WriteAppListInRegistry(); });
  EXPECT_EQ(result, 3);
  const std::vector<tagVIEWAPPINFO> stored = storedAppList();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_STREQ(stored[2].szDisplayName, "Image Tool");
  EXPECT_STREQ(stored[2].szShortName, "Images");
  EXPECT_STREQ(stored[2].szAppPath, "C:\\Apps\\imgtool.exe");
}

TEST_F(AppListBoxTest, AListReadEmptyLeavesTheBoxAsItWasWithoutRecords) {
  storeAppList({appRecord("WordPad", "WordPad", "C:\\WINDOWS\\wordpad.exe", "RTF,TXT")}, 0);
  int shown = 0;
  page->onPage([&] { shown = box.ShowExistingAppNames(); });
  EXPECT_EQ(shown, 1);
  storeAppList({}, -1);
  page->onPage([&] { shown = box.ShowExistingAppNames(); });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ui.items(window), Strings{"WordPad"});
  // Its record is gone with the list.
  ASSERT_TRUE(ui.select(window, 0));
  page->onPage([&] { EXPECT_EQ(box.GetSelAppInfo(), nullptr); });
}

}  // namespace

}  // namespace app_list_box_test
