// One showing of the printing preferences for the pages' tests: the library
// loaded by name, PPStart on a window thread of its own while the test
// drives, the record that comes back, and the controls of the pages found
// below the main dialog.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/base/base.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/prefs/core/testing/HelpLog.h"
#include "ui/prefs/core/testing/LibraryExports.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace prefs::testing {

class PreferencesRun : public ::testing::Test {
 public:
  static constexpr const char* kPrinter = "Desk Printer";
  static constexpr int kTabSelector = 5001;

  void SetUp() override {
    library = LoadLibraryA("pnqtprp.dll");
    ASSERT_NE(library, nullptr);
    init = exportOf<PPVoidFunction>(library, "PPInit");
    terminate = exportOf<PPVoidFunction>(library, "PPTerminate");
    start = exportOf<PPStartFunction>(library, "PPStart");
    auto defaults = exportOf<PPDefaultGenDevModeFunction>(library, "PPDefaultGenDevMode");
    ASSERT_TRUE(init && terminate && start && defaults);
    init();
    defaults(&record);
    std::strcpy(record.dmPrinterFriendlyName, kPrinter);
    // The task menu would open over the pages at start.
    CRegistry registry;
    registry.SetFriendlyName(kPrinter);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "WANTTOMENU", 0, KEY_ALL_ACCESS);
    const LONG off = 0;
    registry.Write("Show On Startup", reinterpret_cast<const BYTE*>(&off), sizeof off, REG_DWORD);
    registry.Close();
  }
  void TearDown() override {
    // A failed test leaves the window open: it is cancelled so the run ends.
    if (worker.joinable()) {
      if (HWND dialog = ui.find(platform::user::testing::Query::ofText(title)))
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      worker.join();
    }
    terminate();
    FreeLibrary(library);
  }
  // Shows the window on `record`.
  HWND open(LONG portType = 1, LONG autoMedia = 1, INKINFO* ink = nullptr) {
    port = PORTINFO{};
    port.iPortType = static_cast<decltype(port.iPortType)>(portType);
    std::strcpy(port.SerialNumber, "SN42");
    context = PPDriverContext{0, 0, autoMedia};
    // The window is captioned with the record's printer name.
    title = record.dmPrinterFriendlyName;
    worker = std::thread([this, ink] { start(&record, &context, &port, ink); });
    window = ui.waitFor(platform::user::testing::Query::ofText(title));
    return window;
  }
  // Closes with OK or Cancel and waits until the record is back.
  void finish(int button) {
    ASSERT_TRUE(ui.click(ui.child(window, button)));
    EXPECT_TRUE(ui.waitUntilGone(window));
    worker.join();
  }
  // The middle of tab 1, 2 or 3 of the tab selector, in its client coordinates.
  POINT tabPoint(int tab) const {
    const RECT client = ui.clientScreenRect(ui.child(window, kTabSelector));
    const int width = client.right - client.left;
    const int a = (client.bottom - client.top) / 3;
    const int tops[] = {45, a + 8, 2 * a - 25, 3 * a - 65};
    return POINT{width / 2, (tops[tab - 1] + tops[tab]) / 2};
  }
  // Clicks a tab and waits for its page, which carries its name as its text.
  bool showTab(int tab, const char* page) const {
    return ui.clickAt(ui.child(window, kTabSelector), tabPoint(tab)) &&
           ui.waitFor(platform::user::testing::Query::ofText(page).in(window)) != nullptr;
  }
  // A shown control of the pages.
  HWND control(int id) const { return ui.find(platform::user::testing::Query{}.in(window).withId(id)); }
  // The pop-up help topic that F1 on the control shows; 0 for none, ~0
  // when the control cannot take the focus.
  DWORD popupTopic(HWND each) const {
    const std::size_t before = helpLines().size();
    // The driver lets the window's thread handle the key before it
    // answers, so the request is logged by then.
    if (!each || !ui.focusOn(each) || !ui.pressKey(each, VK_F1)) return ~0u;
    const std::vector<std::string> lines = helpLines();
    if (lines.size() <= before) return 0;
    const std::string& line = lines.back();
    const std::size_t tab = line.rfind('\t');
    return line.find("\t8\t") != std::string::npos ? static_cast<DWORD>(std::stoul(line.substr(tab + 1))) : 0;
  }
  // The pop-up help topics shown for each control of `controls` that F1
  // asks about, in order; 0 for a control that shows none.
  std::vector<DWORD> popupTopics(const std::vector<int>& controls) const {
    std::vector<DWORD> topics;
    for (int id : controls) topics.push_back(popupTopic(control(id)));
    return topics;
  }
  // The help requests of the run, one a line.
  static std::vector<std::string> helpLines() { return HelpLogLines(); }

  HMODULE library = nullptr;
  PPVoidFunction init = nullptr;
  PPVoidFunction terminate = nullptr;
  PPStartFunction start = nullptr;
  TZDEVMODE record{};
  PORTINFO port{};
  PPDriverContext context{};
  std::thread worker;
  platform::user::testing::UiDriver ui;
  HWND window = nullptr;
  std::string title;
};

}  // namespace prefs::testing
