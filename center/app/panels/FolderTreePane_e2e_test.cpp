// End to end: files dragged from a list of another program of the root
// (ole_test_peer's list, a drag loop of its own process) onto a folder of
// the center's folder tree pane are moved there, or copied with Control;
// onto their own folder they are refused and stay; a drag ended with Escape
// over a folder leaves no highlight and moves nothing.
#include "center/app/panels/FolderTreePane.h"

#include "center/app/panels/testing/FolderPaneOnMainWindow.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace center::panels::testing;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using FolderTreePaneE2eTest = FolderPaneOnMainWindow;

// ole_test_peer's list of a folder's files, shown at x; ended (its window
// closed) with the object.
class PeerList {
 public:
  PeerList(UiDriver& ui, const std::string& folder, int x) {
    const std::string ready = "PNQT folder pane peer list";
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    std::string line = "ole_test_peer list \"" + ready + "\" \"" + folder + "\" " + std::to_string(x);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_) &&
        WaitForSingleObject(event, 20000) == WAIT_OBJECT_0) {
      window = ui.waitFor(Query::ofText("Peer List"));
      if (window) view = ui.child(window, 1);
    }
    CloseHandle(event);
  }
  ~PeerList() {
    if (!process_.hProcess) return;
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process_.hProcess, 20000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  PeerList(const PeerList&) = delete;
  PeerList& operator=(const PeerList&) = delete;

  HWND window = nullptr;
  HWND view = nullptr;

 private:
  PROCESS_INFORMATION process_{};
};

// Over the first file of the peer's list.
constexpr POINT kOnFirstFile{12, 6};

TEST_F(FolderTreePaneE2eTest, FilesDraggedFromAnotherProgramsListOntoAFolderAreMovedOrCopiedWithControl) {
  ASSERT_TRUE(CreateDirectoryA("C:\\From", nullptr));
  const struct {
    const char* what;
    std::vector<UINT> modifiers;
    DWORD effect;
    bool sourcesStay;
  } cases[] = {
      {"copy", {VK_CONTROL}, DROPEFFECT_COPY, true},
      {"move", {}, DROPEFFECT_MOVE, false},
  };
  run([&](UiDriver& ui, HWND) {
    showPane(ui);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      for (const char* file : {"C:\\From\\one.txt", "C:\\From\\two.txt"}) putText(file, file);
      for (const char* file : {"C:\\other\\one.txt", "C:\\other\\two.txt"}) DeleteFileA(file);
      PeerList peer(ui, "C:\\From", 0);
      ASSERT_NE(peer.view, nullptr);
      const POINT other = folderPoint("C:\\other");
      ASSERT_NE(other.x, -1);
      ASSERT_TRUE(ui.dragOnto(peer.view, kOnFirstFile, treeWindow_, other, c.modifiers));
      EXPECT_TRUE(ui.waitFor(Query::ofText("Peer List effect " + std::to_string(c.effect))));
      EXPECT_EQ(contentOf("C:\\other\\one.txt"), "C:\\From\\one.txt");
      EXPECT_EQ(contentOf("C:\\other\\two.txt"), "C:\\From\\two.txt");
      EXPECT_EQ(isThere("C:\\From\\one.txt"), c.sourcesStay);
      EXPECT_EQ(isThere("C:\\From\\two.txt"), c.sourcesStay);
      EXPECT_EQ(dropHighlight(), nullptr);
    }
  });
}

TEST_F(FolderTreePaneE2eTest, FilesFromAnotherProgramAreRefusedOnTheirOwnFolder) {
  run([&](UiDriver& ui, HWND) {
    showPane(ui);
    for (const std::vector<UINT>& modifiers : {std::vector<UINT>{}, std::vector<UINT>{VK_CONTROL}}) {
      SCOPED_TRACE(modifiers.empty() ? "move" : "copy");
      PeerList peer(ui, "C:\\other", 0);
      ASSERT_NE(peer.view, nullptr);
      const POINT own = folderPoint("C:\\other");
      ASSERT_NE(own.x, -1);
      ASSERT_TRUE(ui.dragOnto(peer.view, kOnFirstFile, treeWindow_, own, modifiers));
      EXPECT_TRUE(ui.waitFor(Query::ofText("Peer List effect 0")));
      EXPECT_TRUE(isThere("C:\\other\\dune.png"));
      EXPECT_EQ(dropHighlight(), nullptr);
    }
  });
}

TEST_F(FolderTreePaneE2eTest, ADragEndedWithEscapeOverAFolderLeavesNoHighlightAndMovesNothing) {
  ASSERT_TRUE(CreateDirectoryA("C:\\From", nullptr));
  putText("C:\\From\\one.txt", "one");
  run([&](UiDriver& ui, HWND) {
    showPane(ui);
    PeerList peer(ui, "C:\\From", 0);
    ASSERT_NE(peer.view, nullptr);
    const POINT other = folderPoint("C:\\other");
    ASSERT_NE(other.x, -1);
    ASSERT_TRUE(ui.dragOnto(peer.view, kOnFirstFile, treeWindow_, other, {}, true));
    EXPECT_TRUE(ui.waitFor(Query::ofText("Peer List effect 0")));
    EXPECT_EQ(dropHighlight(), nullptr);
    EXPECT_TRUE(isThere("C:\\From\\one.txt"));
    EXPECT_FALSE(isThere("C:\\other\\one.txt"));
  });
}

}  // namespace
