// The application-list editor over the center's real list: a person picks
// rows and the editor's buttons act on them (remove, up, down, default);
// what the editor writes back is read again through the list manager.
#include "center/controls/AppListCtrl.h"

#include "center/testing/AppListTesting.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace app_list_ctrl_test {

namespace {

using center::testing::appRecord;
using center::testing::kAppEditor;
using center::testing::storeAppList;
using center::testing::storedAppList;
using center::testing::storedDefaultApp;
using Strings = std::vector<std::string>;

// The host program's default mark, in code page 936.
const std::string kMark = " (\xC4\xAC\xC8\xCF)";

const tagVIEWAPPINFO kPhotoEditor =
    appRecord("Photo Editor", "Scan", "C:\\Program Files\\PNQT\\nuvelpe.exe", "JPG,BMP,TIF,PNG");
const tagVIEWAPPINFO kWordPad = appRecord("WordPad", "Scan", "C:\\WINDOWS\\wordpad.exe", "RTF,TXT");
const tagVIEWAPPINFO kNotepad = appRecord("Notepad", "Notes", "C:\\WINDOWS\\notepad.exe", "TXT");

class AppEditorTest : public center::testing::AppControlTest<CAppListCtrl> {
 protected:
  void open() { AppControlTest::open(kAppEditor); }
  // What a button of the editor answers with the row a person picked.
  int onRow(int row, int (CAppListCtrl::*button)()) {
    EXPECT_TRUE(ui.select(window, row));
    return act([&] { return (editor.*button)(); });
  }
  std::string selectedPath() {
    std::string path;
    page->onPage([&] {
      const tagVIEWAPPINFO* record = editor.GetSelAppInfo();
      path = record ? record->szAppPath : "";
    });
    return path;
  }

