// The paper-size list on a list view of its own: which sizes each table
// offers under the edition's options, and what clicks and keys make of the
// settings' paper size.
#include "ui/prefs/pages/CPaperSizeList.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Table = CPaperSizeList::Table;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;

// The category is the top bit, so as a LONG it is negative. Code has to test it with & or against
// zero, not with a greater-than comparison.
constexpr LONG kEnvelope = static_cast<LONG>(0x80000000u);

// The list with an answer in place of the custom size dialog.
class ListUnderTest : public CPaperSizeList {
 public:
  // Cancel is the default, so a test that expects the custom size to be accepted has to set IDOK.
  INT_PTR answer = IDCANCEL;
  // Counts the openings since the fixture was made. Tests that run several cases reset it or
  // expect it to stay 0.
  int dialogs = 0;

 protected:
  INT_PTR RunCustomSizeDialog() override {
    ++dialogs;
    return answer;
  }
};

// Gives each test a real list view in a hidden popup window, with a settings manager and image
// lists of its own. The list code can then be checked through what the control itself reports.
class PaperSizeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsLibrary::Instance().Init();
    // Item texts are loaded as string resources, so the resource handle has to point at the
    // library before any filling.
    AfxSetResourceHandle(PrefsLibrary::Instance().ResourceLibrary());
    ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 320, 220), nullptr, 0, nullptr));
    // Shared image lists stay with the fixture: without that style the control would destroy them
    // along with itself, although the CImageList members still own them.
    ASSERT_TRUE(view.Create(WS_VISIBLE | LVS_SMALLICON | LVS_SINGLESEL | LVS_SHAREIMAGELISTS, CRect(0, 0, 300, 200),
                            &host, 5027));
    // No main dialog is given, so the repainting after a custom size is skipped.
    sizes.Init(&manager, &view, nullptr);
  }
  void TearDown() override {
    // Destroying the host takes the child list view with it, while the image lists it refers to
    // still exist.
    host.DestroyWindow();
    PrefsLibrary::Instance().Terminate();
  }
  // Reads the paper codes back from the item data in display order, so a comparison checks both
  // content and order.
  std::vector<LONG> codes() const {
    std::vector<LONG> listed;
    for (int i = 0; i < view.GetItemCount(); ++i) listed.push_back(static_cast<LONG>(view.GetItemData(i)));
    return listed;
  }
  void fill(Table table) {
    switch (table) {
      case Table::kPlain:
        sizes.FillPaperSizes(&landscape, &portrait);
        break;
      case Table::kBanner:
        sizes.FillBannerSizes(&landscape, &portrait);
        break;
      case Table::kBorderless:
        sizes.FillBorderlessSizes(&landscape, &portrait);
        break;
      case Table::kShort:
        sizes.FillShortList(&landscape, &portrait);
        break;
      case Table::kEnvelope:
        // The envelope table fills one image list; the portrait list keeps what it had.
        sizes.FillEnvelopes(&landscape);
        break;
    }
  }

  // The size list stores plain pointers to the manager and the view, so both are declared before
  // it and outlive it.
  PPDevModeManager manager;
  CWnd host;
  CListCtrl view;
  CImageList landscape;
  CImageList portrait;
  ListUnderTest sizes;
};

