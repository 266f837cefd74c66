// The folder browser driven as a person would: the tree of the root's
// drives and folders, the callback's start, choices and requests, OK only
// on folders with a path when asked, Cancel.
#include "platform/files/files.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

// Shows the browser while `drive` acts on it.
LPITEMIDLIST browseWhile(BROWSEINFOA& info, const std::function<void(UiDriver&, HWND)>& drive) {
  // SHBrowseForFolderA does not return until its dialog ends, so whatever `drive` does must finish
  // with OK, Cancel or Escape.
  return platform::user::testing::shownWhileDriven<LPITEMIDLIST>([&info] { return SHBrowseForFolderA(&info); },
                                                                 [&drive](UiDriver& ui) {
                                                                   HWND dialog =
                                                                       ui.waitFor(Query::ofText("Browse for Folder"));
                                                                   EXPECT_NE(dialog, nullptr);
                                                                   if (dialog) drive(ui, dialog);
                                                                 });
}

bool contains(const std::vector<std::string>& texts, const std::string& wanted) {
  return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// A list without a path gets a text of its own, so a comparison can expect that case instead of
// meeting an empty string.
std::string pathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH] = {};
  return SHGetPathFromIDListA(list, path) ? path : "(no path)";
}

// What the callback heard, and what it does.
struct Listener {
  // In order of arrival, so a test can check the sequence as well as the content.
  std::vector<std::string> heard;
  // The path to ask for at the start; null leaves the browser at its root.
  const char* startAt = nullptr;
  bool refuseEveryChoice = false;
};

// SendMessageA returns only after the browser has handled the request. The choice caused by
// startAt therefore reaches this function again, nested, and is recorded right after
// "initialized".
int listen(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  auto& listener = *reinterpret_cast<Listener*>(data);
  if (message == BFFM_INITIALIZED) {
    listener.heard.push_back("initialized");
    // TRUE in wParam marks lParam as a path text and not an item list.
    if (listener.startAt) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(listener.startAt));
    SendMessageA(window, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>("Where the files go"));
  } else if (message == BFFM_SELCHANGED) {
    listener.heard.push_back("chose " + pathOf(reinterpret_cast<LPCITEMIDLIST>(lParam)));
    // BFFM_ENABLEOK carries its answer in lParam; the browser does not read wParam.
    if (listener.refuseEveryChoice) SendMessageA(window, BFFM_ENABLEOK, 0, FALSE);
  }
  return 0;
}

// `info` points at the fixture's own name buffer and listener, so both live as long as any browser
// a test shows.
class FolderBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creating a folder that exists fails, so each test needs a root where C:\Docs is not there
    // yet.
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs\\Letters", nullptr));
    info.lpszTitle = "Choose the folder for the scanned pictures:";
    info.pszDisplayName = name;
    info.lpfn = &listen;
    info.lParam = reinterpret_cast<LPARAM>(&listener);
  }

  BROWSEINFOA info{};
  char name[MAX_PATH] = {};
  Listener listener;
};