  CAppListCtrl& editor = control;
};

TEST_F(AppEditorTest, TheDefaultIsMarkedAndRemovingItPassesTheMarkToTheFirstRow) {
  storeAppList({kPhotoEditor, kWordPad, kNotepad}, 1);
  open();
  EXPECT_EQ(act([&] { return editor.ShowAppNames(); }), 3);
  EXPECT_EQ(ui.items(window), (Strings{"Photo Editor", "WordPad" + kMark, "Notepad"}));
  CString marked;
  page->onPage([&] { editor.SetDefaultString(marked); });
  EXPECT_EQ(std::string(marked), "WordPad" + kMark);
  EXPECT_EQ(act([&] { return editor.RemoveAppName(); }), 0);  // no row picked

  EXPECT_EQ(onRow(1, &CAppListCtrl::RemoveAppName), 1);
  EXPECT_EQ(ui.items(window), (Strings{"Photo Editor" + kMark, "Notepad"}));
  EXPECT_EQ(ui.selection(window), 0);
  // Another row: the one before it is picked.
  EXPECT_EQ(onRow(1, &CAppListCtrl::RemoveAppName), 1);
  EXPECT_EQ(ui.items(window), (Strings{"Photo Editor" + kMark}));
  EXPECT_EQ(ui.selection(window), 0);
  EXPECT_EQ(onRow(0, &CAppListCtrl::RemoveAppName), 1);
  EXPECT_TRUE(ui.items(window).empty());

  // Written back: no application left, and the last default kept.
  EXPECT_EQ(act([&] { return editor.WriteAppListInRegistry(); }), 0);
  EXPECT_TRUE(storedAppList().empty());
  EXPECT_STREQ(storedDefaultApp().szAppPath, kPhotoEditor.szAppPath);
}

TEST_F(AppEditorTest, RowsMoveUpAndDownButNotPastTheEdgesAndTheResultIsWrittenBack) {
  storeAppList({kPhotoEditor, kWordPad, kNotepad}, 0);
  open();
  act([&] { return editor.ShowAppNames(); });
  struct Step {
    int row;
    int (CAppListCtrl::*button)();
    int result;
    Strings rows;
    int selected;
  } steps[] = {
      {0, &CAppListCtrl::MoveUp, 0, {"Photo Editor" + kMark, "WordPad", "Notepad"}, 0},
      {2, &CAppListCtrl::MoveDown, 0, {"Photo Editor" + kMark, "WordPad", "Notepad"}, 2},
      {0, &CAppListCtrl::MoveDown, 1, {"WordPad", "Photo Editor" + kMark, "Notepad"}, 1},
      {2, &CAppListCtrl::MoveUp, 1, {"WordPad", "Notepad", "Photo Editor" + kMark}, 1},
      {1, &CAppListCtrl::SetDefaultApp, 1, {"WordPad", "Notepad" + kMark, "Photo Editor"}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.rows[0] + " ...");
    EXPECT_EQ(onRow(step.row, step.button), step.result);
    EXPECT_EQ(ui.items(window), step.rows);
    EXPECT_EQ(ui.selection(window), step.selected);
  }
  EXPECT_EQ(selectedPath(), kNotepad.szAppPath);

  const tagVIEWAPPINFO added = appRecord("Image Tool", "Images", "C:\\Apps\\imgtool.exe", "BMP,TIF");
  EXPECT_EQ(act([&] { return editor.AddAppInfo(nullptr); }), -1);
  EXPECT_EQ(act([&] { return editor.AddAppInfo(&added); }), 3);
  EXPECT_EQ(ui.selection(window), 3);

  EXPECT_EQ(act([&] { return editor.WriteAppListInRegistry(); }), 4);
  const std::vector<tagVIEWAPPINFO> stored = storedAppList();
  ASSERT_EQ(stored.size(), 4u);
  const char* order[] = {"WordPad", "Notepad", "Photo Editor", "Image Tool"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(stored[i].szDisplayName, order[i]);
  EXPECT_STREQ(storedDefaultApp().szAppPath, kNotepad.szAppPath);
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-app-editor"), Strings{});
}

// Photo Editor takes the panel name "Scan", which WordPad also carries;
// WordPad's row was moved below Notepad's before.
TEST_F(AppEditorTest, APanelNameTakenByOneApplicationIsClearedFromTheOthersWhereverTheirRowsAre) {
  storeAppList({kPhotoEditor, kWordPad, kNotepad}, 0);
  open();
  act([&] { return editor.ShowAppNames(); });
  EXPECT_EQ(onRow(1, &CAppListCtrl::MoveDown), 1);
  page->onPage([&] { editor.UpdateAppInfo(&kPhotoEditor); });

  const std::vector<tagVIEWAPPINFO> stored = storedAppList();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_STREQ(stored[0].szShortName, "Scan");  // the application that takes it keeps it
  EXPECT_STREQ(stored[1].szShortName, "");
  EXPECT_STREQ(stored[1].szDisplayName, "WordPad");
  EXPECT_STREQ(stored[2].szShortName, "Notes");
  const struct {
    int row;
    const char* path;
    const char* panelName;
  } rows[] = {{0, kPhotoEditor.szAppPath, "Scan"}, {1, kNotepad.szAppPath, "Notes"}, {2, kWordPad.szAppPath, ""}};
  for (const auto& row : rows) {
    ASSERT_TRUE(ui.select(window, row.row));
    page->onPage([&] {
      const tagVIEWAPPINFO* record = editor.GetSelAppInfo();
      ASSERT_NE(record, nullptr);
      EXPECT_STREQ(record->szAppPath, row.path);
      EXPECT_STREQ(record->szShortName, row.panelName);
    });
  }
  // Every row keeps its icon.
  const auto icons = reinterpret_cast<HIMAGELIST>(SendMessageA(window, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  EXPECT_EQ(ImageList_GetImageCount(icons), 3);
}

TEST_F(AppEditorTest, AnEmptyListShowsNoRows) {
  storeAppList({}, -1);
  open();
  EXPECT_EQ(act([&] { return editor.ShowAppNames(); }), 0);
  EXPECT_EQ(act([&] { return editor.MoveUp(); }), 0);
  EXPECT_EQ(act([&] { return editor.SetDefaultApp(); }), 0);
  EXPECT_EQ(selectedPath(), "");
}

}  // namespace

}  // namespace app_list_ctrl_test