TEST_F(PaperSizeListTest, EachTableListsTheSizesItsOptionsOfferInItsOrder) {
  struct Case {
    const char* name;
    Table table;
    std::vector<Option> options;
    LONG media;
    std::vector<LONG> listed;
    const char* firstText;
  };
  // The order comes from the tables, not from the options: A4 is named before Letter, yet 1 is
  // expected before 9. The short list drops Legal although its option is 1, because that table has
  // no such size. Media 262 is the card stock that brings in the sizes whose option is 2.
  const Case cases[] = {
      {"no plain size", Table::kPlain, {}, 1, {}, ""},
      {"letter, A4 and custom",
       Table::kPlain,
       {number("IDO_PS_A4", 1), number("IDO_PS_LETTER", 1), number("IDO_PS_CUSTOMSIZE", 1)},
       1,
       {1, 9, 256},
       "Letter"},
      {"card sizes at 2 without card stock",
       Table::kPlain,
       {number("IDO_PS_INDEXCARD", 2), number("IDO_PS_A6CARD", 2), number("IDO_PS_HAGAKI", 2), number("IDO_PS_A4", 1)},
       1,
       {9},
       "A4"},
      {"card sizes at 2 on card stock",
       Table::kPlain,
       {number("IDO_PS_INDEXCARD", 2), number("IDO_PS_A6CARD", 2), number("IDO_PS_HAGAKI", 2), number("IDO_PS_A4", 1)},
       262,
       {257, 9, 266, 300},
       "Index Card"},
      {"photo size without photo media", Table::kPlain, {number("IDO_PS_EKPH11", 1)}, 2, {}, ""},
      {"photo size on glossy paper", Table::kPlain, {number("IDO_PS_EKPH11", 1)}, 3, {293}, "Photo 10x15 cm"},
      {"banner", Table::kBanner, {number("IDO_BS_LETTER", 1), number("IDO_BS_A4", 1)}, 1, {274, 275}, "Banner Letter"},
      {"borderless",
       Table::kBorderless,
       {number("IDO_E2ES_HAGAKI", 1), number("IDO_E2ES_A4", 1), number("IDO_E2ES_LEGAL", 1)},
       1,
       {308, 297, 271},
       "Borderless Legal"},
      {"short list", Table::kShort, {number("IDO_PS_A4", 1), number("IDO_PS_LEGAL", 1)}, 1, {9}, "A4"},
      {"one Japanese envelope alone", Table::kEnvelope, {number("IDO_ES_KAKUGATA3", 1)}, 1, {287}, "Kakugata 3"},
      {"envelopes",
       Table::kEnvelope,
       {number("IDO_ES_CUSTOMSIZE", 1), number("IDO_ES_DL", 1), number("IDO_ES_NUM10", 1)},
       1,
       {20, 27, 256},
       "Envelope #10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionLibrary options("pnqtjswr.dll", c.options);
    // Has to be set before the filling, which passes the media type on to the choice of sizes.
    manager.Paper().SetMediaType(c.media);
    fill(c.table);
    EXPECT_EQ(codes(), c.listed);
    // For an empty list the text of item 0 is empty, which is what the cases without sizes expect.
    EXPECT_EQ(std::string(view.GetItemText(0, 0)), c.firstText);
    // Each item shows the picture of its own position.
    for (int i = 0; i < view.GetItemCount(); ++i) {
      LVITEMA item{};
      item.mask = LVIF_IMAGE;
      item.iItem = i;
      view.SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      EXPECT_EQ(item.iImage, i);
    }
    // A size without a picture still counts, since the filling adds an empty one for it. The
    // portrait list is not checked, because envelopes leave it unfilled.
    EXPECT_EQ(landscape.GetImageCount(), static_cast<int>(c.listed.size()));
  }
}

// The pixels of each picture of an image list, drawn over white.
std::vector<std::vector<COLORREF>> picturesOf(CImageList& images) {
  std::vector<std::vector<COLORREF>> pictures;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
  // The old object is kept because a bitmap still selected into a device context cannot be
  // deleted; it is put back before the canvas goes.
  HGDIOBJ old = SelectObject(dc, canvas);
  const RECT all{0, 0, 16, 16};
  for (int i = 0; i < images.GetImageCount(); ++i) {
    // Painted white for each picture, so transparent pixels read as white and nothing of the
    // previous picture shows through.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(images.GetSafeHandle(), i, dc, 0, 0, ILD_NORMAL);
    std::vector<COLORREF>& pixels = pictures.emplace_back();
    // Stored row by row, so pixel (x, y) is at index y * 16 + x and each picture has 256 entries.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pictures;
}

TEST_F(PaperSizeListTest, AListFilledAgainShowsThePicturesOfItsFirstFilling) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_PS_LETTER", 1), number("IDO_PS_A4", 1), number("IDO_PS_A5", 1)});
  fill(Table::kPlain);
  const auto first = picturesOf(landscape);
  const auto firstPortrait = picturesOf(portrait);
  ASSERT_EQ(first.size(), 3u);
  // The companion's pictures, drawn (not the empty stand-in), one for each
  // orientation.
  const std::vector<COLORREF> blank(256, RGB(255, 255, 255));
  // A picture that drew nothing would be white throughout and equal to the blank one.
  for (const auto& picture : first) EXPECT_NE(picture, blank);
  // Shows that the two orientations come from different pictures, so mixing up the two lists would
  // be noticed.
  EXPECT_NE(first[0], firstPortrait[0]);
  // The banner filling rebuilds both image lists in between. If a filling destroyed the library's
  // kept bitmaps, the plain pictures could not come out the same the second time.
  fill(Table::kBanner);
  fill(Table::kPlain);
  EXPECT_EQ(picturesOf(landscape), first);
  EXPECT_EQ(picturesOf(portrait), firstPortrait);
  // The companion loaded anew gives the same pictures.
  PrefsLibrary::Instance().Terminate();
  PrefsLibrary::Instance().Init();
  fill(Table::kPlain);
  EXPECT_EQ(picturesOf(landscape), first);
  EXPECT_EQ(picturesOf(portrait), firstPortrait);
}

TEST_F(PaperSizeListTest, KeysWalkTheListStopAtItsEndsAndPageDownPassesOverACustomEntryLast) {
  struct Case {
    const char* name;
    Table table;
    std::vector<Option> options;
    LONG start;  // the selected size before the key
    UINT key;
    LONG after;
  };
  // Listed as 1, 5, 9 and 256, so the custom entry stands last, which the page down case relies
  // on.
  const std::vector<Option> plain = {number("IDO_PS_LETTER", 1), number("IDO_PS_LEGAL", 1), number("IDO_PS_A4", 1),
                                     number("IDO_PS_CUSTOMSIZE", 1)};
  // From 1, down gives 5, and page down stops at 9 before the custom entry. Page up has no branch
  // of its own in OnKey and reaches the first item by the default one. On an empty list the size
  // stays 9, because OnKey returns before it reads any item.
  const Case cases[] = {
      {"down", Table::kPlain, plain, 1, VK_DOWN, 5},
      {"up at the first", Table::kPlain, plain, 1, VK_UP, 1},
      {"up", Table::kPlain, plain, 9, VK_UP, 5},
      {"page down before the custom entry", Table::kPlain, plain, 1, VK_NEXT, 9},
      {"page up", Table::kPlain, plain, 9, VK_PRIOR, 1},
      // The edition offers a custom plain size, but this list does not end with one.
      {"page down to the last envelope",
       Table::kEnvelope,
       {number("IDO_PS_CUSTOMSIZE", 1), number("IDO_ES_DL", 1), number("IDO_ES_NUM10", 1)},
       20,
       VK_NEXT,
       27},
      {"down at the last", Table::kEnvelope, {number("IDO_ES_DL", 1), number("IDO_ES_NUM10", 1)}, 27, VK_DOWN, 27},
      {"a key on an empty list", Table::kPlain, {}, 9, VK_DOWN, 9},
      {"page down on an empty list", Table::kPlain, {}, 9, VK_NEXT, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionLibrary options("pnqtjswr.dll", c.options);
    manager.Paper().SetPaperSize(c.start);
    fill(c.table);
    // Sets the selection mark from the start size; without it the key would count from no item or
    // from an earlier position.
    sizes.SelectCurrent();
    sizes.OnKey(c.key);
    EXPECT_EQ(manager.Paper().GetPaperSize(), c.after);
    // The counter runs on through the cases, so a dialog opened in an earlier one would show here
    // as well.
    EXPECT_EQ(sizes.dialogs, 0);
  }
}

TEST_F(PaperSizeListTest, AChosenSizeIsRememberedForItsCategory) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_PS_LETTER", 1), number("IDO_PS_A4", 1), number("IDO_ES_DL", 1),
                                         number("IDO_ES_NUM10", 1)});
  PPSettingGroup& paper = manager.Paper();
  paper.SetPaperSize(1);
  fill(Table::kPlain);
  sizes.SelectCurrent();
  // Only Letter and A4 are offered as plain sizes, so one step down from 1 reaches 9.
  sizes.OnKey(VK_DOWN);
  EXPECT_EQ(paper.GetSavedPaperSize(), 9);
  EXPECT_EQ(paper.GetColor(), 9);

  // The category decides which field remembers the choice, so it is set before the click.
  paper.SetPaperCategory(kEnvelope);
  paper.SetPaperSize(20);
  fill(Table::kEnvelope);
  sizes.SelectCurrent();
  // A click on the second envelope.
  CRect place;
  ASSERT_TRUE(view.GetItemRect(1, &place, LVIR_BOUNDS));
  CPoint point = place.CenterPoint();
  // Item rectangles are in client coordinates, while OnClick expects a screen point and converts
  // it back.
  view.ClientToScreen(&point);
  sizes.OnClick(point);
  EXPECT_EQ(paper.GetPaperSize(), 27);
  EXPECT_EQ(paper.GetDuplex(), 27);
  // The envelope choice went to the envelope's own field; the plain size remembered earlier is
  // untouched.
  EXPECT_EQ(paper.GetSavedPaperSize(), 9);
  // A click beside every item changes nothing.
  sizes.OnClick(CPoint(place.right + 200, place.bottom + 150));
  EXPECT_EQ(paper.GetPaperSize(), 27);
}

