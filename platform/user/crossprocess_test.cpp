// Windows of another process of the root: finding them, their state,
// WM_COPYDATA and registered messages sent to them (also nested back into
// this process), posts in both directions, broadcasts, the end of the
// other process, and the driver's clicks, each waiting on its own window's
// thread only.
#include "platform/kernel/kernel.h"
#include "platform/user/MessagePort.h"
#include "platform/user/RootChanges.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

struct Received {
  std::string text;
  ULONG_PTR dwData = 0;
  HWND from = nullptr;
};
Received received;

LRESULT CALLBACK localProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    received.text.assign(static_cast<const char*>(copy->lpData), copy->cbData ? copy->cbData - 1 : 0);
    received.dwData = copy->dwData;
    received.from = reinterpret_cast<HWND>(wParam);
    return 100;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Starts user_test_peer with these arguments, the first of them the event
// it sets when its windows are made, and waits for that.
void startPeer(const std::string& arguments, HANDLE ready, PROCESS_INFORMATION& peer) {
  std::string line = "user_test_peer " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer));
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
}

// Closes the peer's window of that title and waits for the peer to end.
void endPeer(PROCESS_INFORMATION& peer, const char* title) {
  if (!peer.hProcess) return;
  HWND window = FindWindowA("PeerWindow", title);
  if (window) PostMessageA(window, WM_CLOSE, 0, 0);
  WaitForSingleObject(peer.hProcess, 10000);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
}

class CrossProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, "PNQT peer ready");
    startPeer("window \"Peer Window 1\" \"PNQT peer ready\"", ready_, peer_);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = localProc;
    windowClass.lpszClassName = "Local";
    RegisterClassA(&windowClass);
    local_ = CreateWindowExA(0, "Local", "local", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    received = Received{};
  }

  void TearDown() override {
    endPeer(peer_, nullptr);
    DestroyWindow(local_);
    UnregisterClassA("Local", nullptr);
    CloseHandle(ready_);
  }

  HANDLE ready_ = nullptr;
  PROCESS_INFORMATION peer_{};
  HWND local_ = nullptr;
};

