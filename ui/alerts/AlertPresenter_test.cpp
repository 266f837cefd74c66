// An alert on a real (virtual) display: the paper jam shows through the
// presenter with its texts on the screen, and a click at the X server on
// its cancel button ends it and tells the host. Its own program, since the
// presenter looks at DISPLAY once per process.
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/testing/HostDouble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;
using ui::testing::HostDouble;

using Display = INT (*)(LPCSTR, BYTE*, DWORD, PORTINFO*, INKINFO*, PSWCALLBACK);

TEST(AlertPresenterTest, APaperJamShowsOnTheDisplayAndItsCancelTakesARealClick) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  HostDouble host("pnqtpsw.dll", "PSWFilterDllMsg");
  ASSERT_TRUE(host.loaded());
  PORTINFO port{};
  port.iPortType = 3;
  std::strcpy(port.SerialNumber, "SN-0001");
  INKINFO ink{};
  BYTE jam[2] = {0x80, 0x02};
  EXPECT_EQ(host.onHostThread([&] {
    return host.entry<Display>("PSWDisplayAlert")("Office Printer", jam, 2, &port, &ink, &HostDouble::alertCallback);
  }),
            0);

  UiDriver ui;
  HWND dialog = ui.waitFor(Query::ofText("Office Printer (USB)"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(dialog, 10000));

  EXPECT_TRUE(
      waitForTextsOnScreen(screen, dialog, {ui.child(dialog, 1009), ui.child(dialog, 1011)}, "alerts-paper-jam.png"));

  RECT cancel{};
  GetWindowRect(ui.child(dialog, 2), &cancel);
  display.clickAt(POINT{(cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2});
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  ASSERT_TRUE(host.waitForCall(2));
  std::vector<INT> codes;
  for (const auto& call : host.calls()) codes.push_back(call.code);
  EXPECT_EQ(codes, (std::vector<INT>{4, 4, 2}));
  host.onHostThread([&] { return host.entry<INT (*)()>("PSWTerminate")(); });
}

}  // namespace
