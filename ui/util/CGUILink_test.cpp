/*
 * Checks links both through simulated mouse input in a running dialog and through direct calls on
 * a bare parent window. The first two tests show LinkDialog modally while a driver moves and
 * presses the pointer; dialog state is read back with runOnWindowThread, then compared once the
 * dialog has closed. The last test needs no input: it creates a link, moves it, paints it and
 * looks at the stored geometry and text format.
 */
#include "ui/util/CGUILink.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "ui/util/CGUIHelpLink.h"
#include "ui/util/CGUIWizardLink.h"
#include "ui/util/CMemDC.h"

#include <gtest/gtest.h>

#include <map>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace gui_link_test {

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::galleryPicture;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr UINT kNormal = 900, kHover = 901, kPressed = 902;  // 32 x 16, see testing/util_test.rc
constexpr int kOrder = 971, kHelp = 972;

// A dialog with two links that it paints itself and whose clicks it counts.
class LinkDialog : public CDialog {
 public:
  LinkDialog() : CDialog(970u) {}
  // An id that was never clicked gets a new entry of 0, so the count needs no setup.
  int clicks(int id) { return m_clicks[id]; }
  CGUILink order;
  CGUIHelpLink help;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, 320, 150, SWP_NOMOVE | SWP_NOZORDER);
    // The controls get their final places before Initialize, which reads the rectangle that later
    // painting uses.
    GetDlgItem(kOrder)->MoveWindow(CRect(10, 10, 210, 42));
    GetDlgItem(kHelp)->MoveWindow(CRect(10, 60, 210, 92));
    GetDlgItem(IDCANCEL)->MoveWindow(CRect(230, 90, 300, 115));
    order.SubclassDlgItem(kOrder, this);
    // This link has all three pictures, while the help link below has only the normal one; the
    // click cases depend on that difference.
    order.Initialize(kNormal, kHover, kPressed, kGreen, 0);
    order.SetLinkTextColor(RGB(0, 0, 0));
    help.SubclassDlgItem(kHelp, this);
    help.Initialize(kNormal, kGreen);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // BN_CLICKED is 0, which is also the high word of a menu command. A control passes its window
    // handle in lParam, so the second test leaves menu commands out.
    if (HIWORD(wParam) == BN_CLICKED && lParam) ++m_clicks[LOWORD(wParam)];
    return CDialog::OnCommand(wParam, lParam);
  }
  afx_msg void OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(&paint, client);
    // The links paint only their picture and transparent text, so the background has to be filled
    // first.
    memory->FillSolidRect(&client, RGB(255, 255, 255));
    order.DrawButton(memory);
    help.DrawButton1(memory);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  std::map<int, int> m_clicks;
};

BEGIN_MESSAGE_MAP(LinkDialog, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// Points of a link's client area (200 x 32): on the picture, on the text
// (which starts at the left edge, vertically centred), and beside both.
constexpr POINT kOnPicture{8, 8};
// The picture covers rows 0 to 15, so row 16 lies just below it and only the text can accept this
// point. It is also the middle of the 32 rows, where the centred text box lies.
constexpr POINT kOnText{20, 16};
constexpr POINT kBeside{180, 28};

TEST(LinkControl, ClicksCountOnThePictureOrTheTextAndAPressedFaceRefusesAReleaseBeside) {
  const struct {
    int link;
    POINT press;
    POINT release;
    int clicks;
  } cases[] = {
      {kOrder, kOnPicture, kOnPicture, 1}, {kOrder, kOnText, kOnText, 1},
      {kOrder, kBeside, kBeside, 0},     // a press beside the link is no press
      {kOrder, kOnPicture, kBeside, 0},  // released beside a link with a pressed face
      {kHelp, kOnPicture, kBeside, 1},   // without a pressed face any release clicks
      {kHelp, kBeside, kOnPicture, 0},
  };
  for (const auto& each : cases) {
    LinkDialog dialog;
    // A failed ASSERT leaves only the driver's lambda. The count then stays at -1, which matches
    // no case, so the comparison below fails too.
    int clicks = -1;
    shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                              [&](UiDriver& ui) {
                                HWND window = ui.waitFor(platform::user::testing::Query::ofText("Links"));
                                ASSERT_NE(window, nullptr);
                                HWND link = ui.child(window, each.link);
                                ASSERT_TRUE(ui.press(link, each.press));
                                ASSERT_TRUE(ui.release(link, each.release));
                                // The count belongs to the dialog's thread, so it is read there
                                // and before the dialog object goes.
                                runOnWindowThread(
                                    window, [&] { clicks = dialog.clicks(each.link); }, 10000);
                              });
    EXPECT_EQ(clicks, each.clicks) << "link " << each.link << " pressed at " << each.press.x << "," << each.press.y
                                   << " released at " << each.release.x << "," << each.release.y;
  }
}

