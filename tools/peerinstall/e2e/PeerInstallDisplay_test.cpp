// The peer-to-peer install program on a real (virtual) X display: its
// connection screen shows through the presenter of the program's process,
// with its texts on the screen, and Escape pressed at the X server cancels
// the screen and ends the program. Its own test program, since DISPLAY is
// read once per process.
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "tools/netcfg/testing/NetCfgFixture.h"
#include "tools/netcfg/testing/ShownWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace netcfg_testing;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;

TEST(PeerInstallDisplayTest, TheConnectionScreenShowsOnTheDisplayAndEscapeThereEndsTheProgram) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();
  ShownWindow watch(screen.name());
  ASSERT_TRUE(watch.open());

  Program pplc("PNQTpplc /install");
  UiDriver ui(kBound);
  Query connection = Query::ofText("Printer Installation");
  connection.className = "#32770";
  HWND dialog = ui.waitFor(connection);
  ASSERT_NE(dialog, nullptr);
  RECT shown{};
  ASSERT_TRUE(watch.waitForMapped(200, shown, static_cast<int>(kBound)));
  std::vector<std::uint32_t> shot;
  EXPECT_TRUE(watch.waitForDrawn(display, shown, 150, 20000, shot));
  // A picture for a person: PNQT_SCREENSHOT names where it goes.
  const char* kept = std::getenv("PNQT_SCREENSHOT");
  const char* root = std::getenv("PNQT_ROOT");
  EXPECT_TRUE(ui.savePng(dialog, kept ? kept : std::string(root ? root : ".") + "/pplc.png"));

  ASSERT_TRUE(display.pressKeysym(0xff1b));  // Escape
  EXPECT_EQ(pplc.exitCode(), 0u);
}

}  // namespace
