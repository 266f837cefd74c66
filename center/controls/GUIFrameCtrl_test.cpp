// What every frame shares, as the album's frames show it: the place made
// from the item's rectangle with the one-decimal rounding, the context
// menu of the style bits (its border widths arriving as 34465 to 34467),
// and the colour popups whose first colour is also the border's.
#include "center/controls/GUIFrameCtrl.h"

#include "center/controls/testing/FramesPage.h"
#include "ui/util/CColourPopup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace frame_ctrl_test {
namespace {

using center::testing::FramesPage;
using center::testing::text;
using platform::user::testing::UiDriver;

// A full drive path with no ".." in it, the one form of the four tried further down that a frame
// takes from an item. SetUp writes a picture here before each test of the fixture, so a test can
// load it without making it first.
constexpr char kPhoto[] = "C:\\Photos\\photo.bmp";

std::string stringOf(UINT id) {
  CString value;
  value.LoadString(id);
  return value.GetString();
}

// Readies the controls library and a picture before each test, and holds the two ways the tests
// reach a live frame: through its context menu and through the colour popup it opens. Input sent
// by the driver takes effect some time later, so the tests wait for a result after it instead of
// reading it at once.
class FrameCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_TRUE(center::testing::writePicture(kPhoto, 400, 300, 96));
  }
  // Opens the frame's menu with a right click and runs `with` on it.
  void withMenu(FramesPage& page, const std::function<void(HWND)>& with) {
    // An ASSERT here returns from this helper alone. When no menu comes up, `with` is not run and
    // the calling test carries on with the failure recorded.
    ASSERT_TRUE(ui.rightClickAt(page.frameWindow(0), POINT{30, 30}));
    HWND menu = ui.waitForMenu();
    ASSERT_NE(menu, nullptr);
    with(menu);
  }
  // The colour popup the frame opened (the newest top-level window of the
  // process besides the page and tool tips).
  CColourPopup* popup(FramesPage& page) {
    CColourPopup* found = nullptr;
    // The popup appears some time after the menu command, so the search repeats until one is found
    // or the wait gives up; the result is then null, and the caller has to check it.
    // FromHandlePermanent answers null for a window that has no lasting CWnd object, and the cast
    // passes that null on, so such windows drop out.
    ui.waitUntil([&] {
      for (HWND window : ui.topLevelWindows()) {
        if (window == page.host() || ui.className(window) == "tooltips_class32" || !ui.isVisible(window)) continue;
        if (auto* colours = dynamic_cast<CColourPopup*>(CWnd::FromHandlePermanent(window))) found = colours;
      }
      return found != nullptr;
    });
    return found;
  }
  UiDriver ui;
};

TEST(FrameRoundingTest, RoundsToOneDecimalFirstThenHalfUp) {
  struct Row {
    double value;
    int rounded;
  };
  // Rounding in two steps decides the close cases: 12.449 first becomes 12.4 and then 12, while
  // 12.46 becomes 12.5 and then 13. The value 99.95 shows the carry, through 100.0 to 100, and
  // -0.2 shows that half up gives 0 and not -1.
  const Row rows[] = {{12.44, 12}, {12.46, 13}, {12.5, 13}, {12.449, 12}, {0.04, 0}, {-0.2, 0}, {99.95, 100}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(CGUIFrameCtrl::RoundFloat(row.value), row.rounded);
    EXPECT_EQ(CGUIFrameCtrl::RoundFloatFixed(row.value), row.rounded);
  }
}

