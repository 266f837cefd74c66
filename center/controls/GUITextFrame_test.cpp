// Text frames as a person meets them in the album: a click opens the text
// entry dialog, what is typed there shows in the frame at the size its
// font gives on paper, a right click offers the frame's menu, and the page
// keeps the text, font and turn. The frames live on a page that stands in
// for the album and its host (testing/TextFramesPage.h).
#include "center/controls/GUITextFrame.h"

#include "center/controls/AIOEnterText.h"
#include "center/controls/testing/TextFramesPage.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace text_frame_test {
namespace {

using center::testing::TextFramesPage;
using center::testing::TextItem;
using platform::user::testing::galleryPicture;
using platform::user::testing::MeantFlat;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// The text entry dialog's caption.
constexpr char kEntryCaption[] = "Enter Text";
constexpr COLORREF kPromptGrey = 0xCFCFCF;

class TextFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
  }

  // Clicks the frame, types `text` over what the dialog shows and presses
  // OK (or Cancel).
  void edit(TextFramesPage& page, std::size_t index, const std::string& text, int button = IDOK) {
    ASSERT_TRUE(ui.click(page.frameWindow(index)));
    HWND dialog = ui.waitFor(Query::ofText(kEntryCaption));
    ASSERT_NE(dialog, nullptr);
    HWND box = ui.child(dialog, CAIOEnterText::kTextBox);
    ASSERT_NE(box, nullptr);
    // The dialog selects its text, so typing replaces it.
    if (!text.empty()) ASSERT_TRUE(ui.type(box, text));
    else ASSERT_TRUE(ui.pressKey(box, VK_DELETE));
    ASSERT_TRUE(ui.click(ui.child(dialog, button)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
  }

  // The frame's text measured in its font on the screen.
  static SIZE extent(const LOGFONT& font, const std::string& text, TEXTMETRICA* metrics = nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT made = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (metrics) GetTextMetricsA(dc, metrics);
    SelectObject(dc, old);
    DeleteObject(made);
    DeleteDC(dc);
    return size;
  }

  UiDriver ui;
};

TEST_F(TextFrameTest, ATextIsAsManyLinesAsItsPiecesBeforeLineBreaksAndANonEmptyLastPiece) {
  const struct {
    const char* text;
    int lines;
  } rows[] = {{"a", 1}, {"a\r\nb", 2}, {"a\r\n", 1}, {"a\r\n\r\nb", 3}, {"\r\n", 1}};
  TextFramesPage page({TextItem{{20, 20, 380, 280}, "a"}});
  ASSERT_EQ(page.created(0), 1);
  const int oneLine = page.read<int>([&] { return page.frame(0).textHeight(); });
  ASSERT_GT(oneLine, 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const int height = page.read<int>([&] {
      page.frame(0).CreateBitmap(CString(row.text), nullptr, nullptr, 0);
      return page.frame(0).textHeight();
    });
    EXPECT_EQ(height, oneLine * row.lines);
  }
}

TEST_F(TextFrameTest, ABoldTextIsWiderByAShareOfItsWidestCharacterForEveryCharacterToTheEnd) {
  TextFramesPage page({TextItem{{20, 20, 380, 280}, "ab\r\nc"}});
  LOGFONT bold{};
  int normalWidth = 0, boldWidth = 0;
  page.onPage([&] {
    CGUITextFrame& frame = page.frame(0);
    normalWidth = frame.textWidth();
    bold = frame.font();
    bold.lfWeight = FW_BOLD;
    frame.CreateBitmap1(CString("ab\r\nc"), &bold, RGB(255, 255, 255), RGB(0, 0, 0));
    boldWidth = frame.textWidth();
  });
  TEXTMETRICA metrics{};
  const SIZE firstLine = extent(bold, "ab", &metrics);
  // Five characters from the first line's start to the end of the text.
  EXPECT_EQ(boldWidth, firstLine.cx + metrics.tmMaxCharWidth * 5 / 20);
  EXPECT_GT(boldWidth, normalWidth);
}

TEST_F(TextFrameTest, TwelvePointsOfAStoredItemAreSixteenPixelsOnTheScreenAndTwelveWhenStoredAgain) {
  TextFramesPage page({TextItem{{20, 20, 220, 120}, "Hello", 12}});
  LONG shown = 0, stored = 0;
  page.onPage([&] {
    shown = page.frame(0).font().lfHeight;
    stored = page.frame(0).GetTemplateItem()->LogFont.lfHeight;
  });
  EXPECT_EQ(shown, -16);
  EXPECT_EQ(stored, -12);
}

TEST_F(TextFrameTest, AQuarterTurnFromTheMenuSwapsTheShownSizeAndIsStoredWithThePage) {
  TextFramesPage page({TextItem{{20, 20, 380, 280}, "Turn me"}});
  CRect before = page.read<CRect>([&] { return page.frame(0).GetPictureRect(); });
  ASSERT_GT(before.Width(), before.Height());
  ASSERT_TRUE(ui.rightClick(page.frameWindow(0)));
  HWND menu = ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ui.menuItems(menu), (std::vector<std::string>{"Rotate", "Delete"}));
  ASSERT_TRUE(ui.chooseMenuItem(menu, CGUIFrameCtrl::kRotateCommand));
  ASSERT_TRUE(ui.waitUntil([&] { return page.read<int>([&] { return page.frame(0).GetRotation(); }) == 90; }));
  CRect after;
  BITMAP shown{};
  int storedTurn = 0;
  page.onPage([&] {
    after = page.frame(0).GetPictureRect();
    GetObjectA(page.frame(0).GetDisplayBitmap(), sizeof shown, &shown);
    storedTurn = page.frame(0).GetTemplateItem()->iRotationImageText;
  });
  EXPECT_EQ(after.Width(), before.Height());
  EXPECT_EQ(after.Height(), before.Width());
  // Drawn upright in the exchanged size, then turned back to lie as shown.
  EXPECT_EQ(shown.bmWidth, after.Width());
  EXPECT_EQ(shown.bmHeight, after.Height());
  EXPECT_EQ(storedTurn, 270);
  EXPECT_EQ(page.heard(CGUIFrameCtrl::kFrameModifiedMessage), 1);
}

