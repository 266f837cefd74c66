/*
 * Checks the transparent text controls by the pixels they leave on screen and by the alignment
 * flags they report. The Label tests share one plain parent window: a control is placed on it,
 * configured, painted together with its background, and then its pixels are read back. The
 * remaining tests run a modal skinned dialog in one callback while a second callback finds its
 * controls, drags or hovers them and compares the result.
 */
#include "ui/util/transbkstatic.h"

#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/testing/SkinnedDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using namespace ui::util::testing;

// Stores the locale as the current user's registry setting. The size passed includes the
// terminating zero, as REG_SZ requires: "00000409" is written as 9 bytes.
void SetUserLocale(const char* value) {
  HKEY key = nullptr;
  ::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
  ::RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(std::strlen(value) + 1));
  ::RegCloseKey(key);
}

// A parent painted in the background colour holding one static, painted at
// once.
class Label : public ::testing::Test {
 protected:
  void SetUp() override {
    // A popup style without border or caption makes the client area the full 300 x 200, which is
    // the rectangle Paint fills.
    m_parent = ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
  }
  void TearDown() override { ::DestroyWindow(m_parent); }
  void Place(CWnd& control, LPCSTR className, DWORD style, DWORD exStyle = 0) {
    // The rectangle is 140 x 40, and Colours scans exactly that area, so the two must change
    // together. A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(control.CreateEx(exStyle, className, "Status", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 150, 50),
                                 CWnd::FromHandle(m_parent), 1005));
  }
  // Paints the parent's background, then the control over it.
  void Paint(CWnd& control) {
    HDC dc = ::GetDC(m_parent);
    // The parent has no WS_CLIPCHILDREN, so this fill also covers the control's area and wipes
    // what it drew before. Without that, text from an earlier paint would still be found after the
    // text is replaced.
    RECT all{0, 0, 300, 200};
    HBRUSH brush = ::CreateSolidBrush(kBackground);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(m_parent, dc);
    control.Invalidate(FALSE);
    // UpdateWindow sends the paint message directly, so the control has drawn by the time Paint
    // returns and its pixels can be read at once.
    control.UpdateWindow();
  }
  // The colours the control shows, each once.
  std::vector<COLORREF> Colours(CWnd& control) {
    std::vector<COLORREF> seen;
    HDC dc = ::GetDC(control.m_hWnd);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 140; ++x) {
        const COLORREF colour = ::GetPixel(dc, x, y);
        // Colours are kept in the order first met, scanning row by row. A control of one colour
        // therefore gives a vector of one element, which the tests compare as a whole.
        if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
      }
    ::ReleaseDC(control.m_hWnd, dc);
    return seen;
  }
  HWND m_parent = nullptr;
};

TEST_F(Label, ReadingDirectionAndOneBottomLineFollowTheLocaleAndTheStyles) {
  struct Case {
    const char* locale;
    DWORD style;
    DWORD exStyle;
    // The flags expected on top of the DT_CENTER the test sets itself. The comparison is exact:
    // the WS_EX_RIGHT case must give DT_CENTER | DT_RIGHT, which is 1 | 2 = 3, and no other bit.
    UINT added;
  } cases[] = {
      {"00000409", SS_LEFT, 0, 0},
      {"00000401", SS_LEFT, 0, DT_RTLREADING},
      {"0000040D", SS_LEFT, 0, DT_RTLREADING},
      {"00000409", SS_LEFTNOWORDWRAP, 0, DT_SINGLELINE | DT_BOTTOM},
      {"00000409", SS_LEFT, WS_EX_RIGHT, DT_RIGHT},
      {"00000409", SS_LEFT, WS_EX_RTLREADING, DT_RTLREADING},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.locale) + " style " + std::to_string(each.style));
    // The locale is written before the label is constructed, and each case gets a new label,
    // because alignment flags accumulate and would carry over from the case before.
    SetUserLocale(each.locale);
    transbkstatic label;
    Place(label, "Static", each.style, each.exStyle);
    label.SetTextAlignmentFlags(DT_CENTER);
    Paint(label);
    EXPECT_EQ(label.GetTextAlignmentFlags(), DT_CENTER | each.added);
    label.DestroyWindow();
  }
}

TEST_F(Label, TheTextLiesOnTheParentsBackgroundAndAReplacementShowsInsteadOfTheWindowText) {
  transbkstatic label;
  Place(label, "Static", SS_LEFT);
  label.SetTextColor(RGB(0, 0, 160));
  Paint(label);
  std::vector<COLORREF> seen = Colours(label);
  EXPECT_NE(std::find(seen.begin(), seen.end(), kBackground), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), RGB(0, 0, 160)), seen.end());

  // An empty string still counts as a replacement, since UpdateText sets a separate flag. The
  // control must then show background only, not fall back to "Status". UpdateText does not
  // repaint, hence the Paint that follows.
  label.UpdateText("");
  Paint(label);
  EXPECT_EQ(Colours(label), std::vector<COLORREF>{kBackground});
  CString text;
  label.GetWindowText(text);
  EXPECT_EQ(std::string(text), "Status");
}