TEST_F(FrameCtrlTest, AFrameLiesAtItsItemsRectangleScaledToTheAlbumAndRoundedToOneDecimal) {
  // 400 pixels for 200 units: 6.22 units are 12.44 pixels, 6.23 are 12.46.
  FramesPage scaled({}, SIZE{400, 300});
  CRect place;
  float ratio = 0;
  int created = 0;
  // The frame is made, measured and destroyed within one callback, and what it showed is kept in
  // locals for the checks below. The window rectangle comes in screen coordinates, so it is turned
  // into the album's before it is compared.
  scaled.onPage([&] {
    TemplateItem item{};
    item.dwType = kTemplateItemPicture;
    item.outFRect = {6.22f, 6.23f, 50.0f, 40.0f};
    auto frame = std::make_unique<CGUIPicFrame>();
    CWnd* album = CWnd::FromHandle(scaled.albumWindow());
    created = frame->Create(&item, album, 0, 200.0f, 150.0f, 0);
    frame->GetWindowRect(&place);
    album->ScreenToClient(&place);
    ratio = frame->GetFramePixelToMMRation();
    frame->DestroyWindow();
  });
  EXPECT_EQ(created, 1);
  EXPECT_FLOAT_EQ(ratio, 2.0f);
  // The left and top edges tell the rounding apart: 6.22 * 2 = 12.44 gives 12 and 6.23 * 2 = 12.46
  // gives 13. The right and bottom are plain doubles, 100 and 80.
  EXPECT_EQ(text(place), text(CRect(12, 13, 100, 80)));
}

TEST_F(FrameCtrlTest, AFrameOfAnotherWindowIsItsChildScaledByTheOwnerWithItsGivenRotation) {
  FramesPage page({});
  CRect place;
  // The rotation starts at -1, which the frame is not given, so a value that was not read cannot
  // pass for the expected 90.
  int created = 0, rotation = -1;
  HWND parent = nullptr;
  page.onPage([&] {
    TemplateItem item{};
    item.dwType = kTemplateItemPicture;
    item.outFRect = {5.0f, 6.0f, 55.0f, 46.0f};
    auto frame = std::make_unique<CGUIPicFrame>();
    CWnd* host = CWnd::FromHandle(page.host());
    // Scaled by the album (400 pixels for 200 units), placed in the host
    // without the album's offset.
    created = frame->Create1(&item, host, CWnd::FromHandle(page.albumWindow()), 0, 90, 200.0f, 150.0f, 0);
    frame->GetWindowRect(&place);
    host->ScreenToClient(&place);
    parent = ::GetParent(frame->m_hWnd);
    rotation = frame->GetRotation();
    frame->DestroyWindow();
  });
  EXPECT_EQ(created, 1);
  EXPECT_EQ(parent, page.host());
  // At 2 pixels a unit, the item's 5, 6, 55 and 46 become 10, 12, 110 and 92, measured from the
  // host's own corner.
  EXPECT_EQ(text(place), text(CRect(10, 12, 110, 92)));
  EXPECT_EQ(rotation, 90);
}

TEST_F(FrameCtrlTest, ANullItemMakesNoFrame) {
  FramesPage page({});
  // Starts at -1 so that the 0 checked below has to come from Create.
  int created = -1;
  page.onPage([&] {
    CGUIPicFrame frame;
    created = frame.Create(nullptr, CWnd::FromHandle(page.albumWindow()), 0, 400, 300, 0);
  });
  EXPECT_EQ(created, 0);
}

TEST_F(FrameCtrlTest, AnItemsTextsAreReadNoFurtherThanTheyReachAndItsPictureOnlyFromASafePath) {
  // Each text in a block of exactly its size, its stored length far beyond.
  std::vector<std::unique_ptr<char[]>> blocks;
  // `blocks` is declared before the page and so outlives it, which keeps the item's pointers good
  // for the page's whole life. Growing the vector moves the owning pointers, not the characters
  // they own.
  auto block = [&](const std::string& text) {
    blocks.push_back(std::make_unique<char[]>(text.size() + 1));
    std::memcpy(blocks.back().get(), text.c_str(), text.size() + 1);
    return blocks.back().get();
  };
  // One plain path, one that climbs through "..", one without a drive and one on a network share.
  // Just the first may reach the frame as its file; the other three still make a frame, but one
  // with no file name.
  const char* paths[] = {kPhoto, "C:\\Photos\\..\\Photos\\photo.bmp", "Photos\\photo.bmp", "\\\\server\\photo.bmp"};
  std::vector<FRECT> places;
  for (int i = 0; i < 4; ++i) places.push_back(FRECT{10.0f + 100 * i, 10, 90.0f + 100 * i, 70});
  FramesPage page(places, SIZE{400, 300}, [&](TemplateItem& item, std::size_t index) {
    item.lpPathStr = block(paths[index]);
    item.iszPathStr = 500;
    item.lpTextStr = block("abc");
    item.iszTextSize = 400;
    item.szReserved = block("r");
    item.iszReserved = 300;
    item.cropFRect = {0, 0, 400, 300};
  });
  for (std::size_t index = 0; index < 4; ++index) {
    SCOPED_TRACE(paths[index]);
    CString name;
    const int filled = page.read<int>([&] { return page.frame(index).GetFrameFileName(name); });
    EXPECT_EQ(page.created(index), 1);
    EXPECT_EQ(filled, index == 0 ? 1 : 0);
    if (index == 0) {
      EXPECT_EQ(std::string(name.GetString()), kPhoto);
    }
  }
}

