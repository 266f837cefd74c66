/*
 * Checks the sections on real windows: each test gets a new 300 x 400 parent and three child
 * dialogs made from one template. The tests hand out rectangles, set sizes directly or through the
 * controller, and measure the result in the parent's client coordinates. They call
 * UpdateVisibleControls after sizes or controls change and before they look at visibility. The
 * last test combines all of this and compares one layout with a stored picture.
 */
#include "ui/util/CGUIExpandWnd.h"

#include "platform/user/testing/Gallery.h"
#include "ui/util/CGUIExpandWndControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::user::testing::galleryPicture;

namespace {

constexpr UINT kSection = 975;
constexpr int kFirst = 976, kSecond = 977, kThird = 978, kButton = 979;

// Sections of a parent 300 x 400: collapsed 20 high, sharing 120, expanded
// 300, and collapsed below an expanded third section.
class Sections : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the sections
  // without checking that they exist.
  void SetUp() override {
    // The parent has to be visible: IsWindowVisible is true only if every ancestor is shown too,
    // so under a hidden parent no control would count as visible.
    ASSERT_TRUE(m_parent.CreateEx(0, "#32770", "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    for (auto& section : m_sections) {
      section = std::make_unique<CGUIExpandWnd>(kSection, &m_parent);
      ASSERT_TRUE(section->Create(kSection, &m_parent));
    }
  }
  // Destroying the parent destroys the section windows with it; the section objects themselves
  // live on until the fixture goes.
  void TearDown() override { m_parent.DestroyWindow(); }
  // GetWindowRect answers in screen coordinates. Converted to the parent's client area, the result
  // can be compared directly with the rectangles given to Init.
  CRect Place(CWnd& window) {
    CRect rect;
    window.GetWindowRect(&rect);
    m_parent.ScreenToClient(&rect);
    return rect;
  }
  void Move(CGUIExpandWnd& section, int id, CRect rect) { section.GetDlgItem(id)->MoveWindow(&rect); }
  bool Visible(CGUIExpandWnd& section, int id) { return section.GetDlgItem(id)->IsWindowVisible() != FALSE; }

  CWnd m_parent;
  std::unique_ptr<CGUIExpandWnd> m_sections[3];
};

TEST_F(Sections, EachSizeTakesItsRectangleAndAnyOtherIsExpanded) {
  CGUIExpandWnd& section = *m_sections[0];
  section.Init(CRect(0, 0, 300, 20), CRect(0, 0, 300, 120), CRect(0, 0, 300, 300));
  section.InitMinSize2(CRect(0, 300, 300, 320));
  // Codes 7 and 0 name none of the four sizes. 7 comes right after 4, so the window really has to
  // move from top 300 back to the expanded place at the top.
  const struct {
    int size;
    CRect place;
  } cases[] = {{1, {0, 0, 300, 300}},   {2, {0, 0, 300, 120}}, {3, {0, 0, 300, 20}},
               {4, {0, 300, 300, 320}}, {7, {0, 0, 300, 300}}, {0, {0, 0, 300, 300}}};
  for (const auto& each : cases) {
    section.SetSize(each.size);
    EXPECT_EQ(section.GetSize(), each.size);
    EXPECT_EQ(Place(section), each.place) << each.size;
    EXPECT_TRUE(section.IsWindowVisible());
  }
}

TEST_F(Sections, TheButtonFollowsTheBottomAndControlsThatNoLongerFitAreHidden) {
  CGUIExpandWnd& section = *m_sections[0];
  section.Init(CRect(0, 0, 300, 60), CRect(0, 0, 300, 120), CRect(0, 0, 300, 300));
  CWnd* button = section.GetDlgItem(kButton);
  button->MoveWindow(CRect(10, 0, 60, 16));
  section.InitExpandButton(button, 1);
  int ids[] = {kFirst, kSecond, kThird};
  section.InitIDArray(ids, 3);
  Move(section, kFirst, CRect(10, 10, 100, 30));    // wholly inside while expanded or sharing
  Move(section, kSecond, CRect(10, 90, 100, 110));  // under the button's strip when sharing
  Move(section, kThird, CRect(10, 120, 100, 140));  // starts where the shared window ends

  section.SetSize(2);
  // The button keeps its left edge and its size: the bottom is 120 - 2 = 118 and the top 118 - 16
  // = 102.
  EXPECT_EQ(Place(*button), CRect(10, 102, 60, 118));  // 2 above the bottom
  section.UpdateVisibleControls();
  EXPECT_TRUE(Visible(section, kFirst));
  // The strip begins at 101, a pixel above the button, and this control reaches down to 110. The
  // next one starts at 120 and so lies outside the window.
  EXPECT_FALSE(Visible(section, kSecond));
  EXPECT_FALSE(Visible(section, kThird));

  // At a height of 300 the button moves to 282 to 298, clear of both controls. They were hidden
  // before, so this also proves that an update shows controls again.
  section.SetSize(1);
  section.UpdateVisibleControls();
  EXPECT_TRUE(Visible(section, kSecond));
  EXPECT_TRUE(Visible(section, kThird));

  // A control whose corner lies on the bottom edge keeps its visibility.
  section.SetSize(2);
  // With 0 the button's strip no longer counts, so the placements below are judged by the window's
  // edge alone. With the strip from 101 on, a control at 100 to 120 would be hidden.
  section.InitExpandButton(button, 0);
  Move(section, kThird, CRect(10, 100, 100, 120));
  section.UpdateVisibleControls();
  EXPECT_TRUE(Visible(section, kThird));
  Move(section, kThird, CRect(10, 100, 100, 121));
  // Hidden by hand first, so the check proves that the update does not bring back a control that
  // reaches 121 in a window 120 high.
  section.GetDlgItem(kThird)->ShowWindow(SW_HIDE);
  section.UpdateVisibleControls();
  EXPECT_FALSE(Visible(section, kThird));
}

TEST_F(Sections, EnterAndEscapeNeverCloseASection) {
  CGUIExpandWnd& section = *m_sections[0];
  section.ShowWindow(SW_SHOW);
  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
    // The message is addressed to a control in the section, as a real key press would be. TRUE
    // means that it was consumed, so it does not go on to the dialog's default handling of the
    // key.
    MSG msg{section.GetDlgItem(kFirst)->m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
    EXPECT_TRUE(section.PreTranslateMessage(&msg));
  }
  EXPECT_TRUE(::IsWindow(section.m_hWnd));
  EXPECT_TRUE(section.IsWindowVisible());
}

TEST_F(Sections, TheControllerSizesOnlyTheSectionsItWasGiven) {
  for (auto& section : m_sections) {
    section->Init(CRect(0, 0, 300, 20), CRect(0, 0, 300, 120), CRect(0, 0, 300, 300));
    section->InitMinSize2(CRect(0, 300, 300, 320));
    // All start expanded, a size that sharing equally does not give, so a section the controller
    // left alone can be told by its 1.
    section->SetSize(1);
  }
  CRect frame(0, 0, 300, 400);
  CGUIExpandWndControl control;
  // Without a third window the count is 2 and the controller's loop ends before the last slot.
  control.Init(&frame, m_sections[0].get(), m_sections[1].get(), nullptr);
  EXPECT_EQ(control.GetWindowCount(), 2);
  control.ExpandAllEqually();
  EXPECT_EQ(m_sections[0]->GetSize(), 2);
  EXPECT_EQ(m_sections[1]->GetSize(), 2);
  EXPECT_EQ(m_sections[2]->GetSize(), 1);

  control.Init(&frame, m_sections[0].get(), m_sections[1].get(), m_sections[2].get());
  EXPECT_EQ(control.GetWindowCount(), 3);
  const struct {
    void (CGUIExpandWndControl::*expand)();
    int sizes[3];
  } cases[] = {{&CGUIExpandWndControl::ExpandFirstWnd, {1, 3, 3}},
               {&CGUIExpandWndControl::ExpandSecondWnd, {3, 1, 3}},
               {&CGUIExpandWndControl::ExpandThirdWnd, {3, 4, 1}},
               {&CGUIExpandWndControl::ExpandAllEqually, {2, 2, 2}}};
  for (const auto& each : cases) {
    (control.*each.expand)();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_sections[i]->GetSize(), each.sizes[i]);
  }
  // The count ends at the first gap: without a second window it is 1, although a third one is
  // passed.
  control.Init(&frame, m_sections[0].get(), nullptr, m_sections[2].get());
  EXPECT_EQ(control.GetWindowCount(), 1);
}

