// The About box as a person sees it: the product text, the program's
// version and the picture drawn over the button face; its button answers
// 0, Escape and the close box cancel.
#include "center/app/shell/AboutDlg.h"

#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace about_dlg_test {
namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// Runs the box modally while drive works on its window and hands back DoModal's answer. The drive
// has to close the box, since DoModal returns only once the dialog ends.
INT_PTR runAbout(const std::function<void(UiDriver&, HWND)>& drive) {
  CAboutDlg about;
  return platform::user::testing::shownWhileDriven<INT_PTR>([&] { return about.DoModal(); },
                                                            [&](UiDriver& ui) {
                                                              HWND window = ui.waitFor(Query::ofClass("#32770").withText(
                                                                  "About Scanner Center"));
                                                              // A failed assertion leaves only this lambda, so
                                                              // drive never gets a null window.
                                                              ASSERT_NE(window, nullptr);
                                                              drive(ui, window);
                                                            });
}

TEST(AboutDlgTest, ItShowsTheProductTextAndTheProgramsVersion) {
  center::testing::CenterResources resources;
  // The box loads its template and product text by number, so the test stops here when the module
  // that holds the resources is absent.
  ASSERT_NE(resources.module(), nullptr);
  EXPECT_EQ(runAbout([](UiDriver& ui, HWND window) {
              EXPECT_EQ(ui.text(ui.child(window, CAboutDlg::kVersion)), "1.143.133.0");
              EXPECT_EQ(ui.text(ui.child(window, CAboutDlg::kProductText)),
                        "Scans, copies, prints and faxes from the all-in-one on this computer.");
              EXPECT_EQ(platform::user::testing::galleryPicture(window, "center-about"), std::vector<std::string>{});
              // This click reaches OnCloseButton, whose EndDialog(0) is the 0 expected below; a
              // cancelled box would give IDCANCEL, which is 2.
              ASSERT_TRUE(ui.click(ui.child(window, CAboutDlg::kClose)));
              ASSERT_TRUE(ui.waitUntilGone(window));
            }),
            0);
}

TEST(AboutDlgTest, EscapeAndTheCloseBoxCancel) {
  center::testing::CenterResources resources;
  const struct {
    const char* name;
    bool escape;
  } cases[] = {{"Escape", true}, {"close box", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runAbout([&](UiDriver& ui, HWND window) {
                // Escape goes to a child control, and the dialog's keyboard handling turns it into
                // IDCANCEL. The close box is imitated by a posted SC_CLOSE, which does not make
                // the driver wait for the dialog to handle it.
                if (c.escape)
                  ASSERT_TRUE(ui.pressKey(ui.child(window, CAboutDlg::kClose), VK_ESCAPE));
                else
                  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                ASSERT_TRUE(ui.waitUntilGone(window));
              }),
              IDCANCEL);
  }
}

}  // namespace
}  // namespace about_dlg_test
