// WaitForInputIdle on processes of the root: one whose thread runs a
// message loop, one of the window system that never looks for a message,
// and one without the window system.
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Child {
  PROCESS_INFORMATION info{};
  ~Child() {
    if (!info.hProcess) return;
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
};

bool start(std::string line, Child& child) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child.info);
}

TEST(WaitForInputIdleTest, AChildIsIdleOnceItsLoopWaitsForInput) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "idle test ready");
  Child child;
  ASSERT_TRUE(start("user_test_peer window \"Idle Peer\" \"idle test ready\"", child));
  // Asked at once: the answer comes when the loop first waits, whenever that is.
  EXPECT_EQ(WaitForInputIdle(child.info.hProcess, 20000), 0u);
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  // Idle once is idle for good.
  EXPECT_EQ(WaitForInputIdle(child.info.hProcess, 0), 0u);
  HWND window = FindWindowA("PeerWindow", "Idle Peer");
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(child.info.hProcess, 10000), WAIT_OBJECT_0);
  CloseHandle(ready);
}

TEST(WaitForInputIdleTest, AChildThatNeverLooksForInputTimesOutThenFailsOnceEnded) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "never idle ready");
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "never idle release");
  Child child;
  ASSERT_TRUE(start("user_test_peer never-idle \"never idle ready\" \"never idle release\"", child));
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForInputIdle(child.info.hProcess, 200), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(release);
  // Ended without ever being idle: the wait ends with the process.
  SetLastError(0);
  EXPECT_EQ(WaitForInputIdle(child.info.hProcess, 20000), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DWORD code = 1;
  ASSERT_TRUE(GetExitCodeProcess(child.info.hProcess, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(ready);
  CloseHandle(release);
}

TEST(WaitForInputIdleTest, AChildWithoutTheWindowSystemFailsAtOnce) {
  HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, "no queue stop");
  Child child;
  ASSERT_TRUE(start("kernel_test_peer wait-event \"no queue stop\" 30000", child));
  // Still running, and an endless wait answers at once.
  SetLastError(0);
  EXPECT_EQ(WaitForInputIdle(child.info.hProcess, INFINITE), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_NOT_GUI_PROCESS);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(child.info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  SetEvent(stop);
  CloseHandle(stop);
}

TEST(WaitForInputIdleTest, AHandleThatIsNoProcessFails) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForInputIdle(event, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForInputIdle(nullptr, 0), WAIT_FAILED);
  CloseHandle(event);
}

}  // namespace

namespace {

TEST(ImmDisableIMETest, SwitchingInputMethodsOffSucceedsForOneThreadOrAll) {
  EXPECT_TRUE(ImmDisableIME(static_cast<DWORD>(-1)));
  EXPECT_TRUE(ImmDisableIME(GetCurrentThreadId()));
}

}  // namespace
