// Keyboard layouts: what a program loads and activates is what it reads
// back, per thread, and what the root records.
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each line is a verb, an eight-digit layout name and the flags in hex, separated by tabs. A log
// file that does not exist yet gives an empty vector, because the failed stream ends the loop at
// once; a test can therefore check that nothing was recorded.
std::vector<std::string> keyboardLog() {
  std::ifstream log(platform::rootPath() + "/user/keyboard.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// Must be called on the thread whose layout is wanted. It uses EXPECT rather than ASSERT because
// ASSERT can only return from a void function.
std::string activeName() {
  char name[KL_NAMELENGTH] = {};
  EXPECT_TRUE(GetKeyboardLayoutNameA(name));
  return name;
}

// Lets the expectations compare and print a handle as a plain number.
ULONG_PTR number(HKL layout) { return reinterpret_cast<ULONG_PTR>(layout); }

// Runs `work` on a thread of its own and answers its result.
template <class Work>
auto onOtherThread(Work work) {
  // std::launch::async forces a new thread. With the default policy the work might run on the
  // caller inside get(), and the per-thread checks would then see the caller's own layout.
  auto result = std::async(std::launch::async, work);
  return result.get();
}

TEST(KeyboardLayout, ANameIsReadAsAHexadecimalNumberAndAMalformedOneLoadsNothing) {
  struct Case {
    const char* name;
    const char* loaded;  // nullptr: refused
    ULONG_PTR handle;
  };
  // For a name whose high word is zero, the handle repeats the language in both halves: 00000804
  // gives 0x08040804 and 409 gives 0x04090409. With a high word present the number stands as it
  // is, as in 00010409. A zero low word names no language, so 00010000 is refused like 00000000.
  const Case cases[] = {
      {"00000804", "00000804", 0x08040804},
      {"00000c04", "00000C04", 0x0C040C04},
      // The text of an input locale written without leading zeros.
      {"8040804", "08040804", 0x08040804},
      {"409", "00000409", 0x04090409},
      {"00010409", "00010409", 0x00010409},
      {"E0010411", "E0010411", 0xE0010411},
      {nullptr, nullptr, 0},
      {"", nullptr, 0},
      {"000004090", nullptr, 0},
      {"0000040G", nullptr, 0},
      {"0x409", nullptr, 0},
      {" 409", nullptr, 0},
      {"-409", nullptr, 0},
      {"00000000", nullptr, 0},
      {"00010000", nullptr, 0},
  };
  // Grows only with the rows that load, so the final comparison also proves that refused names
  // leave no line.
  std::vector<std::string> expectedLog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    // Clears the error of an earlier row, so the code checked below must come from this call.
    SetLastError(0);
    HKL layout = LoadKeyboardLayoutA(c.name, KLF_ACTIVATE);
    if (!c.loaded) {
      EXPECT_EQ(layout, nullptr);
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
      // The layout active before stays.
      EXPECT_EQ(activeName(), expectedLog.empty() ? "00000409" : expectedLog.back().substr(5, 8));
      continue;
    }
    EXPECT_EQ(number(layout), c.handle);
    EXPECT_EQ(activeName(), c.loaded);
    EXPECT_EQ(number(GetKeyboardLayout(0)), c.handle);
    // "load" and its tab take five characters, which is why substr(5, 8) above cuts out the name
    // of the last layout loaded.
    expectedLog.push_back(std::string("load\t") + c.loaded + "\t0x00000001");
  }
  EXPECT_EQ(keyboardLog(), expectedLog);
}

TEST(KeyboardLayout, ThreadsStartWithTheRootsLayoutAndEachKeepsItsOwn) {
  platform::setRootSetting("keyboardlayout", "00000c04");
  EXPECT_EQ(activeName(), "00000C04");
  EXPECT_EQ(onOtherThread([] { return activeName(); }), "00000C04");
  // Reading the layout and starting a thread record nothing; only loads and activations do.
  EXPECT_TRUE(keyboardLog().empty());

  // Loaded without KLF_ACTIVATE: loaded, not active.
  HKL us = LoadKeyboardLayoutA("00000409", 0);
  EXPECT_EQ(number(us), 0x04090409u);
  EXPECT_EQ(activeName(), "00000C04");

  // Activated on one thread: the others keep theirs.
  const DWORD mine = GetCurrentThreadId();
  // Both values are read on the other thread: its own layout, and the one it sees for the test's
  // thread through that thread's id.
  struct Seen {
    std::string own;
    ULONG_PTR mine;
  };
  const Seen seen = onOtherThread([mine] {
    LoadKeyboardLayoutA("00000804", KLF_ACTIVATE);
    return Seen{activeName(), number(GetKeyboardLayout(mine))};
  });
  EXPECT_EQ(seen.own, "00000804");
  EXPECT_EQ(seen.mine, 0x0C040C04u);
  EXPECT_EQ(activeName(), "00000C04");

  // For the whole process: every thread, the ones to come too.
  EXPECT_EQ(number(ActivateKeyboardLayout(us, KLF_SETFORPROCESS)), 0x0C040C04u);
  EXPECT_EQ(activeName(), "00000409");
  // A thread started now takes the process-wide choice, no longer the root's 00000C04.
  EXPECT_EQ(onOtherThread([] { return activeName(); }), "00000409");

  // The order is fixed although two threads write, because onOtherThread waits for its thread to
  // finish.
  EXPECT_EQ(keyboardLog(), (std::vector<std::string>{"load\t00000409\t0x00000000", "load\t00000804\t0x00000001",
                                                     "activate\t00000409\t0x00000100"}));
}

TEST(KeyboardLayout, AMalformedRootSettingMeansUsEnglish) {
  // Letters outside a to f make this no hexadecimal number.
  platform::setRootSetting("keyboardlayout", "chinese");
  EXPECT_EQ(activeName(), "00000409");
}

TEST(KeyboardLayout, ActivationTakesOnlyLoadedLayoutsAndStepsThroughThemInLoadOrder) {
  // Flags of 0 load without activating, so 00000409 stays active and the order to step through is
  // 0409, 0804, 0407.
  HKL chinese = LoadKeyboardLayoutA("00000804", 0);
  HKL german = LoadKeyboardLayoutA("00000407", 0);
  // HKL_PREV is itself the value 0, so a null handle from a failed load would turn the last
  // activation of this test into a step back.
  ASSERT_NE(chinese, nullptr);
  ASSERT_NE(german, nullptr);
  // Never loaded in this process.
  SetLastError(0);
  EXPECT_EQ(ActivateKeyboardLayout(reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0x040C040C)), 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(activeName(), "00000409");

  // The call answers the layout active before the step, not the new one.
  EXPECT_EQ(number(ActivateKeyboardLayout(HKL_NEXT, 0)), 0x04090409u);
  EXPECT_EQ(activeName(), "00000804");
  ActivateKeyboardLayout(HKL_NEXT, 0);
  EXPECT_EQ(activeName(), "00000407");
  // Stepping past the last layout wraps to the first, and the step back below wraps the other way.
  ActivateKeyboardLayout(HKL_NEXT, 0);
  EXPECT_EQ(activeName(), "00000409");
  ActivateKeyboardLayout(HKL_PREV, 0);
  EXPECT_EQ(activeName(), "00000407");
  EXPECT_EQ(number(ActivateKeyboardLayout(chinese, 0)), number(german));
  EXPECT_EQ(activeName(), "00000804");
}

// The request of the input language: the default handling switches, a
// window that keeps the request does not.
TEST(KeyboardLayout, TheDefaultHandlingOfALanguageRequestSwitchesTheWindowsThread) {
  HKL chinese = LoadKeyboardLayoutA("00000804", 0);
  ASSERT_NE(chinese, nullptr);
  WNDCLASSA kind{};
  // One procedure serves both windows; the property decides whether the request ever reaches
  // DefWindowProcA.
  kind.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_INPUTLANGCHANGEREQUEST && GetPropA(window, "keeps")) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
  };
  kind.lpszClassName = "LanguageRequests";
  ASSERT_NE(RegisterClassA(&kind), 0);
  HWND keeps = CreateWindowExA(0, "LanguageRequests", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
  HWND passes = CreateWindowExA(0, "LanguageRequests", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(keeps, nullptr);
  ASSERT_NE(passes, nullptr);
  // The value 1 is only a marker: GetPropA answers null for a window without the property, so it
  // has to be non-null.
  SetPropA(keeps, "keeps", reinterpret_cast<HANDLE>(1));

  // The window belongs to this thread, so its procedure has run by the time SendMessageA returns
  // and the layout can be checked at once.
  SendMessageA(keeps, WM_INPUTLANGCHANGEREQUEST, 0, reinterpret_cast<LPARAM>(chinese));
  EXPECT_EQ(activeName(), "00000409");
  SendMessageA(passes, WM_INPUTLANGCHANGEREQUEST, 0, reinterpret_cast<LPARAM>(chinese));
  EXPECT_EQ(activeName(), "00000804");
  // The request that was kept leaves no line.
  EXPECT_EQ(keyboardLog(), (std::vector<std::string>{"load\t00000804\t0x00000000", "activate\t00000804\t0x00000000"}));
  DestroyWindow(keeps);
  DestroyWindow(passes);
  // A class can be unregistered only after its windows are gone.
  UnregisterClassA("LanguageRequests", nullptr);
}

}  // namespace
