// Drag and drop between the processes of the root, as a person does it:
// files dragged from a list of one process onto a folder of a tree of
// another are copied (Ctrl held) or moved; Escape drops nothing; files
// dropped from the shell land on the tree. The class library's source and
// target run in the other processes; this one only drives.
#include "platform/classlib/ole.h"
#include "platform/com/testing/ShellDrop.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

bool isThere(const std::string& windows) { return GetFileAttributesA(windows.c_str()) != INVALID_FILE_ATTRIBUTES; }

void putFile(const std::string& windows) {
  std::string host;
  ASSERT_EQ(platform::toHostPath(windows, host), ERROR_SUCCESS);
  std::ofstream(host) << windows;
}

// A peer of ole_test_peer, ended (its window closed) with the test.
class Peer {
 public:
  Peer(const std::string& command, const std::string& folder, int x) {
    const std::string ready = "PNQT ole peer " + command;
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    std::string line = "ole_test_peer " + command + " \"" + ready + "\" \"" + folder + "\" " + std::to_string(x);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_) &&
               WaitForSingleObject(event, 20000) == WAIT_OBJECT_0;
    CloseHandle(event);
  }
  ~Peer() {
    if (!process_.hProcess) return;
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process_.hProcess, 20000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  bool started() const { return started_; }
  HWND window = nullptr;

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

class DragAndDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA("C:\\From", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Album", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Album\\Trip", nullptr));
    putFile("C:\\From\\one.jpg");
    putFile("C:\\From\\two.jpg");
  }

  // The list of process A and the tree of process B, side by side.
  void startBoth() {
    list_ = std::make_unique<Peer>("list", "C:\\From", 0);
    tree_ = std::make_unique<Peer>("tree", "C:\\Album", 300);
    ASSERT_TRUE(list_->started() && tree_->started());
    list_->window = driver_.waitFor(Query::ofText("Peer List"));
    tree_->window = driver_.waitFor(Query::ofText("Peer Tree"));
    ASSERT_TRUE(list_->window && tree_->window);
    listView_ = driver_.child(list_->window, 1);
    treeView_ = driver_.child(tree_->window, 2);
    ASSERT_TRUE(listView_ && treeView_);
  }

  UiDriver driver_;
  std::unique_ptr<Peer> list_;
  std::unique_ptr<Peer> tree_;
  HWND listView_ = nullptr;
  HWND treeView_ = nullptr;
  // Over the first item of each.
  const POINT onFirstFile_{12, 6};
  const POINT onTrip_{30, 6};
};

TEST_F(DragAndDrop, TwoFilesDraggedFromAListOntoAFolderOfAnotherProcessAreCopiedWithCtrlElseMoved) {
  struct Case {
    const char* what;
    std::vector<UINT> modifiers;
    DWORD effect;
    bool sourcesStay;
  };
  const Case cases[] = {
      {"copy", {VK_CONTROL}, DROPEFFECT_COPY, true},
      {"move", {}, DROPEFFECT_MOVE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* file : {"C:\\From\\one.jpg", "C:\\From\\two.jpg"})
      if (!isThere(file)) putFile(file);
    for (const char* file : {"C:\\Album\\Trip\\one.jpg", "C:\\Album\\Trip\\two.jpg"}) DeleteFileA(file);
    startBoth();
    ASSERT_TRUE(driver_.dragOnto(listView_, onFirstFile_, treeView_, onTrip_, c.modifiers));
    EXPECT_TRUE(isThere("C:\\Album\\Trip\\one.jpg"));
    EXPECT_TRUE(isThere("C:\\Album\\Trip\\two.jpg"));
    EXPECT_EQ(isThere("C:\\From\\one.jpg"), c.sourcesStay);
    EXPECT_EQ(isThere("C:\\From\\two.jpg"), c.sourcesStay);
    EXPECT_EQ(driver_.text(tree_->window), "Peer Tree dropped 2 " + std::to_string(c.effect));
    EXPECT_TRUE(driver_.waitFor(Query::ofText("Peer List effect " + std::to_string(c.effect))));
    list_.reset();
    tree_.reset();
  }
}

TEST_F(DragAndDrop, EscapeDropsNothing) {
  startBoth();
  ASSERT_TRUE(driver_.dragOnto(listView_, onFirstFile_, treeView_, onTrip_, {}, true));
  EXPECT_TRUE(driver_.waitFor(Query::ofText("Peer List effect 0")));
  EXPECT_EQ(driver_.text(tree_->window), "Peer Tree left");
  EXPECT_TRUE(isThere("C:\\From\\one.jpg"));
  EXPECT_FALSE(isThere("C:\\Album\\Trip\\one.jpg"));
}

TEST_F(DragAndDrop, FilesDroppedFromTheShellLandOnAFolderOfTheTree) {
  tree_ = std::make_unique<Peer>("tree", "C:\\Album", 300);
  ASSERT_TRUE(tree_->started());
  tree_->window = driver_.waitFor(Query::ofText("Peer Tree"));
  ASSERT_TRUE(tree_->window);
  treeView_ = driver_.child(tree_->window, 2);
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(driver_, treeView_, onTrip_,
                                                       {"C:\\From\\one.jpg", "C:\\From\\two.jpg"}, {VK_CONTROL}),
            DROPEFFECT_COPY);
  EXPECT_TRUE(isThere("C:\\Album\\Trip\\two.jpg"));
  EXPECT_TRUE(isThere("C:\\From\\two.jpg"));
  // Beside every folder nothing takes them.
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(driver_, treeView_, POINT{200, 140}, {"C:\\From\\one.jpg"}),
            DROPEFFECT_NONE);
  EXPECT_TRUE(isThere("C:\\From\\one.jpg"));
}

}  // namespace
