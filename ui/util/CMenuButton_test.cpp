#include "ui/util/CMenuButton.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/testing/MenuPanel.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::util::testing::kGreen;
using ui::util::testing::kMenuFace;
using ui::util::testing::kOnTasks;
using ui::util::testing::kSkin;
using ui::util::testing::kTasks;
using ui::util::testing::PanelOwner;
using ui::util::testing::RunOwner;
using ui::util::testing::windowPixel;

// A point of the face away from the caption and the triangle, and one of
// the left edge.
POINT Face(UiDriver& ui, HWND button) {
  const RECT rect = ui.clientScreenRect(button);
  return POINT{rect.right - rect.left - 5, 3};
}
POINT LeftEdge(UiDriver& ui, HWND button) {
  const RECT rect = ui.clientScreenRect(button);
  return POINT{0, (rect.bottom - rect.top) / 2};
}

TEST(MenuButtonTest, TheButtonStaysLoweredWhileItsPanelIsOpen) {
  PanelOwner owner;
  RunOwner(owner, [](UiDriver& ui, HWND window) {
    HWND button = ui.child(window, kTasks);
    const POINT face = Face(ui, button), edge = LeftEdge(ui, button);
    EXPECT_EQ(windowPixel(button, edge.x, edge.y), ::GetSysColor(COLOR_BTNHIGHLIGHT));  // raised: it has the focus
    ASSERT_TRUE(ui.focusOn(ui.child(window, IDCANCEL)));
    EXPECT_EQ(windowPixel(button, face.x, face.y), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(windowPixel(button, edge.x, edge.y), ::GetSysColor(COLOR_BTNFACE));  // no edge without the up border

    ASSERT_TRUE(ui.clickAt(button, kOnTasks));
    HWND panel = ui.waitFor(Query::ofText("Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(windowPixel(button, face.x, face.y), kMenuFace);
    EXPECT_EQ(windowPixel(button, edge.x, edge.y), ::GetSysColor(COLOR_BTNSHADOW));  // sunken
    // Pointing at the lowered button leaves it lowered.
    ASSERT_TRUE(ui.moveTo(button, POINT{face.x, 10}));
    EXPECT_EQ(windowPixel(button, face.x, face.y), kMenuFace);
    EXPECT_EQ(windowPixel(button, edge.x, edge.y), ::GetSysColor(COLOR_BTNSHADOW));

    ASSERT_TRUE(ui.pressKey(panel, VK_ESCAPE));
    ASSERT_TRUE(ui.waitUntilGone(panel));
    ASSERT_TRUE(ui.moveTo(window, POINT{200, 100}));
    EXPECT_EQ(windowPixel(button, face.x, face.y), ::GetSysColor(COLOR_BTNFACE));
  });
}

TEST(MenuButtonTest, PointingRaisesTheEdgeAndOnlyAPressReleasedInsideTheShapeClicks) {
  PanelOwner owner;
  RunOwner(owner, [](UiDriver& ui, HWND window) {
    HWND button = ui.child(window, kTasks);
    const POINT edge = LeftEdge(ui, button);
    const POINT middle = kOnTasks;
    ASSERT_TRUE(ui.focusOn(ui.child(window, IDCANCEL)));
    ASSERT_TRUE(ui.moveTo(button, middle));
    EXPECT_EQ(windowPixel(button, edge.x, edge.y), ::GetSysColor(COLOR_BTNHIGHLIGHT));  // raised while hovering
    ASSERT_TRUE(ui.moveTo(window, POINT{200, 100}));
    EXPECT_EQ(windowPixel(button, edge.x, edge.y), ::GetSysColor(COLOR_BTNFACE));

    // Pressed, then released beside the button: no click.
    ASSERT_TRUE(ui.drag(button, middle, POINT{middle.x, middle.y + 60}));
    EXPECT_EQ(ui.find(Query::ofText("Panel")), nullptr);
    // The picture's transparent corner is not the button.
    ASSERT_TRUE(ui.clickAt(button, POINT{1, 1}));
    EXPECT_EQ(ui.find(Query::ofText("Panel")), nullptr);
    ASSERT_TRUE(ui.clickAt(button, kOnTasks));
    EXPECT_NE(ui.waitFor(Query::ofText("Panel")), nullptr);
  });
}

TEST(MenuButtonTest, TheTriangleStandsAfterTheCaptionAndGreysWithTheButton) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "#32770", "Parent", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0));
  CMenuButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 34), &parent, 1000));
  button.Initialize(kSkin, kSkin, kSkin, kGreen, 0);
  button.SetArrowPos(1);
  // An empty caption: the widest row, at half the height, starts at
  // (4 + 100 + 0) / 2 - 7 = 45 and is 7 pixels long.
  const struct {
    int x;
    bool drawn;
  } row[] = {{44, false}, {45, true}, {51, true}, {52, false}};
  for (const auto& each : row) EXPECT_EQ(windowPixel(button.m_hWnd, each.x, 12) == RGB(0, 0, 0), each.drawn) << each.x;
  EXPECT_EQ(windowPixel(button.m_hWnd, 48, 15), RGB(0, 0, 0));  // the tip, three rows down
  button.EnableWindow(FALSE);
  EXPECT_EQ(windowPixel(button.m_hWnd, 48, 12), ::GetSysColor(COLOR_GRAYTEXT));

  // Pointing up: the tip on the first row, the widest row three below.
  button.EnableWindow(TRUE);
  button.SetArrowPos(0);
  button.Invalidate();
  EXPECT_EQ(windowPixel(button.m_hWnd, 52, 12), RGB(0, 0, 0));  // x = 52 - 3 + 3
  EXPECT_NE(windowPixel(button.m_hWnd, 51, 12), RGB(0, 0, 0));
  EXPECT_EQ(windowPixel(button.m_hWnd, 49, 15), RGB(0, 0, 0));
  parent.DestroyWindow();
}

TEST(MenuButtonTest, TheMenuButtonIsInTheGallery) {
  PanelOwner owner;
  RunOwner(owner, [](UiDriver&, HWND window) {
    EXPECT_EQ(platform::user::testing::galleryPicture(window, "util-menu-button"), std::vector<std::string>{});
  });
}

}  // namespace
