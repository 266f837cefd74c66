// The preferences window as a person uses it: the library loaded by name,
// PPStart run on a window thread of its own while the test finds, clicks and
// types, and the printer's keys read and written as the dialogs keep them.
// The status and help programs are stand-ins that record their arguments.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/prefs/core/testing/LibraryExports.h"
#include "ui/prefs/core/testing/MenuRoll.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace prefs::testing {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

inline constexpr const char* kPrinter = "Desk Printer";
// The window is captioned with the printer's name.
inline constexpr const char* kTitle = kPrinter;

// A 32-bit value of the printer's key; -999 when it is missing.
inline LONG printerNumber(const char* key, const char* name) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, key, 0, KEY_ALL_ACCESS);
  LONG value = -999;
  DWORD size = sizeof value;
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, name);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  registry.Close();
  return value;
}

inline void writePrinterNumber(const char* key, const char* name, LONG value) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, key, 0, KEY_ALL_ACCESS);
  registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  registry.Close();
}

// Makes the next `count` registry calls on the printer's key `key` fail
// with `error` (the layer's fault switch).
inline void failPrinterKey(const char* key, DWORD count, LONG error) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  // Open selects the key's place whether or not it exists.
  registry.Open(nullptr, key, 0, KEY_READ);
  platform::failRegistryCalls(registry.GetRootKey(), static_cast<LPCSTR>(registry.GetSubkeyPath()), count, error);
}

// The areas of the main dialog that are painted again, as its paint
// messages find them to be painted: the test's window procedure ahead of
// the dialog's own.
// Installed with Watch on a window whose thread is another, removed with
// Stop.
struct RepaintedAreas {
  static inline std::mutex lock;
  static inline std::condition_variable painted;
  static inline std::vector<RECT> areas;
  static inline WNDPROC dialogProc = nullptr;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
      RECT area{};
      if (GetUpdateRect(window, &area, FALSE)) {
        {
          std::lock_guard<std::mutex> hold(lock);
          areas.push_back(area);
        }
        painted.notify_all();
      }
    }
    return CallWindowProcA(dialogProc, window, message, wParam, lParam);
  }
  static bool Watch(HWND window) {
    {
      std::lock_guard<std::mutex> hold(lock);
      areas.clear();
    }
    dialogProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    return dialogProc != nullptr;
  }
  static void Stop(HWND window) { SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialogProc)); }
  // Waits (at most 10 s, woken by each paint) until a painted area covers
  // `wanted`.
  static bool WaitForCover(const RECT& wanted) {
    std::unique_lock<std::mutex> hold(lock);
    return painted.wait_for(hold, std::chrono::seconds(10), [&] {
      for (const RECT& area : areas)
        if (area.left <= wanted.left && area.top <= wanted.top && area.right >= wanted.right &&
            area.bottom >= wanted.bottom)
          return true;
      return false;
    });
  }
};

