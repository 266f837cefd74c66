// The network configuration program on a real (virtual) X display: its
// dialog shows through the presenter of the program's process, with its
// texts on the screen, and a key pressed at the X server (Escape) reaches
// the dialog through the program's message loop and ends the program. Its
// own test program, since DISPLAY is read once per process.
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "tools/netcfg/testing/NetCfgFixture.h"
#include "tools/netcfg/testing/ShownWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace netcfg_testing;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;

class NetCfgDisplayTest : public NetCfgFixture {};

TEST_F(NetCfgDisplayTest, TheDialogShowsOnTheDisplayAndEscapeThereEndsTheProgram) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();
  ShownWindow watch(screen.name());
  ASSERT_TRUE(watch.open());

  Program cfg("PNQTcfg");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(ui.child(dialog, kDevices)).size() == 1; }));
  RECT shown{};
  ASSERT_TRUE(watch.waitForMapped(300, shown, static_cast<int>(kBound)));
  std::vector<std::uint32_t> shot;
  EXPECT_TRUE(watch.waitForDrawn(display, shown, 200, 20000, shot));
  // A picture for a person: PNQT_SCREENSHOT names where it goes.
  const char* kept = std::getenv("PNQT_SCREENSHOT");
  const char* root = std::getenv("PNQT_ROOT");
  EXPECT_TRUE(ui.savePng(dialog, kept ? kept : std::string(root ? root : ".") + "/netcfg.png"));

  ASSERT_TRUE(display.pressKeysym(0xff1b));  // Escape
  EXPECT_EQ(cfg.exitCode(), 0u);
}

}  // namespace