TEST_F(TextFrameTest, AnEmptyFrameShowsTheGreyEightPointPromptInABlackFrameAndOffersNoMenu) {
  TextFramesPage page({TextItem{{20, 20, 220, 80}, ""}, TextItem{{20, 100, 220, 200}, "Photo 1"}});
  page.onPage([&] { UpdateWindow(page.host()); });
  // A text frame is a text and no picture: the frames' control id is 1.
  const std::vector<MeantFlat> flat = {
      {1, "a text frame is its text (an empty one its grey prompt) on its background colour in a thin frame"}};
  EXPECT_EQ(galleryPicture(page.host(), "controls-text-frames", flat), std::vector<std::string>{});
  int greyTop = 1000, greyBottom = -1, black = 0;
  UINT tip = 0;
  page.onPage([&] {
    CClientDC dc(CWnd::FromHandle(page.host()));
    for (int y = 30; y < 90; ++y)
      for (int x = 30; x < 230; ++x) {
        const COLORREF colour = dc.GetPixel(x, y);
        if (colour == RGB(0, 0, 0)) ++black;
        // The prompt's ink, smoothed towards the white behind it.
        if (colour != RGB(255, 255, 255) && GetRValue(colour) >= 0xB0 && GetRValue(colour) == GetGValue(colour)) {
          greyTop = std::min(greyTop, y);
          greyBottom = std::max(greyBottom, y);
        }
      }
    tip = page.frame(0).tipText();
  });
  // 8 points at 96 dots per inch: an ink no taller than the 11-pixel line.
  ASSERT_GE(greyBottom, greyTop);
  EXPECT_LE(greyBottom - greyTop + 1, 11);
  EXPECT_GT(black, 2 * 200);
  EXPECT_EQ(tip, 24041u);
  EXPECT_EQ(page.read<UINT>([&] { return page.frame(1).tipText(); }), 24071u);
  (void)kPromptGrey;
  ASSERT_TRUE(ui.rightClick(page.frameWindow(0)));
  page.onPage([] {});
  EXPECT_EQ(ui.find(Query::ofClass("#32768")), nullptr);
}