TEST_F(CrossProcessTest, FindsTheWindowOfAnotherProcessAndReadsItsState) {
  HWND peer = FindWindowA("peerwindow", "Peer Window 1");
  ASSERT_NE(peer, nullptr);
  EXPECT_TRUE(IsWindow(peer));
  DWORD process = 0;
  EXPECT_NE(GetWindowThreadProcessId(peer, &process), 0u);
  EXPECT_EQ(process, peer_.dwProcessId);
  char text[64] = {};
  EXPECT_EQ(GetWindowTextA(peer, text, sizeof text), 13);
  EXPECT_STREQ(text, "Peer Window 1");
  EXPECT_EQ(GetWindowTextLengthA(peer), 13);
  EXPECT_EQ(GetClassNameA(peer, text, sizeof text), 10);
  EXPECT_STREQ(text, "PeerWindow");
  EXPECT_FALSE(IsWindowVisible(peer));
  EXPECT_EQ(FindWindowA("PeerWindow", "Peer Window 2"), nullptr);

  // EnumWindows lists it after this process's windows.
  struct Seen {
    HWND peer;
    bool found = false;
  } seen{peer};
  EnumWindows(
      [](HWND hwnd, LPARAM parameter) {
        auto* state = reinterpret_cast<Seen*>(parameter);
        if (hwnd == state->peer) state->found = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.found);
}

TEST_F(CrossProcessTest, CopyDataAndRegisteredMessagesCarryAcross) {
  HWND peer = FindWindowA("PeerWindow", "Peer Window 1");
  ASSERT_NE(peer, nullptr);
  const unsigned char bytes[] = {1, 2, 3, 250};
  COPYDATASTRUCT copy{10, sizeof bytes, const_cast<unsigned char*>(bytes)};
  EXPECT_EQ(SendMessageA(peer, WM_COPYDATA, reinterpret_cast<WPARAM>(local_), reinterpret_cast<LPARAM>(&copy)),
            10 + 1 + 2 + 3 + 250);
  // Empty data reaches the other side as such.
  COPYDATASTRUCT empty{5, 0, nullptr};
  EXPECT_EQ(SendMessageA(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), 5);

  const UINT ask = RegisterWindowMessageA("pnqt PEER ask");  // same number in both processes
  EXPECT_EQ(SendMessageA(peer, ask, 7, 0), 21);
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(peer, ask, 9, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(result, 27u);

  // A text goes over with WM_SETTEXT, and comes back with WM_GETTEXT.
  EXPECT_TRUE(SetWindowTextA(peer, "Renamed"));
  EXPECT_EQ(FindWindowA(nullptr, "Renamed"), peer);
  char buffer[4] = {};
  EXPECT_EQ(SendMessageA(peer, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "Ren");
}

TEST_F(CrossProcessTest, ASendNestsBackIntoTheWaitingProcess) {
  HWND peer = FindWindowA("PeerWindow", nullptr);
  ASSERT_NE(peer, nullptr);
  const UINT askBack = RegisterWindowMessageA("PNQT peer ask back");
  // This thread waits for the peer, which sends to this thread's window
  // while it handles the message.
  EXPECT_EQ(SendMessageA(peer, askBack, reinterpret_cast<WPARAM>(local_), 0), 101);
  EXPECT_EQ(received.text, "from peer");
  EXPECT_EQ(received.dwData, 7u);
  EXPECT_EQ(received.from, peer);
}

TEST_F(CrossProcessTest, PostsGoBothWaysAndPointerMessagesCannotBePosted) {
  HWND peer = FindWindowA("PeerWindow", nullptr);
  ASSERT_NE(peer, nullptr);
  ASSERT_TRUE(PostMessageA(peer, WM_USER + 1, reinterpret_cast<WPARAM>(local_), 0));
  MSG message{};
  bool answered = false;
  while (!answered) {
    ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      if (message.message == WM_USER + 2 && message.hwnd == local_ && message.lParam == 5) answered = true;
  }
  COPYDATASTRUCT copy{1, 0, nullptr};
  EXPECT_FALSE(PostMessageA(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)));
  EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
}

TEST_F(CrossProcessTest, InputWhosePointerOnlyASendCanCarryIsRefused) {
  HWND peer = FindWindowA("PeerWindow", "Peer Window 1");
  ASSERT_NE(peer, nullptr);
  // The text lives in this process; the peer would read its own memory there.
  const char text[] = "Not carried";
  for (UINT message : {WM_SETTINGCHANGE, WM_SETTEXT, WM_GETTEXT, WM_COPYDATA}) {
    SetLastError(0);
    EXPECT_FALSE(platform::user::port::postInput(peer, message, sizeof text, reinterpret_cast<LPARAM>(text), POINT{},
                                                 0))
        << message;
    EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY) << message;
  }
  char title[64] = {};
  EXPECT_EQ(GetWindowTextA(peer, title, sizeof title), 13);
  EXPECT_STREQ(title, "Peer Window 1");
}

TEST_F(CrossProcessTest, BroadcastReachesTheOtherProcessWithItsText) {
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"),
                                  SMTO_ABORTIFHUNG, 1000, &result));
  EXPECT_NE(FindWindowA("PeerWindow", "Environment"), nullptr);
}

