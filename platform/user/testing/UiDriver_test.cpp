// The driver's promises to the tests that share it: a menu command chosen
// is in its owner's queue when chooseMenuItem returns, so that draining
// that queue next shows what the command did; and a wait wakes when a
// thread has handled a message, so state a posted message changes is seen
// at once though no window changed.
#include "platform/user/testing/UiDriver.h"

#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr UINT kShowMenu = WM_APP + 1;  // TrackPopupMenu with the flags in wParam
constexpr UINT kSet = WM_APP + 2;       // the state becomes wParam
constexpr UINT kFirst = 7001;
constexpr UINT kSecond = 7002;
constexpr UINT kInner = 7003;
constexpr UINT kOnBar = 7004;

// What the owner's commands did; no window shows it.
std::atomic<UINT> chosen{0};
std::atomic<WPARAM> state{0};

HMENU makeCommands() {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kFirst, "&First");
  AppendMenuA(menu, MF_STRING, kSecond, "&Second");
  HMENU more = CreatePopupMenu();
  AppendMenuA(more, MF_STRING, kInner, "&Inner");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
  return menu;
}

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kShowMenu: {
      HMENU menu = makeCommands();
      const BOOL result = TrackPopupMenu(menu, static_cast<UINT>(wParam), 120, 120, 0, window, nullptr);
      // A returned command is carried out by the caller, after the call.
      if ((wParam & TPM_RETURNCMD) && result) chosen = static_cast<UINT>(result);
      DestroyMenu(menu);
      return 0;
    }
    case WM_COMMAND:
      chosen = LOWORD(wParam);
      return 0;
    case kSet:
      state = wParam;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

class UiDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chosen = 0;
    state = 0;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ownerProc;
    windowClass.lpszClassName = "DrivenOwner";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void TearDown() override { UnregisterClassA("DrivenOwner", nullptr); }

  static HWND makeOwner(HMENU bar = nullptr) {
    return CreateWindowExA(0, "DrivenOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 320, 200, nullptr, bar,
                           nullptr, nullptr);
  }
};

TEST_F(UiDriverTest, AChosenMenuCommandHasRunOnceTheOwnersQueueIsDrained) {
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(makeCommands()), "&Commands");
  AppendMenuA(bar, MF_STRING, kOnBar, "&Now");
  HWND owner = nullptr;
  HWND barOwner = nullptr;
  WindowThread thread([&] {
    owner = makeOwner();
    barOwner = makeOwner(bar);
  });
  ASSERT_TRUE(owner && barOwner);
  struct Case {
    const char* how;
    UINT flags;  // of the popup's call
    bool onBar;
    UINT command;
  };
  const Case cases[] = {
      {"posted by the popup's call", TPM_LEFTALIGN, false, kFirst},
      {"returned to the popup's caller", TPM_RETURNCMD, false, kSecond},
      {"from a submenu of the popup", TPM_LEFTALIGN, false, kInner},
      {"from a menu of the bar", 0, true, kSecond},
      {"from a submenu of a menu of the bar", 0, true, kInner},
      {"on the bar itself", 0, true, kOnBar},
  };
  UiDriver ui;
  auto choose = [&](const Case& c) {
    // Rounds: the command runs a moment after the menus close, so a driver
    // that took their closing for the end lost to it in a few of them.
    for (int round = 0; round < 25; ++round) {
      chosen = 0;
      if (c.onBar) {
        ASSERT_TRUE(ui.chooseMenuBarItem(barOwner, c.command));
      } else {
        ASSERT_TRUE(PostMessageA(owner, kShowMenu, c.flags, 0));
        HWND menu = ui.waitForMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ui.chooseMenuItem(menu, c.command));
      }
      ASSERT_TRUE(platform::user::waitForQueueToDrain(c.onBar ? barOwner : owner, 10000));
      ASSERT_EQ(chosen.load(), c.command) << "round " << round;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    choose(c);
    if (HasFatalFailure()) break;
  }
  ui.closeMenus(ui.find(Query::ofClass("#32768")));
  PostMessageA(owner, WM_CLOSE, 0, 0);
  PostMessageA(barOwner, WM_CLOSE, 0, 0);
  thread.stop();
}

// The thread that handles its own messages in its loop, without a window.
class ThreadLoop {
 public:
  ThreadLoop() {
    std::promise<DWORD> started;
    thread_ = std::thread([&] {
      MSG message{};
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
      started.set_value(GetCurrentThreadId());
      while (GetMessageA(&message, nullptr, 0, 0) > 0)
        if (!message.hwnd && message.message == kSet) state = message.wParam;
    });
    id_ = started.get_future().get();
  }
  ~ThreadLoop() {
    PostThreadMessageA(id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  DWORD id() const { return id_; }

 private:
  std::thread thread_;
  DWORD id_ = 0;
};

TEST_F(UiDriverTest, AWaitSeesAtOnceStateAPostedMessageChangedWithoutAWindowChange) {
  HWND owner = nullptr;
  WindowThread thread([&] { owner = makeOwner(); });
  ASSERT_NE(owner, nullptr);
  ThreadLoop loop;
  struct Case {
    const char* how;
    std::function<void(WPARAM)> post;
  };
  const Case cases[] = {
      {"to a window", [&](WPARAM value) { PostMessageA(owner, kSet, value, 0); }},
      {"to a thread whose loop handles it", [&](WPARAM value) { PostThreadMessageA(loop.id(), kSet, value, 0); }},
  };
  // A wait that missed the change would see it only at its limit; half of
  // it is still far above what handling the message takes.
  constexpr DWORD kLimit = 3000;
  UiDriver quick(kLimit);
  WPARAM value = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ++value;
    // Posted once the wait has looked and found it unset.
    bool posted = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(quick.waitUntil([&] {
      if (!posted) {
        posted = true;
        c.post(value);
        return false;
      }
      return state.load() == value;
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLimit / 2));
  }
  PostMessageA(owner, WM_CLOSE, 0, 0);
  thread.stop();
}

}  // namespace
