// The center program on a real (virtual) X display: started for the
// simulated USB device, its main window shows through the program's
// presenter, drawn where the window lies, and a click at the X
// server on the window's close box reaches the program's modal loop and
// ends it. Its own test program, since DISPLAY is read once per process.
#include "center/app/shell/testing/CenterProgram.h"
#include "center/testing/CenterTesting.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using center::app::testing::processesNamed;
using center::app::testing::setCenterValue;
using center::app::testing::Started;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;

constexpr DWORD kBound = 120000;

// The share of a window's pixels on the screen that are light.
double lightShare(const platform::user::testing::Screenshot& shot, HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  long light = 0;
  long all = 0;
  for (LONG y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, shot.height); ++y) {
    for (LONG x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, shot.width); ++x) {
      const std::uint32_t pixel = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
      ++all;
      if ((pixel & 0xFF) > 180 && ((pixel >> 8) & 0xFF) > 180 && ((pixel >> 16) & 0xFF) > 180) ++light;
    }
  }
  return all ? static_cast<double>(light) / all : 0;
}

TEST(CenterDisplayTest, TheMainWindowShowsOnTheDisplayAndAClickThereOnCloseEndsTheProgram) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  ASSERT_TRUE(center::testing::installConfigLibrary());
  platform::setRootSetting("messagebox", "ok");
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", center::app::testing::installCenter()));
  scan::testing::ScanRig rig(scan::testing::Road::Usb);
  ASSERT_EQ(rig.start(), "");
  setCenterValue("AppListSize", 0);
  setCenterValue("DisplayFaxSetupDlg", 0);

  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center - <" + rig.deviceName() + ">"));
  ASSERT_NE(window, nullptr);
  // Frames until the window is drawn on the black screen (mostly light
  // where it lies); each look waits (bounded) on the program's end, which
  // would make it moot.
  bool shown = false;
  const DWORD until = GetTickCount() + kBound;
  while (!shown && GetTickCount() < until && WaitForSingleObject(center.info.hProcess, 100) == WAIT_TIMEOUT) {
    const auto shot = screen.screenshot();
    shown = shot.complete() && lightShare(shot, window) > 0.5;
    if (shown) shot.keep("center-main-window-screen.png");
  }
  ASSERT_TRUE(shown);

  // The close box at the right of the caption.
  RECT frame{};
  ASSERT_TRUE(GetWindowRect(window, &frame));
  screen.display().clickAt(POINT{frame.right - 10, frame.top + 12});
  EXPECT_EQ(center.waitEnd(kBound), 0u);
  if (processesNamed("pnqtmon") == 0) return;
  Started closing;
  ASSERT_TRUE(closing.start("pnqtmon -u"));
  EXPECT_EQ(closing.waitEnd(), 0u);
}

}  // namespace
