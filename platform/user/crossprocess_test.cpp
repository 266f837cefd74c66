// Windows of another process of the root: finding them, their state,
// WM_COPYDATA and registered messages sent to them (also nested back into
// this process), posts in both directions, broadcasts, and the end of the
// other process.
#include "platform/user/user.h"

#include "platform/kernel/kernel.h"
#include "platform/user/RootChanges.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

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

class CrossProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, "PNQT peer ready");
    char line[] = "user_test_peer window \"Peer Window 1\" \"PNQT peer ready\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer_));
    ASSERT_EQ(WaitForSingleObject(ready_, 10000), WAIT_OBJECT_0);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = localProc;
    windowClass.lpszClassName = "Local";
    RegisterClassA(&windowClass);
    local_ = CreateWindowExA(0, "Local", "local", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    received = Received{};
  }

  void TearDown() override {
    if (peer_.hProcess) {
      HWND window = FindWindowA("PeerWindow", nullptr);
      if (window) PostMessageA(window, WM_CLOSE, 0, 0);
      WaitForSingleObject(peer_.hProcess, 10000);
      CloseHandle(peer_.hProcess);
      CloseHandle(peer_.hThread);
    }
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

}  // namespace