// Three sections of the parent, one expanded at a time by the controller as
// a person clicks the sections' expand buttons: each section takes its
// rectangle, its button follows its bottom, and what no longer fits hides.
TEST_F(Sections, TheControllerOpensEachSectionInTurnAndTheOthersCloseAboveAndBelowIt) {
  // Per section: collapsed, sharing, expanded, collapsed below the third.
  const CRect rects[3][4] = {
      {{0, 0, 300, 48}, {0, 0, 300, 133}, {0, 0, 300, 304}, {0, 0, 300, 48}},
      {{0, 304, 300, 352}, {0, 133, 300, 266}, {0, 48, 300, 352}, {0, 352, 300, 400}},
      {{0, 352, 300, 400}, {0, 266, 300, 399}, {0, 48, 300, 352}, {0, 352, 300, 400}},
  };
  // The collapsed and expanded heights fill the parent: 304 + 48 + 48 = 400. The shared ones take
  // 133 each, 399 together, which leaves one row free at the bottom. When the third section is
  // expanded at 48 to 352, the second lies below it at 352 to 400.
  for (int i = 0; i < 3; ++i) {
    CGUIExpandWnd& section = *m_sections[i];
    section.Init(rects[i][0], rects[i][1], rects[i][2]);
    section.InitMinSize2(rects[i][3]);
    Move(section, kFirst, CRect(8, 4, 120, 20));
    Move(section, kSecond, CRect(8, 50, 120, 66));
    Move(section, kThird, CRect(8, 200, 120, 216));
    CWnd* button = section.GetDlgItem(kButton);
    button->MoveWindow(CRect(220, 0, 292, 22));
    section.InitExpandButton(button, 1);
    int ids[] = {kFirst, kSecond, kThird};
    section.InitIDArray(ids, 3);
  }
  CRect frame(0, 0, 300, 400);
  CGUIExpandWndControl control;
  control.Init(&frame, m_sections[0].get(), m_sections[1].get(), m_sections[2].get());
  const struct {
    void (CGUIExpandWndControl::*expand)();
    CRect places[3];
    const char* picture;
  } steps[] = {
      {&CGUIExpandWndControl::ExpandAllEqually, {rects[0][1], rects[1][1], rects[2][1]}, nullptr},
      {&CGUIExpandWndControl::ExpandFirstWnd, {rects[0][2], rects[1][0], rects[2][0]}, nullptr},
      {&CGUIExpandWndControl::ExpandSecondWnd, {rects[0][0], rects[1][2], rects[2][0]}, nullptr},
      {&CGUIExpandWndControl::ExpandThirdWnd, {rects[0][0], rects[1][3], rects[2][2]}, "util-expand-window"},
  };
  // Each step starts from the layout the previous one left, so controls hidden in one step must
  // come back in a later one.
  for (const auto& step : steps) {
    (control.*step.expand)();
    for (int i = 0; i < 3; ++i) {
      CGUIExpandWnd& section = *m_sections[i];
      section.UpdateVisibleControls();
      const int height = step.places[i].Height();
      EXPECT_EQ(Place(section), step.places[i]) << i;
      CRect button;
      section.GetDlgItem(kButton)->GetWindowRect(&button);
      section.ScreenToClient(&button);
      EXPECT_EQ(button.bottom, height - 2) << i;
      // The first line always fits; the others only in a section tall
      // enough to hold them above the button's strip (from a pixel above
      // the button, 2 above the bottom and 22 high).
      EXPECT_TRUE(Visible(section, kFirst)) << i;
      // The heights 48, 133 and 304 give limits of 23, 108 and 279. The control ending at 66
      // therefore shows when sharing or expanded, the one ending at 216 only when expanded.
      EXPECT_EQ(Visible(section, kSecond), height - 25 >= 66) << i;
      EXPECT_EQ(Visible(section, kThird), height - 25 >= 216) << i;
    }
    // Only the step that expands the third section has a picture; a null name skips the
    // comparison.
    if (step.picture) {
      EXPECT_EQ(galleryPicture(m_parent.m_hWnd, step.picture), std::vector<std::string>{});
    }
  }
}

}  // namespace
