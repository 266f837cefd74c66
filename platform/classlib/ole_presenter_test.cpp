// One drag on a virtual X display, by the display's own pointer: files
// dragged from the shown list of one process onto the shown tree of another
// are moved. Its own program, since the presenter looks at DISPLAY once per
// process.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;

// Runs one drag from end to end: two helper processes are started, one showing C:\From as a list
// and the other C:\Album as a tree, and the pointer of the virtual display drags from the first to
// the second. Each helper signals a named event when it is ready, and its window is then found by
// its text. The result is read twice, from the texts the helper windows take on and from the files
// on disk.
bool isThere(const std::string& windows) { return GetFileAttributesA(windows.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The event must exist before the process does, since the peer learns its name from the command
// line. The handles left in `peer` are given back through endPeer.
bool startPeer(const std::string& command, const std::string& folder, int x, PROCESS_INFORMATION& peer) {
  const std::string ready = "PNQT ole peer " + command;
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
  // The event's name contains spaces, hence the quotes: ole_test_peer list "PNQT ole peer list"
  // "C:\From" 0.
  std::string line = "ole_test_peer " + command + " \"" + ready + "\" \"" + folder + "\" " + std::to_string(x);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  const bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                      &peer) &&
                       WaitForSingleObject(event, 30000) == WAIT_OBJECT_0;
  CloseHandle(event);
  return started;
}

void endPeer(PROCESS_INFORMATION& peer, HWND window) {
  // A zeroed structure means that no process was started, so there is nothing to end.
  if (!peer.hProcess) return;
  if (window) PostMessageA(window, WM_CLOSE, 0, 0);
  // The wait needs the process handle, so it comes before the handles are closed.
  WaitForSingleObject(peer.hProcess, 20000);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
}

TEST(DragAndDropOnTheDisplay, FilesDraggedByThePointerFromOneShownWindowOntoAnotherAreMoved) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  ASSERT_TRUE(CreateDirectoryA("C:\\From", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\Album", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\Album\\Trip", nullptr));
  for (const char* name : {"C:\\From\\one.jpg", "C:\\From\\two.jpg"}) {
    std::string host;
    // std::ofstream opens paths of the host, so the Windows path is translated first.
    ASSERT_EQ(platform::toHostPath(name, host), ERROR_SUCCESS);
    std::ofstream(host) << name;
  }
  PROCESS_INFORMATION list{};
  PROCESS_INFORMATION tree{};
  ASSERT_TRUE(startPeer("list", "C:\\From", 0, list));
  ASSERT_TRUE(startPeer("tree", "C:\\Album", 300, tree));
  UiDriver ui;
  HWND listWindow = ui.waitFor(Query::ofText("Peer List"));
  HWND treeWindow = ui.waitFor(Query::ofText("Peer Tree"));
  ASSERT_TRUE(listWindow && treeWindow);
  const RECT from = ui.clientScreenRect(ui.child(listWindow, 1));
  const RECT onto = ui.clientScreenRect(ui.child(treeWindow, 2));

  auto& display = screen.display();
  display.moveTo(POINT{from.left + 12, from.top + 6});
  display.press(1);
  // Multiplying before dividing makes the last step land exactly on the target. With from.left 0
  // and onto.left 300, x goes from 12 through 51 (12 + 318 * 1 / 8) to 330.
  for (int step = 1; step <= 8; ++step)
    display.moveTo(POINT{from.left + 12 + (onto.left + 30 - from.left - 12) * step / 8,
                         from.top + 6 + (onto.top + 6 - from.top - 6) * step / 8});
  display.release(1);

  // Two files, and effect 2, which is DROPEFFECT_MOVE. The peers work in their own processes, so
  // their texts are waited for before the files are checked.
  EXPECT_TRUE(ui.waitFor(Query::ofText("Peer Tree dropped 2 2")));
  EXPECT_TRUE(ui.waitFor(Query::ofText("Peer List effect 2")));
  EXPECT_TRUE(isThere("C:\\Album\\Trip\\one.jpg"));
  EXPECT_TRUE(isThere("C:\\Album\\Trip\\two.jpg"));
  EXPECT_FALSE(isThere("C:\\From\\one.jpg"));
  endPeer(list, listWindow);
  endPeer(tree, treeWindow);
}

}  // namespace
