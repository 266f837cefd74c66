/*
 * Checks which presses and releases on the older links count as clicks, and that only web
 * addresses reach the shell. OlderLinkDialog hosts two links, counts their BN_CLICKED messages and
 * follows the web link itself. The click test runs the dialog modally while a driver presses and
 * releases at fixed points, then compares the count and the shell's recorded requests with a
 * table.
 */
#include "ui/util/CLink.h"

#include "platform/shell/shell.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "ui/util/CUrlLink.h"

#include <gtest/gtest.h>

#include <map>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace link_test {

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr UINT kNormal = 900, kHover = 901, kPressed = 902;  // 32 x 16, see testing/util_test.rc
constexpr int kOrder = 971, kHome = 972;

// The links dialog with older, self-painting links; it counts their clicks
// and follows the web link.
class OlderLinkDialog : public CDialog {
 public:
  OlderLinkDialog() : CDialog(970u) {}
  int clicks(int id) { return m_clicks[id]; }
  CLink order;
  CUrlLink home;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, 320, 150, SWP_NOMOVE | SWP_NOZORDER);
    // Both links get 200 x 32, so the fixed test points fall on the same parts. The move comes
    // before Initialize(), which reads the window's place.
    GetDlgItem(kOrder)->MoveWindow(CRect(10, 10, 210, 42));
    GetDlgItem(kHome)->MoveWindow(CRect(10, 60, 210, 92));
    // Attaching must come first, because Initialize() works on the window.
    order.SubclassDlgItem(kOrder, this);
    order.Initialize(kNormal, kHover, kPressed, kGreen, 0);
    home.SubclassDlgItem(kHome, this);
    // Only a normal picture here: this is why a release beside this link still counts as a click.
    home.Initialize(kNormal, kGreen);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A control's notification carries its window handle in lParam; commands from menus and
    // accelerators carry zero and are not counted.
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
      ++m_clicks[LOWORD(wParam)];
      if (LOWORD(wParam) == kHome) home.FollowLink(0);
    }
    return CDialog::OnCommand(wParam, lParam);
  }

 private:
  // Indexing an absent id creates a zero, so a link that was never clicked reads as 0.
  std::map<int, int> m_clicks;
};

constexpr POINT kOnPicture{8, 8};
// The picture is 16 pixels high and ends at row 15, so at row 16 only the text can be hit.
constexpr POINT kOnText{20, 16};
constexpr POINT kBeside{180, 28};

// kOrder needs both press and release on the link; kHome, without a Pressed picture, needs only
// the press. A press beside the link gives no click even if the release is on it.
TEST(OlderLink, ClicksCountOnThePictureOrTheTextAndTheWebLinkOpensTheHomePage) {
  const struct {
    int link;
    POINT press;
    POINT release;
    int clicks;
  } cases[] = {
      {kOrder, kOnPicture, kOnPicture, 1}, {kOrder, kOnText, kOnText, 1},   {kOrder, kBeside, kBeside, 0},
      {kOrder, kOnPicture, kBeside, 0},    {kHome, kOnPicture, kBeside, 1}, {kHome, kBeside, kOnPicture, 0},
  };
  for (const auto& each : cases) {
    platform::shell::clearRequests();
    OlderLinkDialog dialog;
    // Stays -1 if the driver stops at a failed ASSERT, which leaves only the lambda, so that
    // cannot pass for zero clicks.
    int clicks = -1;
    shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                              [&](UiDriver& ui) {
                                HWND window = ui.waitFor(Query::ofText("Links"));
                                ASSERT_NE(window, nullptr);
                                HWND link = ui.child(window, each.link);
                                ASSERT_TRUE(ui.press(link, each.press));
                                ASSERT_TRUE(ui.release(link, each.release));
                                // The count is read on the thread that changes it, while the
                                // dialog still exists.
                                runOnWindowThread(
                                    window, [&] { clicks = dialog.clicks(each.link); }, 10000);
                              });
    EXPECT_EQ(clicks, each.clicks) << "link " << each.link << " pressed at " << each.press.x << "," << each.press.y;
    const auto opened = platform::shell::requests();
    if (each.link == kHome && each.clicks) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].file, CUrlLink::kHomeAddress);
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
}

TEST(OlderLink, OnlyWebAddressesAreOpened) {
  platform::shell::clearRequests();
  EXPECT_EQ(CUrlLink::GotoURL("file:///etc/passwd", SW_SHOW), nullptr);
  EXPECT_EQ(CUrlLink::GotoURL(nullptr, SW_SHOW), nullptr);
  // ShellExecute reports success with a value above 32.
  EXPECT_GT(reinterpret_cast<INT_PTR>(CUrlLink::GotoURL("http://www.example.com/a", SW_SHOW)), 32);
  ASSERT_EQ(platform::shell::requests().size(), 1u);
  EXPECT_EQ(platform::shell::requests()[0].file, "http://www.example.com/a");
}

}  // namespace

}  // namespace link_test