TEST(LinkControl, HoverShowsTheHoverLookUntilThePointerLeaves) {
  LinkDialog dialog;
  // Both start at the opposite of the expected value, so a read that never happens fails the test.
  BOOL hoverOver = FALSE, hoverAfter = TRUE;
  shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                            [&](UiDriver& ui) {
                              HWND window = ui.waitFor(platform::user::testing::Query::ofText("Links"));
                              ASSERT_NE(window, nullptr);
                              HWND link = ui.child(window, kOrder);
                              ASSERT_TRUE(ui.moveTo(link, kOnPicture));
                              runOnWindowThread(
                                  window, [&] { hoverOver = dialog.order.IsHover(); }, 10000);
                              EXPECT_TRUE(galleryPicture(window, "util-links").empty());
                              // The links end at 210 from the left, so 300 is inside the dialog
                              // but off both of them.
                              ASSERT_TRUE(ui.moveTo(window, POINT{300, 10}));
                              // The leave message arrives some time after the move, hence the
                              // polling instead of a single read.
                              ui.waitUntil([&] {
                                runOnWindowThread(
                                    window, [&] { hoverAfter = dialog.order.IsHover(); }, 10000);
                                return !hoverAfter;
                              });
                            });
  EXPECT_TRUE(hoverOver);
  EXPECT_FALSE(hoverAfter);
}

TEST(LinkControl, TextStartAndOffsetMoveWithTheControl) {
  HWND parent =
      ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  CGUIWizardLink link;
  // The link needs WS_VISIBLE to paint at all. Paint looks at this style bit of the link itself,
  // so the parent can stay hidden.
  ASSERT_TRUE(link.Create("Align", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 52), CWnd::FromHandle(parent), 1000));
  link.Initialize(kNormal, kGreen);
  link.OffsetTopLeft(5, 5);
  EXPECT_EQ(link.GetTextStart(), CPoint(0, 0));  // an unset start stays unset
  link.SetTextStart(0, 0);
  EXPECT_EQ(link.GetTextStart(), CPoint(15, 25));
  link.OffsetTopLeft(5, 5);
  EXPECT_EQ(link.GetTextStart(), CPoint(20, 30));
  // Two moves by 5 take the rectangle from 10, 20, 110, 52 to these values, with the size of 100
  // by 32 unchanged.
  EXPECT_EQ(link.GetControlRect(), CRect(20, 30, 120, 62));

  // Right alignment of the window stays in the format after the first paint.
  link.ModifyStyleEx(0, WS_EX_RIGHT);
  HDC screen = ::GetDC(parent);
  CDC* dc = CDC::FromHandle(screen);
  // The first paint copies the window's right alignment into the text format. The second runs
  // without the style and must find the flag still there.
  link.DrawButton(dc);
  link.ModifyStyleEx(WS_EX_RIGHT, 0);
  link.DrawButton(dc);
  ::ReleaseDC(parent, screen);
  EXPECT_EQ(link.GetTextFormat() & DT_RIGHT, static_cast<UINT>(DT_RIGHT));
  link.FollowLink(7);  // a wizard link leaves the wizard to its owner
  ::DestroyWindow(parent);
}

}  // namespace

}  // namespace gui_link_test