TEST_F(PaperSizeListTest, TheCustomEntryOpensTheDialogAndACancelBringsBackTheCategorysSize) {
  struct Case {
    const char* name;
    LONG category;
    LONG media;
    INT_PTR answer;
    LONG after;
  };
  // The remembered sizes differ from one another and from the size before the key, so each result
  // tells which field was read: 5 the saved size, 1 the photo-media size, 27 the envelope size. A
  // confirmed dialog keeps 256.
  const Case cases[] = {
      {"plain, cancelled", 0, 1, IDCANCEL, 5},
      {"photo media, cancelled", 0, 3, IDCANCEL, 1},
      {"envelope, cancelled", kEnvelope, 1, IDCANCEL, 27},
      {"plain, confirmed", 0, 1, IDOK, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_PS_LETTER", 1), number("IDO_PS_LEGAL", 1), number("IDO_PS_A4", 1),
                           number("IDO_PS_CUSTOMSIZE", 1), number("IDO_ES_DL", 1), number("IDO_ES_CUSTOMSIZE", 1)});
    PPSettingGroup& paper = manager.Paper();
    paper.SetPaperCategory(c.category);
    paper.SetMediaType(c.media);
    paper.SetSavedPaperSize(5);
    paper.SetColor(1);
    paper.SetDuplex(27);
    // The entry before the custom one.
    paper.SetPaperSize(c.category ? 27 : 9);
    fill(c.category ? Table::kEnvelope : Table::kPlain);
    sizes.SelectCurrent();
    sizes.answer = c.answer;
    // The list object is shared by the cases, so the count starts again for each.
    sizes.dialogs = 0;
    // One step down from 9 in the plain list, or from 27 in the envelope list, lands on the custom
    // entry and opens the dialog.
    sizes.OnKey(VK_DOWN);
    EXPECT_EQ(sizes.dialogs, 1);
    EXPECT_EQ(paper.GetPaperSize(), c.after);
    // Checks the control as well as the settings: after a cancel the highlight must have left the
    // custom entry for the restored size.
    const int selected = view.GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(static_cast<LONG>(view.GetItemData(selected)), c.after);
  }
}

}  // namespace
