/*
 * Checks the menu navigator in two ways: through a panel that a driver works with mouse and keys,
 * and through direct calls on one thread. The panel tests open the panel from its owner's button,
 * send input, read back which entries are lit and, once RunOwner is back, look at the recorded
 * choice. The Entries fixture builds three entries with an empty one in the middle and passes
 * hand-made messages to Navigate. The last test takes the gallery picture of a panel with one
 * entry lit.
 */
#include "ui/util/CNavigator.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/Cstatbk.h"
#include "ui/util/testing/MenuPanel.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::util::testing::kEmpty;
using ui::util::testing::kFirstEntry;
using ui::util::testing::kOnTasks;
using ui::util::testing::kTasks;
using ui::util::testing::MenuPanel;
using ui::util::testing::PanelOwner;
using ui::util::testing::RunOwner;
using ui::util::testing::Surface;

// Which entries are lit, asked on the panel's own thread.
std::vector<int> HotEntries(MenuPanel& panel) {
  std::vector<int> hot;
  platform::user::runOnWindowThread(
      panel.m_hWnd,
      [&] {
        for (int i = 0; i < static_cast<int>(panel.entries.size()); ++i)
          if (panel.entries[i].IsHot()) hot.push_back(i);
      },
      10000);
  return hot;
}

// Null when the click failed or no panel came up, so callers assert on the handle before using it.
HWND OpenPanel(UiDriver& ui, HWND owner) {
  if (!ui.clickAt(ui.child(owner, kTasks), kOnTasks)) return nullptr;
  return ui.waitFor(Query::ofText("Panel"));
}

TEST(MenuPanelTest, TheArrowsWalkTheEntriesSkippingTheEmptyOneAndEnterChooses) {
  PanelOwner owner;
  RunOwner(owner, [&owner](UiDriver& ui, HWND window) {
    HWND panel = OpenPanel(ui, window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(HotEntries(owner.panel), std::vector<int>{});
    // The steps share one panel, so each starts from the highlight the last one left: Down from 1
    // meets the empty entry 2 and goes on to 3.
    const struct {
      UINT key;
      std::vector<int> hot;
    } steps[] = {
        {VK_DOWN, {0}}, {VK_DOWN, {1}}, {VK_DOWN, {3}},  // the empty entry is passed over
        {VK_DOWN, {0}},                                  // round to the first
        {VK_UP, {3}},                                    // and back to the last
        {VK_UP, {1}},   {VK_LEFT, {1}},                  // left, right and letters leave the highlight to the owner
        {'P', {1}},
    };
    for (const auto& step : steps) {
      ASSERT_TRUE(ui.pressKey(panel, step.key));
      EXPECT_EQ(HotEntries(owner.panel), step.hot) << "key " << step.key;
    }
    ASSERT_TRUE(ui.pressKey(panel, VK_RETURN));
    EXPECT_TRUE(ui.waitUntilGone(panel));
  });
  EXPECT_EQ(owner.panel.chosen, 1);
}

TEST(MenuPanelTest, TheMouseLightsTheEntryUnderItAndTheKeysGoOnFromThere) {
  PanelOwner owner;
  RunOwner(owner, [&owner](UiDriver& ui, HWND window) {
    HWND panel = OpenPanel(ui, window);
    ASSERT_NE(panel, nullptr);
    HWND second = ui.child(panel, kFirstEntry + 1);
    ASSERT_TRUE(ui.moveTo(second, POINT{10, 5}));
    EXPECT_TRUE(ui.waitUntil([&] { return HotEntries(owner.panel) == std::vector<int>{1}; }));
    // Pointing at the empty entry lights nothing new.
    ASSERT_TRUE(ui.moveTo(ui.child(panel, kFirstEntry + 2), POINT{10, 5}));
    EXPECT_EQ(HotEntries(owner.panel), std::vector<int>{});
    ASSERT_TRUE(ui.moveTo(second, POINT{10, 5}));
    EXPECT_TRUE(ui.waitUntil([&] { return HotEntries(owner.panel) == std::vector<int>{1}; }));
    // From entry 1, Down tries the empty entry 2 and settles on 3, which shows that the mouse
    // moved the navigator's index and not just the light.
    ASSERT_TRUE(ui.pressKey(panel, VK_DOWN));
    EXPECT_EQ(HotEntries(owner.panel), std::vector<int>{3});
    ASSERT_TRUE(ui.pressKey(panel, VK_SPACE));
    EXPECT_TRUE(ui.waitUntilGone(panel));
  });
  EXPECT_EQ(owner.panel.chosen, 3);
}

TEST(MenuPanelTest, EscapeAndAClickOutsideCloseThePanelWithoutChoosing) {
  PanelOwner owner;
  RunOwner(owner, [](UiDriver& ui, HWND window) {
    HWND panel = OpenPanel(ui, window);
    ASSERT_NE(panel, nullptr);
    // An entry is lit before Escape, so the -1 at the end also shows that a highlight alone
    // chooses nothing.
    ASSERT_TRUE(ui.pressKey(panel, VK_DOWN));
    ASSERT_TRUE(ui.pressKey(panel, VK_ESCAPE));
    EXPECT_TRUE(ui.waitUntilGone(panel));

    panel = OpenPanel(ui, window);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ui.isVisible(panel));
    ASSERT_TRUE(ui.clickAt(window, POINT{200, 60}));  // on the owner, beside the panel
    EXPECT_TRUE(ui.waitUntilGone(panel));
    EXPECT_TRUE(ui.isVisible(window));
  });
  EXPECT_EQ(owner.panel.chosen, -1);
}