TEST_F(FrameCtrlTest, TheMenuOffersTheEntriesOfTheStyleBitsInMenuOrder) {
  struct Row {
    DWORD add, remove;
    std::vector<UINT> texts;
  };
  // Bits worked out from the frame's own 0x33: adding 0x4C gives 0x7F, removing 0x7C leaves 0x03,
  // and adding 0x08 while removing 0x31 leaves 0x0A. A new page is made for each row, so the bits
  // of one row do not carry into the next.
  const Row rows[] = {
      {0, 0, {24020, 24021, 24022, 24023}},  // a picture frame's own: 0x33
      {0x4C, 0, {24020, 24021, 24024, 24022, 24023, 24025, 24026, 24030, 24031}},
      {0, 0x7C, {24022, 24023}},
      {0x08, 0x31, {24022, 24031}},  // no border entries without 0x04
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.add) + " - " + std::to_string(row.remove));
    FramesPage page({{10, 10, 130, 90}});
    ASSERT_EQ(page.load(0, kPhoto), 1);
    page.onPage([&] { page.frame(0).ModifyFrameStyle(row.add, row.remove); });
    std::vector<std::string> expected;
    for (UINT id : row.texts) expected.push_back(stringOf(id));
    withMenu(page, [&](HWND menu) {
      EXPECT_EQ(ui.menuItems(menu), expected);
      EXPECT_TRUE(ui.closeMenus(menu));
    });
  }
}

