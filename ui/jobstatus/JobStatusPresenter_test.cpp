// The progress window on a real (virtual) display: shaped by its skin, its
// texts on the screen, and a real click on its cancel button followed by one
// on the panel's Yes cancels the job. Its own program, since the presenter
// looks at DISPLAY once per process.
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;
using ui::testing::HostDouble;

using Init = INT (*)(LPCSTR, LPCSTR, INT, INT, INT, INT, INT, INKINFO*, INT, INT, void (*)(INT));
using UpdateInfo = void (*)(INT, INT, INT, INT, INT, INKINFO*);

POINT middleOf(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  return POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

TEST(JobStatusPresenterTest, TheProgressWindowShowsOnTheDisplayAndRealClicksCancelTheJob) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  HostDouble host("pnqtjsw.dll", "JSWFilterDllMsg");
  ASSERT_TRUE(host.loaded());
  INKINFO ink{};
  ink.InkStyle = 2;
  ink.InkPercent1 = ink.InkPercent2 = 60;
  ASSERT_EQ(host.onHostThread([&] {
    return host.entry<Init>("JSWInit")("Office Printer", "Report.doc", 1, 1, 4, 1, 1, &ink, 1, 0,
                                       &HostDouble::callbackWithCode);
  }),
            1);
  host.onHostThread([&] {
    host.entry<UpdateInfo>("JSWUpdateInfo")(2, 1, 50, 0, 0, &ink);
    return 0;
  });

  UiDriver ui;
  HWND window = ui.waitFor(Query::ofText("Office Printer - Printing"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  EXPECT_TRUE(
      waitForTextsOnScreen(screen, window, {ui.child(window, 2001), ui.child(window, 2042)}, "jobstatus-progress.png"));

  display.clickAt(middleOf(ui.child(window, 2010)));
  HWND panel = ui.waitFor(Query::ofText("Cancel printing").in(window));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(window, 10000));
  display.clickAt(middleOf(ui.child(panel, IDOK)));
  ASSERT_TRUE(host.waitForCalls(2));
  std::vector<INT> codes;
  for (const auto& call : host.calls()) codes.push_back(call.code);
  EXPECT_EQ(codes, (std::vector<INT>{2, 9}));
  EXPECT_TRUE(ui.waitUntilGone(window, true));
  host.onHostThread([&] {
    host.entry<void (*)()>("JSWTerminate")();
    return 0;
  });
}

}  // namespace