TEST_F(FolderBrowserTest, TheBrowserStartsWhereTheCallbackSaysAndAnswersTheFolderChosen) {
  // With BIF_STATUSTEXT the status line stays visible, and the text the listener sends can be read
  // from it.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  listener.startAt = "C:\\Docs";
  LPITEMIDLIST chosen = browseWhile(info, [](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(ui.text(ui.child(dialog, kBrowseTitleId)), "Choose the folder for the scanned pictures:");
    EXPECT_EQ(ui.text(ui.child(dialog, kBrowseStatusId)), "Where the files go");
    HWND tree = ui.child(dialog, kBrowseTreeId);
    const auto shown = ui.items(tree);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Desktop");
    for (const char* each : {"Local Disk (C:)", "Docs", "Printers and Faxes", "Recycle Bin"})
      EXPECT_TRUE(contains(shown, each)) << each;
    // Docs is selected but not opened, and a folder's children join the tree only on its first
    // opening.
    EXPECT_FALSE(contains(shown, "Letters"));
    EXPECT_EQ(shown[static_cast<std::size_t>(ui.selection(tree))], "Docs");
    EXPECT_EQ(galleryPicture(dialog, "shell-browse-for-folder"), std::vector<std::string>{});
    // The chosen folder opens with the right arrow.
    ui.focusOn(tree);
    // Opening Docs is what adds Letters to the tree; without this key the selection below would
    // find nothing.
    ui.pressKey(tree, VK_RIGHT);
    ASSERT_TRUE(ui.selectText(tree, "Letters"));
    ui.click(ui.child(dialog, IDOK));
  });
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(pathOf(chosen), "C:\\Docs\\Letters");
  EXPECT_STREQ(name, "Letters");
  SHFILEINFOA folder{};
  // The browser must answer the same small icon index that the shell gives for the folder's path.
  SHGetFileInfoA("C:\\Docs\\Letters", 0, &folder, sizeof folder, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(info.iImage, folder.iIcon);
  ILFree(chosen);
  // The desktop is missing here: it was selected before the start, and the choice made by startAt
  // keeps it from being told afterwards.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"initialized", "chose C:\\Docs", "chose C:\\Docs\\Letters"}));
}

TEST_F(FolderBrowserTest, AFolderWithoutAPathIsChosenOnlyWhenFoldersOfFilesAreNotAskedFor) {
  // The same item is tried under both flags; only BIF_RETURNONLYFSDIRS makes OK depend on the item
  // having a path.
  const struct {
    UINT flags;
    bool okEnabled;
  } cases[] = {{BIF_RETURNONLYFSDIRS, false}, {0, true}};
  for (const auto& each : cases) {
    info.ulFlags = each.flags;
    // Both rounds share the buffer, so a name left from one must not pass for the answer of the
    // next.
    name[0] = '\0';
    LPITEMIDLIST chosen = browseWhile(info, [&each](UiDriver& ui, HWND dialog) {
      HWND tree = ui.child(dialog, kBrowseTreeId);
      ASSERT_TRUE(ui.selectText(tree, "Printers and Faxes"));
      EXPECT_EQ(ui.isEnabled(ui.child(dialog, IDOK)), each.okEnabled);
      // Each round has to end the dialog, and with OK disabled Cancel is the way out.
      if (each.okEnabled) ui.click(ui.child(dialog, IDOK));
      else ui.click(ui.child(dialog, IDCANCEL));
    });
    if (!each.okEnabled) {
      EXPECT_EQ(chosen, nullptr);
      continue;
    }
    ASSERT_NE(chosen, nullptr);
    // An item without a path still comes back as a list with a display name.
    EXPECT_EQ(pathOf(chosen), "(no path)");
    EXPECT_STREQ(name, "Printers and Faxes");
    ILFree(chosen);
  }
}

TEST_F(FolderBrowserTest, TheCallbackMayRefuseChoicesAndEscapeCancelsWithTheOwnerEnabledAgain) {
  HWND owner = CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  info.hwndOwner = owner;
  listener.refuseEveryChoice = true;
  LPITEMIDLIST chosen = browseWhile(info, [owner](UiDriver& ui, HWND dialog) {
    // The dialog is modal, so its owner takes no input until it closes.
    EXPECT_FALSE(ui.isEnabled(owner));
    // The listener sends a status text all the same; without BIF_STATUSTEXT the line was hidden
    // when the dialog started.
    EXPECT_FALSE(ui.isVisible(ui.child(dialog, kBrowseStatusId)));
    // The first choice, told at the start, is refused by the listener before the driver looks.
    EXPECT_FALSE(ui.isEnabled(ui.child(dialog, IDOK)));
    ui.pressKey(dialog, VK_ESCAPE);
    ui.waitUntilGone(dialog, true);
  });
  EXPECT_EQ(chosen, nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // The first choice is the desktop, the tree's root.
  LPITEMIDLIST desktop = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
  // The expected text goes through pathOf() too, so the test holds whether or not the desktop has
  // a path. One choice is heard, since nothing else was selected.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"initialized", "chose " + pathOf(desktop)}));
  ILFree(desktop);
  DestroyWindow(owner);
}

}  // namespace