TEST_F(TextFrameTest, AnEditFillingAnEmptyFrameTellsTheAlbumOnceAndAStoredTextAtLayoutToo) {
  TextFramesPage page({TextItem{{20, 20, 380, 130}, ""}, TextItem{{20, 150, 380, 280}, "Stored"}});
  // The stored text counts as filled when the page is laid out.
  EXPECT_EQ(page.heard(CGUIFrameCtrl::kFrameFilledMessage), 1);
  edit(page, 0, "Summer");
  EXPECT_EQ(page.read<std::string>([&] { return std::string(page.frame(0).text()); }), "Summer");
  EXPECT_EQ(page.heard(CGUIFrameCtrl::kFrameFilledMessage), 2);
  // A second edit of a filled frame fills nothing new.
  edit(page, 0, "Winter");
  EXPECT_EQ(page.read<std::string>([&] { return std::string(page.frame(0).text()); }), "Winter");
  EXPECT_EQ(page.heard(CGUIFrameCtrl::kFrameFilledMessage), 2);
  // Cancel changes nothing.
  edit(page, 0, "Autumn", IDCANCEL);
  EXPECT_EQ(page.read<std::string>([&] { return std::string(page.frame(0).text()); }), "Winter");
  // Deleted from the menu, then filled again: one more.
  ASSERT_TRUE(ui.rightClick(page.frameWindow(0)));
  HWND menu = ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.chooseMenuItem(menu, CGUIFrameCtrl::kDeleteCommand));
  ASSERT_TRUE(ui.waitUntil([&] { return page.heard(CGUIFrameCtrl::kFrameEmptiedMessage) == 1; }));
  EXPECT_EQ(page.read<int>([&] { return page.frame(0).IsEmpty(); }), 1);
  edit(page, 0, "Spring");
  EXPECT_EQ(page.heard(CGUIFrameCtrl::kFrameFilledMessage), 3);
  // An edit confirmed empty empties the frame without a word.
  edit(page, 0, "");
  EXPECT_EQ(page.read<int>([&] { return page.frame(0).IsModified(); }), 0);
  EXPECT_EQ(page.heard(CGUIFrameCtrl::kFrameEmptiedMessage), 1);
}

TEST_F(TextFrameTest, TheEntryBoxTakesNoMoreThanAnItemKeepsSoNothingTypedIsCutWhenStored) {
  std::string stored(255, 'x');
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<char>('a' + i % 26);
  TextFramesPage page({TextItem{{20, 20, 380, 280}, stored}});
  ASSERT_TRUE(ui.click(page.frameWindow(0)));
  HWND dialog = ui.waitFor(Query::ofText(kEntryCaption));
  ASSERT_NE(dialog, nullptr);
  HWND box = ui.child(dialog, CAIOEnterText::kTextBox);
  ASSERT_EQ(ui.text(box), stored);
  // Typed on at the end of the text: four more fill the box, the rest is
  // refused as it is typed.
  ASSERT_TRUE(ui.pressKey(box, VK_END, {VK_CONTROL}));
  for (char key : std::string("123456789")) ASSERT_TRUE(ui.pressKey(box, static_cast<UINT>(key)));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  std::string shown, kept;
  int keptSize = 0;
  page.onPage([&] {
    shown = page.frame(0).text();
    TemplateItem* item = page.frame(0).GetTemplateItem();
    kept = item->lpTextStr;
    keptSize = item->iszTextSize;
  });
  EXPECT_EQ(shown, stored + "1234");
  EXPECT_EQ(kept, shown);
  EXPECT_EQ(keptSize, 259);
}

TEST_F(TextFrameTest, TheDialogOpensWithTheFramesTextAndFontAndHandsBackWhatTheUserChose) {
  TextFramesPage page({TextItem{{20, 20, 380, 280}, "Old", 12, "Courier New"}});
  ASSERT_TRUE(ui.click(page.frameWindow(0)));
  HWND dialog = ui.waitFor(Query::ofText(kEntryCaption));
  ASSERT_NE(dialog, nullptr);
  HWND box = ui.child(dialog, CAIOEnterText::kTextBox);
  EXPECT_EQ(ui.text(box), "Old");
  HWND bar = ui.child(dialog, AFX_IDW_TOOLBAR);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ui.text(ui.child(bar, CFormatBar::kFontNameBox)), "Courier New");
  EXPECT_EQ(ui.text(ui.child(bar, CFormatBar::kFontSizeBox)), "12");
  RECT bold{};
  SendMessageA(bar, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&bold));
  ASSERT_TRUE(ui.clickAt(bar, POINT{(bold.left + bold.right) / 2, (bold.top + bold.bottom) / 2}));
  ASSERT_TRUE(ui.type(box, "New"));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  LOGFONT font{};
  std::string text;
  page.onPage([&] {
    font = page.frame(0).font();
    text = page.frame(0).text();
  });
  EXPECT_EQ(text, "New");
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_STREQ(font.lfFaceName, "Courier New");
}

}  // namespace
}  // namespace text_frame_test