TEST_F(FrameCtrlTest, TheMenuChecksTheFitAndTheBorderAndItsWidthsArriveAsTheirLowWords) {
  FramesPage page({{10, 10, 130, 90}});
  ASSERT_EQ(page.load(0, kPhoto), 1);
  page.onPage(
      [&] { page.frame(0).ModifyFrameStyle(CGUIFrameCtrl::kMenuBorder | CGUIFrameCtrl::kMenuOriginalSize, 0); });
  withMenu(page, [&](HWND menu) {
    UINT fill = 0, whole = 0, colour = 0;
    page.onPage([&] {
      CMenu* shown = page.frame(0).GetPopupMenu();
      fill = shown->GetMenuState(CGUIFrameCtrl::kFillCommand, MF_BYCOMMAND);
      whole = shown->GetMenuState(CGUIFrameCtrl::kShowWholeCommand, MF_BYCOMMAND);
      colour = shown->GetMenuState(CGUIFrameCtrl::kBorderColourCommand, MF_BYCOMMAND);
    });
    EXPECT_TRUE(fill & MF_CHECKED);
    EXPECT_FALSE(whole & MF_CHECKED);
    EXPECT_TRUE(colour & MF_GRAYED);  // no border shown yet
    EXPECT_TRUE(ui.chooseMenuItem(menu, CGUIFrameCtrl::kShowBorderCommand));
  });
  // The command may reach the frame after the menu has closed, so the border is waited for. The
  // widths below are chosen on a frame that already shows its border.
  ASSERT_TRUE(ui.waitUntil([&] { return page.read<int>([&] { return page.frame(0).IsBorderShown(); }) == 1; }));
  struct Row {
    UINT item;
    int width;
  };
  // Thin, thick, medium: each width differs from the one before it, so a wait cannot be met by the
  // width the previous round left.
  for (const Row& row : {Row{CGUIFrameCtrl::kThinBorderItem, 2}, Row{CGUIFrameCtrl::kThickBorderItem, 10},
                         Row{CGUIFrameCtrl::kMediumBorderItem, 5}}) {
    SCOPED_TRACE(row.item);
    // Counted before the choice, so that the check after it proves one more message for the
    // choice, not two and not none.
    const int modified = page.album().count(CGUIFrameCtrl::kFrameModifiedMessage);
    withMenu(page, [&](HWND menu) { EXPECT_TRUE(ui.chooseMenuItem(menu, row.item)); });
    ASSERT_TRUE(
        ui.waitUntil([&] { return page.read<int>([&] { return page.frame(0).GetBorderWidth(); }) == row.width; }));
    EXPECT_EQ(page.read<int>([&] { return page.album().count(CGUIFrameCtrl::kFrameModifiedMessage); }), modified + 1);
  }
  // The command numbers the items arrive as.
  EXPECT_EQ(CGUIFrameCtrl::kThinBorderCommand, 34465u);
  EXPECT_EQ(CGUIFrameCtrl::kMediumBorderCommand, 34466u);
  EXPECT_EQ(CGUIFrameCtrl::kThickBorderCommand, 34467u);
  // A chosen fit.
  withMenu(page, [&](HWND menu) { EXPECT_TRUE(ui.chooseMenuItem(menu, CGUIFrameCtrl::kOriginalSizeCommand)); });
  ASSERT_TRUE(ui.waitUntil([&] { return page.read<int>([&] { return page.frame(0).IsOriginalSize(); }) == 1; }));
}

TEST_F(FrameCtrlTest, TheFirstBackgroundColourChosenAlsoBecomesTheBordersAndLaterOnesDoNot) {
  FramesPage page({{10, 10, 130, 90}});
  ASSERT_EQ(page.load(0, kPhoto), 1);
  page.onPage([&] { page.frame(0).ModifyFrameStyle(CGUIFrameCtrl::kMenuBackground, 0); });
  struct Row {
    int cell;
    COLORREF background, border;
  };
  const COLORREF first = CColourPopup::GetColour(16), second = CColourPopup::GetColour(18);
  // Both rounds use the same page, and the second depends on the first: cell 16 sets the
  // background and the border, then cell 18 changes the background while the border must keep the
  // colour of cell 16.
  for (const Row& row : {Row{16, first, first}, Row{18, second, first}}) {
    SCOPED_TRACE(row.cell);
    withMenu(page, [&](HWND menu) { EXPECT_TRUE(ui.chooseMenuItem(menu, CGUIFrameCtrl::kBackgroundColourCommand)); });
    CColourPopup* colours = popup(page);
    ASSERT_NE(colours, nullptr);
    CRect cell;
    page.onPage([&] { cell = colours->GetCellRect(row.cell); });
    HWND window = colours->m_hWnd;
    ASSERT_TRUE(ui.moveTo(window, cell.CenterPoint()));
    // The popup has to report the cell as its selection before the click, or the click could
    // arrive while another cell is still selected.
    ASSERT_TRUE(ui.waitUntil([&] { return page.read<int>([&] { return colours->GetSelection(); }) == row.cell; }));
    ASSERT_TRUE(ui.clickAt(window, cell.CenterPoint()));
    // The frame's colours are read after the popup has gone, when its choice has been handed over.
    ASSERT_TRUE(ui.waitUntilGone(window));
    EXPECT_EQ(page.read<COLORREF>([&] { return page.frame(0).GetBackgroundColor(); }), row.background);
    EXPECT_EQ(page.read<COLORREF>([&] { return page.frame(0).GetBorderColor(); }), row.border);
  }
}

}  // namespace
}  // namespace frame_ctrl_test