// The library as the driver has it, with PPStart run on a window thread of
// its own while the test drives.
class PreferencesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryA("pnqtprp.dll");
    ASSERT_NE(library, nullptr);
    init = exportOf<PPVoidFunction>(library, "PPInit");
    terminate = exportOf<PPVoidFunction>(library, "PPTerminate");
    start = exportOf<PPStartFunction>(library, "PPStart");
    defaults = exportOf<PPDefaultGenDevModeFunction>(library, "PPDefaultGenDevMode");
    ASSERT_TRUE(init && terminate && start && defaults);
    init();
    defaults(&record);
    std::strcpy(record.dmPrinterFriendlyName, kPrinter);
  }
  void TearDown() override {
    platform::clearRegistryFaults();
    // A failed test leaves the window open: it is cancelled so the run ends.
    if (worker.joinable()) {
      for (HWND dialog :
           {ui.find(Query::ofText("Save Current Settings")), ui.find(Query::ofText("Delete Saved Settings")),
            ui.find(Query::ofText("Automatic Media Detection")), ui.find(Query::ofText("Envelope Printing")),
            ui.find(Query::ofText(kTitle))})
        if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      worker.join();
    }
    terminate();
    FreeLibrary(library);
  }
  // Shows the window and answers it.
  HWND open(LONG portType = 1, LONG autoMediaDefault = 1) {
    port = PORTINFO{};
    port.iPortType = static_cast<decltype(port.iPortType)>(portType);
    std::strcpy(port.SerialNumber, "SN42");
    context = PPDriverContext{0, 0, autoMediaDefault};
    worker = std::thread([this] { start(&record, &context, &port, nullptr); });
    return ui.waitFor(Query::ofText(kTitle));
  }
  void finish(HWND window, int button) {
    ASSERT_TRUE(ui.click(ui.child(window, button)));
    EXPECT_TRUE(ui.waitUntilGone(window));
    worker.join();
  }
  // A set stored in slot `slot` as the save dialog would store it.
  void storeSet(int slot, const char* name, LONG copies) {
    PPDevModeManager manager;
    TZDEVMODE settings = record;
    settings.dmCopies = copies;
    manager.CopyFromDevMode(&settings);
    ASSERT_EQ(PPSavedSettings(manager).Save(slot, CString(name)), static_cast<DWORD>(ERROR_SUCCESS));
  }
  std::string slotName(int slot) {
    PPDevModeManager manager;
    manager.CopyFromDevMode(&record);
    PPSavedSettings::Slots slots;
    PPSavedSettings(manager).ReadNames(slots);
    return static_cast<LPCSTR>(slots[slot - 2].name);
  }
  // Opens the saved-settings panel with the mouse.
  HWND openPanel(HWND window) {
    if (!ui.click(ui.child(window, IDC_MENU_SAVED))) return nullptr;
    HWND panel = ui.waitFor(Query::ofText("Saved Settings"));
    if (panel) ui.waitUntil([&] { return wholeMenuShows(panel); });
    return panel;
  }

  HMODULE library = nullptr;
  PPVoidFunction init = nullptr;
  PPVoidFunction terminate = nullptr;
  PPStartFunction start = nullptr;
  PPDefaultGenDevModeFunction defaults = nullptr;
  TZDEVMODE record{};
  PORTINFO port{};
  PPDriverContext context{};
  std::thread worker;
  UiDriver ui;
};

// The status program's stand-in records the arguments of each start.
class SideMenuWindowTest : public PreferencesWindowTest {
 protected:
  void SetUp() override {
    PreferencesWindowTest::SetUp();
    ASSERT_TRUE(
        platform::registerProgram("pnqtpswx.exe", platform::testing::programFolder() + "/prefs_argument_recorder"));
    started = CreateSemaphoreA(nullptr, 0, 100, "PrefsArgumentRecorder");
    ASSERT_NE(started, nullptr);
  }
  void TearDown() override {
    PreferencesWindowTest::TearDown();
    CloseHandle(started);
  }
  HWND openSideMenu(HWND window) {
    if (!ui.click(ui.child(window, IDC_MENU_SIDE))) return nullptr;
    HWND menu = ui.waitFor(Query::ofText("Printer Tools"));
    if (menu) ui.waitUntil([&] { return wholeMenuShows(menu); });
    return menu;
  }
  // The arguments of every start so far, one list per start, after waiting
  // for `count` starts.
  std::vector<std::vector<std::string>> starts(int count) {
    for (int i = 0; i < count; ++i) EXPECT_EQ(WaitForSingleObject(started, 30000), WAIT_OBJECT_0);
    std::ifstream in(platform::rootPath() + "/arguments.log");
    std::vector<std::vector<std::string>> all(1);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) all.emplace_back();
      else all.back().push_back(line);
    }
    all.pop_back();
    return all;
  }

  HANDLE started = nullptr;
};

}  // namespace prefs::testing