TEST_F(CrossProcessTest, AWindowChangeOfAnotherProcessWakesAWaiterOfTheRootCounter) {
  HWND peer = FindWindowA("PeerWindow", nullptr);
  ASSERT_NE(peer, nullptr);
  // Nothing changes: the wait ends at its bound with the counter it had.
  const std::uint64_t before = platform::user::rootChangeCount();
  EXPECT_EQ(platform::user::waitForRootChange(before, 20), before);

  // The peer renames its window while this thread's waiter sleeps; the
  // bound is far beyond the time the wake takes.
  const std::uint64_t seen = platform::user::rootChangeCount();
  std::uint64_t woke = seen;
  std::chrono::steady_clock::duration took{};
  std::thread waiter([&] {
    const auto start = std::chrono::steady_clock::now();
    woke = platform::user::waitForRootChange(seen, 30000);
    took = std::chrono::steady_clock::now() - start;
  });
  const char title[] = "Changed";
  COPYDATASTRUCT copy{99, sizeof title - 1, const_cast<char*>(title)};
  SendMessageA(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  waiter.join();
  EXPECT_NE(woke, seen);
  EXPECT_LT(took, std::chrono::seconds(20));
  EXPECT_NE(FindWindowA("PeerWindow", "Changed"), nullptr);
}

TEST_F(CrossProcessTest, TheWindowOfAnEndedProcessIsGone) {
  HWND peer = FindWindowA("PeerWindow", nullptr);
  ASSERT_NE(peer, nullptr);
  SendMessageA(peer, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(peer_.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(peer_.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(IsWindow(peer));
  SetLastError(0);
  EXPECT_EQ(SendMessageA(peer, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(PostMessageA(peer, WM_USER, 0, 0));
  EXPECT_EQ(FindWindowA("PeerWindow", nullptr), nullptr);
}

// A peer with two windows on two threads, one of them kept busy.
class BusyPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, "PNQT peer ready");
    arrived_ = CreateEventA(nullptr, TRUE, FALSE, "PNQT peer arrived");
    release_ = CreateEventA(nullptr, TRUE, FALSE, "PNQT peer release");
    startPeer("busy \"PNQT peer ready\" \"PNQT peer arrived\" \"PNQT peer release\"", ready_, peer_);
  }
  void TearDown() override {
    SetEvent(release_);
    endPeer(peer_, "Peer Busy clicked");
    for (HANDLE event : {ready_, arrived_, release_}) CloseHandle(event);
  }

  HANDLE ready_ = nullptr;
  HANDLE arrived_ = nullptr;
  HANDLE release_ = nullptr;
  PROCESS_INFORMATION peer_{};
};

TEST_F(BusyPeerTest, AClickOnAWindowWhoseThreadIsBusyHoldsUpNoOtherWindowOfItsProcess) {
  UiDriver ui;
  HWND busy = ui.waitFor(Query::ofText("Peer Busy"));
  HWND free = ui.waitFor(Query::ofText("Peer Free"));
  ASSERT_NE(busy, nullptr);
  ASSERT_NE(free, nullptr);
  ASSERT_TRUE(PostMessageA(busy, WM_USER + 3, 0, 0));

  // The click on the busy window waits for its thread; once the peer shows
  // that it reached that thread, the other window is clicked.
  std::atomic<bool> busyClickDone{false};
  std::thread clicker([&] {
    ui.click(busy);
    busyClickDone = true;
  });
  const bool arrived = WaitForSingleObject(arrived_, 10000) == WAIT_OBJECT_0;
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(ui.click(free));
  EXPECT_EQ(ui.text(free), "Peer Free clicked");
  EXPECT_FALSE(busyClickDone);

  SetEvent(release_);
  clicker.join();
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(busy) == "Peer Busy clicked"; }));
}

}  // namespace

namespace {

// A process whose root changes claims a slot of the new root once, however
// many threads ask for it at that moment: a claim ends the port's thread of
// the old root, and two claims would each wait for that one thread.
TEST(MessagePortTest, ThreadsAskingForTheSlotOfANewRootAtOnceGetTheSameOne) {
  const std::string base = platform::rootPath();
  for (int round = 0; round < 10; ++round) {
    platform::setRootPath(base + "/root" + std::to_string(round));
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::uint32_t> slots(kThreads, 0);
    std::vector<std::thread> askers;
    for (int i = 0; i < kThreads; ++i)
      askers.emplace_back([&, i] {
        start.arrive_and_wait();
        slots[static_cast<std::size_t>(i)] = platform::user::port::localSlot();
      });
    for (auto& asker : askers) asker.join();
    EXPECT_NE(slots[0], 0u);
    for (std::uint32_t slot : slots) EXPECT_EQ(slot, slots[0]) << "round " << round;
  }
  platform::setRootPath(base);
}

}  // namespace
