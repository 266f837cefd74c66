// The modal window helper: what the driving leaves shown is cancelled, a
// menu that a handler of the window opened and left open included, so the
// modal loop under it ends.
#include "platform/user/testing/ShownWhileDriven.h"

#include "platform/user/testing/DialogItems.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::user::DialogTemplate;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr UINT kOpenMenu = WM_APP + 1;
constexpr UINT kCommand = 400;

// Opens its menu from a posted message, as a timer's handler would.
INT_PTR CALLBACK menuOpener(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == kOpenMenu) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kCommand, "Command");
    TrackPopupMenu(menu, TPM_LEFTALIGN, 40, 40, 0, dialog, nullptr);
    DestroyMenu(menu);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kCommand)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

TEST(ShownWhileDrivenTest, AMenuLeftOpenIsCancelledAndTheWindowUnderItEnds) {
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
  form.cx = 120;
  form.cy = 60;
  form.title = "Menu Opener";
  form.items = {platform::user::testing::dialogItem("Button", "OK", IDOK, BS_PUSHBUTTON, 10, 10, 40, 14)};
  const std::vector<BYTE> bytes = platform::user::encodeDialogTemplate(form);
  bool menuShown = false;
  const INT_PTR result = shownWhileDriven<INT_PTR>(
      [&] {
        return DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, menuOpener,
                                       0);
      },
      [&](UiDriver& ui) {
        HWND dialog = ui.waitFor(Query::ofClass("#32770").withText("Menu Opener"));
        ASSERT_NE(dialog, nullptr);
        PostMessageA(dialog, kOpenMenu, 0, 0);
        menuShown = ui.waitForMenu() != nullptr;
      });
  EXPECT_TRUE(menuShown);
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
