// The hidden window as the task progress uses it: a window of its own for
// every object (a request entry's reruns each make one), nothing left for
// the thread when it goes, and reached by WM_COPYDATA from the job-status
// host's process.
#include "center/util/HiddenWnd.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string className(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

TEST(HiddenWndTest, EveryObjectHasAHiddenWindowOfItsOwn) {
  CHiddenWnd first;
  CHiddenWnd second;
  HWND one = first.CreateHiddenWnd();
  HWND two = second.CreateHiddenWnd();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr) << "the class registered by the first is used";
  EXPECT_NE(one, two);
  EXPECT_EQ(first.CreateHiddenWnd(), one) << "one window an object";
  for (HWND window : {one, two}) {
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(className(window), "QCTR Hidden Window Class");
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "QCTR Hidden Window");
    EXPECT_EQ(GetParent(window), nullptr);
  }
}

TEST(HiddenWndTest, DestroyingItLeavesNoQuitMessageForTheThread) {
  HWND window = nullptr;
  {
    CHiddenWnd hidden;
    window = hidden.CreateHiddenWnd();
    ASSERT_NE(window, nullptr);
  }
  EXPECT_FALSE(IsWindow(window));
  MSG message{};
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a later modal loop would end at once";
  // A second object after the first is gone still gets its window.
  CHiddenWnd again;
  EXPECT_NE(again.CreateHiddenWnd(), nullptr);
}

// What the window received, seen through its procedure.
WNDPROC g_original = nullptr;
std::string g_received;
ULONG_PTR g_number = 0;

LRESULT CALLBACK recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    g_number = data->dwData;
    g_received.assign(static_cast<const char*>(data->lpData), data->cbData ? data->cbData - 1 : 0);
    CallWindowProcA(g_original, window, message, wParam, lParam);
    return 7;
  }
  return CallWindowProcA(g_original, window, message, wParam, lParam);
}

TEST(HiddenWndTest, CopyDataFromAnotherProcessArrives) {
  CHiddenWnd hidden;
  HWND window = hidden.CreateHiddenWnd();
  ASSERT_NE(window, nullptr);
  g_original =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recording)));
  ASSERT_NE(g_original, nullptr);
  std::string line =
      "center_copydata_sender " + std::to_string(reinterpret_cast<UINT_PTR>(window)) + " 1424 \"page 1 of 2\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  CloseHandle(process.hThread);
  // The send is handled by this thread's message loop.
  const DWORD deadline = GetTickCount() + 20000;
  for (;;) {
    const DWORD left = deadline - GetTickCount();
    if (static_cast<LONG>(left) <= 0) break;
    const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, left, QS_ALLINPUT);
    if (woken != WAIT_OBJECT_0 + 1) break;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  DWORD answer = 0;
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0);
  GetExitCodeProcess(process.hProcess, &answer);
  CloseHandle(process.hProcess);
  EXPECT_EQ(answer, 7u);
  EXPECT_EQ(g_number, 1424u);
  EXPECT_EQ(g_received, "page 1 of 2");
}

}  // namespace