// The navigator and its entries without a person: calls as an owner makes
// them, on one thread.
class Entries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_panel.CreateEx(0, "#32770", "Entries", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0));
    // Three rows, 20 pixels high; the middle one is empty, so walking down goes from 0 to 2.
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(m_entries[i].Create(i == 1 ? kEmpty : "Entry", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                                      CRect(0, 20 * i, 200, 20 * i + 20), &m_panel, 100 + i));
    // Before the loop, since each connection passes on the string set here and adds to the count
    // it clears.
    m_navigator.Init(kEmpty);
    for (int i = 0; i < 3; ++i) m_navigator.ConnectMenuItem(&m_entries[i], m_panel.m_hWnd, i);
  }
  // Destroying the panel takes its child windows with it while the entry objects still exist.
  void TearDown() override { m_panel.DestroyWindow(); }
  CNavigator::NAV Key(UINT key, UINT message = WM_KEYDOWN) {
    MSG msg{m_panel.m_hWnd, message, key, 0, 0, {}};
    return m_navigator.Navigate(&msg);
  }
  std::vector<int> Hot() {
    std::vector<int> hot;
    for (int i = 0; i < 3; ++i)
      if (m_entries[i].IsHot()) hot.push_back(i);
    return hot;
  }
  CWnd m_panel;
  Cstatbk m_entries[3];
  CNavigator m_navigator;
};

TEST_F(Entries, EachKeyGivesItsCodeWithTheCurrentEntry) {
  // One navigator runs through the rows in order, so the index carries over: the first Down gives
  // 0, the second passes the empty entry 1 and gives 2, and nothing after that moves it.
  const struct {
    UINT message;
    UINT key;
    int index;
    int code;
  } cases[] = {
      {WM_KEYDOWN, VK_DOWN, 0, CNavigator::Moved},      {WM_KEYDOWN, VK_DOWN, 2, CNavigator::Moved},
      {WM_KEYDOWN, VK_RIGHT, 2, CNavigator::Right},     {WM_KEYDOWN, VK_LEFT, 2, CNavigator::Left},
      {WM_KEYDOWN, 'Q', 2, CNavigator::Letter},         {WM_SYSKEYDOWN, '7', 2, CNavigator::Letter},
      {WM_KEYDOWN, VK_RETURN, 2, CNavigator::Activate}, {WM_CHAR, VK_SPACE, 2, CNavigator::Activate},
      {WM_KEYDOWN, VK_F1, 2, CNavigator::Nothing},      {WM_KEYUP, VK_DOWN, 2, CNavigator::Nothing},
  };
  for (const auto& each : cases) {
    const CNavigator::NAV result = Key(each.key, each.message);
    EXPECT_EQ(result.index, each.index) << each.message << " " << each.key;
    EXPECT_EQ(result.code, each.code) << each.message << " " << each.key;
  }
  m_navigator.Reset();
  // With no current entry Enter still yields a code, and the index comes back as 1000, outside the
  // entries; an owner has to test for that before using it.
  EXPECT_EQ(Key(VK_RETURN).index, CNavigator::kNone);
}

