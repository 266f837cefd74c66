#include "ui/util/CQZFolderDialog.h"

#include "platform/files/files.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

INT_PTR showWhile(CQZFolderDialog& dialog, const std::function<void(UiDriver&, HWND)>& drive) {
  return platform::user::testing::shownWhileDriven<INT_PTR>([&dialog] { return dialog.DoModal(); },
                                                            [&drive](UiDriver& ui) {
                                                              HWND browser =
                                                                  ui.waitFor(Query::ofText("Browse for Folder"));
                                                              ASSERT_NE(browser, nullptr);
                                                              drive(ui, browser);
                                                            });
}

// Hears the browser's choices and allows OK only on folders named "Scans".
class ScanFolderDialog : public CQZFolderDialog {
 public:
  using CQZFolderDialog::CQZFolderDialog;
  std::vector<std::string> heard;

 protected:
  void OnInitialized() override {
    CQZFolderDialog::OnInitialized();
    SetStatusText("Only a folder named Scans");
  }
  void OnSelChanged(ITEMIDLIST* list) override {
    char path[MAX_PATH] = {};
    SHGetPathFromIDListA(list, path);
    heard.push_back(path);
    const std::string chosen = path;
    EnableOK(chosen.size() >= 5 && chosen.substr(chosen.size() - 5) == "Scans");
  }
};

class FolderDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs\\Scans", nullptr));
  }
};

TEST_F(FolderDialogTest, TheSelectedFolderShowsFirstAndOkAnswersTheChosenFoldersPath) {
  CQZFolderDialog dialog("Where should the scans go?", "C:\\Docs");
  const INT_PTR result = showWhile(dialog, [](UiDriver& ui, HWND browser) {
    HWND tree = ui.child(browser, kBrowseTreeId);
    const auto shown = ui.items(tree);
    ASSERT_GE(ui.selection(tree), 0);
    EXPECT_EQ(shown[static_cast<std::size_t>(ui.selection(tree))], "Docs");
    EXPECT_EQ(ui.text(ui.child(browser, kBrowseTitleId)), "Where should the scans go?");
    EXPECT_EQ(galleryPicture(browser, "util-folder-dialog"), std::vector<std::string>{});
    ui.focusOn(tree);
    ui.pressKey(tree, VK_RIGHT);
    ASSERT_TRUE(ui.selectText(tree, "Scans"));
    ui.click(ui.child(browser, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(dialog.GetFolderPath(), "C:\\Docs\\Scans");
  EXPECT_STREQ(dialog.GetFolderDisplayName(), "Scans");
  EXPECT_STREQ(dialog.GetSelectedFolder(), "C:\\Docs");
}

TEST_F(FolderDialogTest, AnItemWithoutAPathAnswersCancelAndLeavesThePathEmpty) {
  CQZFolderDialog dialog(nullptr, nullptr, nullptr, 0);
  const INT_PTR result = showWhile(dialog, [](UiDriver& ui, HWND browser) {
    ASSERT_TRUE(ui.selectText(ui.child(browser, kBrowseTreeId), "Printers and Faxes"));
    ui.click(ui.child(browser, IDOK));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_STREQ(dialog.GetFolderPath(), "");
  EXPECT_STREQ(dialog.GetFolderDisplayName(), "Printers and Faxes");
}

TEST_F(FolderDialogTest, CancelAnswersMinusOneWithTheOwnerEnabledAgain) {
  CWnd owner;
  ASSERT_TRUE(
      owner.CreateEx(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CQZFolderDialog dialog("Folder", nullptr, &owner);
  const INT_PTR result = showWhile(dialog, [&owner](UiDriver& ui, HWND browser) {
    EXPECT_FALSE(ui.isEnabled(owner.m_hWnd));
    ui.click(ui.child(browser, IDCANCEL));
    ui.waitUntilGone(browser, true);
  });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

TEST_F(FolderDialogTest, ADerivedDialogHearsTheChoicesAndMayRefuseThem) {
  ScanFolderDialog dialog("Folder", "C:\\Docs", nullptr, BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
  const INT_PTR result = showWhile(dialog, [](UiDriver& ui, HWND browser) {
    EXPECT_EQ(ui.text(ui.child(browser, kBrowseStatusId)), "Only a folder named Scans");
    EXPECT_FALSE(ui.isEnabled(ui.child(browser, IDOK)));  // on Docs
    HWND tree = ui.child(browser, kBrowseTreeId);
    ui.focusOn(tree);
    ui.pressKey(tree, VK_RIGHT);
    ASSERT_TRUE(ui.selectText(tree, "Scans"));
    EXPECT_TRUE(ui.isEnabled(ui.child(browser, IDOK)));
    ui.click(ui.child(browser, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_FALSE(dialog.heard.empty());
  EXPECT_EQ(dialog.heard.back(), "C:\\Docs\\Scans");
  EXPECT_EQ(std::count(dialog.heard.begin(), dialog.heard.end(), "C:\\Docs"), 1);
}

TEST(FolderDialog, ASelectedFolderIsCutToTheBuffer) {
  CQZFolderDialog dialog;
  const std::string tooLong(400, 'x');
  EXPECT_TRUE(dialog.SetSelectedFolder(tooLong.c_str()));
  EXPECT_EQ(std::string(dialog.GetSelectedFolder()), tooLong.substr(0, MAX_PATH - 1));
  EXPECT_TRUE(dialog.SetSelectedFolder(nullptr));
  EXPECT_STREQ(dialog.GetSelectedFolder(), "");
}

}  // namespace