TEST_F(Label, OpaqueTextCellsAreWhiteUnlessAnotherColourWasSet) {
  const COLORREF kBlue = RGB(0, 0, 255);
  for (const bool coloured : {false, true}) {
    transbkstatic label;
    Place(label, "Static", SS_LEFT);
    // Setting a cell colour also switches the cells on, so this branch needs no SetFillTextBK. The
    // other branch only switches them on and so shows the default white.
    if (coloured) label.SetFillTextBKColor(kBlue);
    else label.SetFillTextBK(TRUE);
    Paint(label);
    std::vector<COLORREF> seen = Colours(label);
    const COLORREF cells = coloured ? kBlue : RGB(255, 255, 255);
    EXPECT_NE(std::find(seen.begin(), seen.end(), cells), seen.end());
    label.DestroyWindow();
  }
}

TEST_F(Label, TheEditDrawsItsTextTheSameWayOnAFill) {
  TransStaticEdit edit;
  Place(edit, "Edit", ES_MULTILINE | ES_READONLY);
  edit.SetBkColor(RGB(255, 255, 225));
  // With the text emptied, the fill must be the only colour left over all 140 x 40 pixels; a
  // border or a patch of the parent's background would add a second one.
  edit.UpdateText("");
  Paint(edit);
  EXPECT_EQ(Colours(edit), std::vector<COLORREF>{RGB(255, 255, 225)});
}

// In a dialog the edit stands on the dialog's own painting: its edges and
// the place beside its text show the dialog, with no box around it.
TEST(TransparentTextDialogTest, TheEditShowsTheDialogAtItsEdgesAndBesideItsText) {
  SkinnedDialog dialog;
  shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                            [&](UiDriver& ui) {
                              HWND window = ui.waitFor(Query::ofText("Skinned controls"));
                              ASSERT_NE(window, nullptr);
                              HWND edit = ui.child(window, kEdit);
                              const RECT rect = ui.screenRect(edit);
                              // The last pixel inside the edit, hence the minus one. An edit of
                              // 100 x 20 gives right 99 and bottom 19, so the points tested are
                              // (0,0), (99,19), (49,0) and (95,15).
                              const int right = rect.right - rect.left - 1, bottom = rect.bottom - rect.top - 1;
                              const POINT points[] = {{0, 0}, {right, bottom}, {right / 2, 0}, {right - 4, bottom - 4}};
                              for (const POINT& point : points)
                                EXPECT_EQ(windowPixel(edit, point.x, point.y), kBackground)
                                    << point.x << "," << point.y;
                            });
}

// Dragging a text moves the dialog: always on the edit, on the static when
// its owner allows it.
TEST(TransparentTextDragTest, DraggingTheTextsMovesTheirDialog) {
  for (const int id : {kLabel, kEdit}) {
    SCOPED_TRACE(id);
    SkinnedDialog dialog;
    shownWhileDriven<INT_PTR>(
        [&] { return dialog.DoModal(); },
        [&](UiDriver& ui) {
          HWND window = ui.waitFor(Query::ofText("Skinned controls"));
          ASSERT_NE(window, nullptr);
          const RECT before = ui.screenRect(window);
          // The drag runs from (20,8) to (60,38) within the control, so the dialog must travel 60
          // - 20 = 40 to the right and 38 - 8 = 30 down.
          ASSERT_TRUE(ui.drag(ui.child(window, id), POINT{20, 8}, POINT{60, 38}));
          // The static only posts the caption press to its owner, so the move can come after the
          // click was handled; the position is waited for, not read once.
          EXPECT_TRUE(ui.waitUntil([&] { return ui.screenRect(window).left == before.left + 40; }));
          EXPECT_EQ(ui.screenRect(window).top, before.top + 30);
        });
  }
}

TEST(SkinnedControlsGalleryTest, EverySkinnedControlIsInTheGallery) {
  SkinnedDialog dialog;
  shownWhileDriven<INT_PTR>(
      [&] { return dialog.DoModal(); },
      [&](UiDriver& ui) {
        HWND window = ui.waitFor(Query::ofText("Skinned controls"));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(ui.hover(ui.child(window, kGui), POINT{12, 24}));
        // No invalidation is asked for: this only carries out repaints still pending in the dialog
        // and its children, such as one caused by the hover, so that the picture is not taken half
        // drawn. It runs on the thread that owns the window.
        ASSERT_TRUE(runOnWindowThread(
            window, [&] { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }, 10000));
        EXPECT_EQ(platform::user::testing::galleryPicture(window, "util-skinned-controls"), std::vector<std::string>{});
      });
}

}  // namespace