TEST_F(Entries, TheHoverNoticeMakesItsEntryTheOnlyLitOne) {
  Key(VK_DOWN);
  EXPECT_EQ(Hot(), std::vector<int>{0});
  MSG notice{m_panel.m_hWnd, WM_COMMAND, Cstatbk::kHoverNotice, 2, 0, {}};
  const CNavigator::NAV result = m_navigator.Navigate(&notice);
  EXPECT_EQ(result.index, 2);
  EXPECT_EQ(result.code, CNavigator::Hovered);
  EXPECT_EQ(Hot(), std::vector<int>{2});
  // Darkened without the navigator's knowledge; its index is still 2, so Recall lights the same
  // entry again.
  m_entries[2].Unhighlight();
  m_navigator.Recall();
  EXPECT_EQ(Hot(), std::vector<int>{2});
}

TEST_F(Entries, AMenuOfEntriesThatAllRefuseEndsWithNoneLit) {
  // With entry 1 empty from SetUp, all three now refuse. The index takes 21 steps round three
  // entries and is back at 0 when the search gives up; the code is Moved all the same.
  m_entries[0].EnableWindow(FALSE);
  m_entries[2].SetWindowText(kEmpty);
  const CNavigator::NAV result = Key(VK_DOWN);
  EXPECT_EQ(result.code, CNavigator::Moved);
  EXPECT_EQ(Hot(), std::vector<int>{});
  Cstatbk unconnected;
  EXPECT_EQ(unconnected.Highlight(), 0);
}

TEST_F(Entries, NoMoreThanTwentyEntriesAreConnectedAndCopiesKeepThem) {
  CNavigator full;
  full.Init(kEmpty);
  Cstatbk spare[21];
  for (int i = 0; i < 21; ++i) full.ConnectMenuItem(&spare[i], nullptr, i);
  EXPECT_EQ(spare[20].Highlight(), 0);           // never connected: no ident
  full.ConnectMenuItem(&spare[0], nullptr, 25);  // out of range: ignored

  // The copy has its own index but points to the same entries, so its Down shows up in Hot().
  CNavigator copy(m_navigator);
  MSG down{m_panel.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
  EXPECT_EQ(copy.Navigate(&down).index, 0);
  EXPECT_EQ(Hot(), std::vector<int>{0});
}

TEST_F(Entries, AnEntryDrawsItsTextOnItsOwnersContextGreyWhenDisabled) {
  Surface owner(200, 100, RGB(255, 255, 255));
  owner.dc()->SetTextColor(RGB(0, 0, 255));
  m_entries[0].DrawControl(owner.dc());
  m_entries[2].EnableWindow(FALSE);
  m_entries[2].DrawControl(owner.dc());
  // Glyph positions depend on the font, so the test looks for a pixel of the exact colour anywhere
  // in the left 60 columns of each entry's rows: 0 to 19 for entry 0, 40 to 59 for entry 2.
  bool blue = false, grey = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) blue = blue || owner.at(x, y) == RGB(0, 0, 255);
  for (int y = 40; y < 60; ++y)
    for (int x = 0; x < 60; ++x) grey = grey || owner.at(x, y) == ::GetSysColor(COLOR_BTNSHADOW);
  EXPECT_TRUE(blue);
  EXPECT_TRUE(grey);
}

TEST(MenuPanelGalleryTest, APanelWithALitEntryIsInTheGallery) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, "#32770", "Owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
  MenuPanel panel;
  ASSERT_TRUE(panel.Open(&owner, CRect(110, 110, 170, 130)));
  MSG down{panel.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
  panel.navigator.Navigate(&down);
  // Paints what is pending now, before the picture is taken.
  panel.UpdateWindow();
  EXPECT_EQ(platform::user::testing::galleryPicture(panel.m_hWnd, "util-menu-panel"), std::vector<std::string>{});
  panel.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
