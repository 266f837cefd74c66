// Fonts and text: metrics and extents against the published metrics of the
// faces (within tolerances, never exact glyph pixels), and where TextOutA
// and DrawTextA put their text.
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using platform::gdi::testing::TestCanvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A negative height asks for the em in pixels and a positive one for the whole cell; escapement is
// in tenths of a degree. The caller owns the font: FontFixture::use takes it over, and tests that
// call this directly delete it themselves.
HFONT makeFont(const char* face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfEscapement = escapement;
  // The copy stops one short of the array, so a name that is too long is cut and the zero from f{}
  // still ends it.
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&f);
}

// The count is in bytes, so a character of a double-byte page counts as two. An empty text is a
// valid call with count 0.
SIZE extent(HDC dc, const std::string& text) {
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size));
  return size;
}

// The box around pixels darker than mid grey.
RECT inkBox(const TestCanvas& canvas) {
  // The box starts inside out, so the first dark pixel sets all four edges. A canvas without ink
  // returns right and bottom as -1, which is how a caller can tell that nothing was drawn.
  RECT box{canvas.width(), canvas.height(), -1, -1};
  // Only the green channel is compared, so a strong red or blue fill counts as ink as well as
  // black text. Tests that draw several times fill the canvas with white before they measure
  // again.
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (GetGValue(canvas.at(x, y)) < 128) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        // Right and bottom are one past the last dark pixel, as in any RECT: a single dark pixel
        // at (3, 4) gives {3, 4, 4, 5}, one wide and one high.
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// Owns the one font selected at a time. GDI wants a font out of every device context before it is
// deleted, so both use() and TearDown select another font first and delete afterwards.
class FontFixture : public ::testing::Test {
 protected:
  TestCanvas canvas{200, 100};
  HGDIOBJ previous = nullptr;
  HFONT font = nullptr;
  // Takes ownership of f. The new font is selected before the old one is deleted, so a test may
  // call this as often as it likes without keeping handles.
  void use(HFONT f) {
    HGDIOBJ old = SelectObject(canvas.dc(), f);
    // Only the first call sees the font the canvas came with; later calls get back a font of the
    // test's own, which must not be put back at the end.
    if (!previous) previous = old;
    if (font) DeleteObject(font);
    font = f;
  }
  void TearDown() override {
    if (previous) SelectObject(canvas.dc(), previous);
    if (font) {
      // The result is checked too, so a font whose handle has gone bad during the test shows up
      // here.
      EXPECT_TRUE(DeleteObject(font));
    }
  }
};

// Advance widths of "Hello" at an em of 100 pixels, from the faces'
// published metrics (units of the em): the mapped families share them. (The
// dialog faces have stand-ins of their own measure: fontfit_test.cpp.)
TEST_F(FontFixture, WindowsFacesKeepTheirPublishedWidths) {
  struct Case {
    const char* face;
    int width;
  };
  // Each term is one letter's advance rounded to whole pixels. For Arial, H, e, l, l and o give 72
  // + 56 + 22 + 22 + 56 = 228; Times New Roman comes to 222, and the fixed pitch of Courier New to
  // 300.
  const Case cases[] = {
      {"Arial", 72 + 56 + 22 + 22 + 56},
      {"Times New Roman", 72 + 44 + 28 + 28 + 50},
      {"Courier New", 5 * 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    use(makeFont(c.face, -100));
    const SIZE size = extent(canvas.dc(), "Hello");
    // Five rounded advances can drift a little from the true sum, which the 3 pixels allow for.
    EXPECT_NEAR(size.cx, c.width, 3);
    char face[LF_FACESIZE];
    GetTextFaceA(canvas.dc(), sizeof(face), face);
    // The name reported is the one asked for, whichever font file stands behind it.
    EXPECT_STREQ(face, c.face);
  }
}

TEST_F(FontFixture, MetricsHoldTogether) {
  // The faces' cells and ascents per em: the dialog faces keep the
  // originals' (13 pixels at 8 points), not their stand-ins'.
  struct Face {
    const char* name;
    double cell;
    double ascent;
  };
  const Face faces[] = {
      {"Arial", 1.15, 0.905}, {"Tahoma", 1.207, 1.0}, {"Verdana", 1.215, 1.005}, {"MS Sans Serif", 1.2, 1.0}};
  for (const Face& face : faces) {
    for (LONG height : {-8, -11, -13, -16, -24, -48}) {
      // The trace carries face and height, since a failure inside two nested loops would not
      // otherwise say which pair it belongs to.
      SCOPED_TRACE(std::string(face.name) + " " + std::to_string(height));
      use(makeFont(face.name, height));
      TEXTMETRICA tm{};
      ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
      EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
      EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight + height);  // the em is -height
      // Arial at -48 should have a cell near 55.2 and an ascent near 43.4, at -8 near 9.2 and 7.2.
      // The tolerance covers rounding to whole pixels, which weighs most at the small sizes.
      EXPECT_NEAR(tm.tmHeight, -height * face.cell, 1.5);
      EXPECT_NEAR(tm.tmAscent, -height * face.ascent, 1.5);
      EXPECT_GT(tm.tmAveCharWidth, 0);
      EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
      // The extent's height is that of the cell, not of the ink: a low letter such as x reports
      // the full tmHeight.
      EXPECT_EQ(extent(canvas.dc(), "x").cy, tm.tmHeight);
    }
  }
  // A positive height asks for the cell.
  use(makeFont("Arial", 20));
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  EXPECT_NEAR(tm.tmHeight, 20, 1);
}

TEST_F(FontFixture, AStringIsAsWideAsItsCharacters) {
  use(makeFont("Arial", -13));
  const std::string text = "Printer settings (Duplex) - 42%";
  int sum = 0;
  for (char ch : text) {
    INT w = 0;
    // The cast to BYTE matters where char is signed: a character above 127 would otherwise turn
    // into a huge code when widened to UINT.
    ASSERT_TRUE(GetCharWidth32A(canvas.dc(), static_cast<BYTE>(ch), static_cast<BYTE>(ch), &w));
    sum += w;
  }
  // An exact match, so widths must add up without kerning and without rounding the total
  // separately.
  EXPECT_EQ(extent(canvas.dc(), text).cx, sum);
  EXPECT_EQ(extent(canvas.dc(), "").cx, 0);
  SetTextCharacterExtra(canvas.dc(), 2);
  // The extra space follows every character, the last one included: 31 characters at 2 pixels make
  // the text 62 wider.
  EXPECT_EQ(extent(canvas.dc(), text).cx, sum + 2 * static_cast<int>(text.size()));
}

TEST_F(FontFixture, ExtentsGrowWithHeightAndWeight) {
  use(makeFont("Arial", -10));
  const LONG small = extent(canvas.dc(), "Scanner ready").cx;
  use(makeFont("Arial", -20));
  const LONG large = extent(canvas.dc(), "Scanner ready").cx;
  // Advances are rounded at each size, so doubling the em doubles the width only roughly over
  // these 13 characters.
  EXPECT_NEAR(large, 2 * small, 6);
  use(makeFont("Arial", -20, FW_BOLD));
  EXPECT_GT(extent(canvas.dc(), "Scanner ready").cx, large);
}

TEST_F(FontFixture, TheDefaultGuiFontIsEightPointSansSerif) {
  // Selected directly and not through use(), because use() would hand the stock font to
  // DeleteObject. With previous and font still null, TearDown does nothing here.
  SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  EXPECT_NEAR(tm.tmHeight, 13, 1);
  LOGFONTA lf{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to an em of 11.
  EXPECT_EQ(lf.lfHeight, -11);
}

TEST_F(FontFixture, TextOutDrawsInItsCellAtTheAlignment) {
  use(makeFont("Arial", -20));
  // Measured once and used for all three placements below: M is wide, so its ink nearly fills the
  // cell and the bounds can be tight.
  const SIZE size = extent(canvas.dc(), "MMMM");
  SetBkMode(canvas.dc(), TRANSPARENT);
  ASSERT_TRUE(TextOutA(canvas.dc(), 10, 10, "MMMM", 4));
  RECT ink = inkBox(canvas);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + size.cx + 1);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + size.cy);
  // Without this lower bound, a single stray dark pixel inside the cell would satisfy the four
  // checks above.
  EXPECT_GT(ink.right - ink.left, size.cx * 3 / 4);
  // Right and bottom alignment put the cell before the point.
  canvas.fill(kWhite);
  SetTextAlign(canvas.dc(), TA_RIGHT | TA_BOTTOM);
  TextOutA(canvas.dc(), 150, 80, "MMMM", 4);
  ink = inkBox(canvas);
  // The point (150, 80) is now the cell's right and bottom edge, so the ink must lie to its left
  // and above it. One pixel of overhang is allowed at the sides.
  EXPECT_LE(ink.right, 151);
  EXPECT_GE(ink.left, 150 - size.cx - 1);
  EXPECT_LE(ink.bottom, 80);
  // An opaque background fills the cell.
  canvas.fill(kWhite);
  SetTextAlign(canvas.dc(), TA_LEFT | TA_TOP);
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  TextOutA(canvas.dc(), 0, 0, "MMMM", 4);
  // The cell's last pixel is at size minus one in both directions. The two checks after it look
  // just outside the right and bottom edges, so a fill that is too large fails as well.
  EXPECT_EQ(canvas.at(size.cx - 1, size.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.at(size.cx + 1, 2), kWhite);
  EXPECT_EQ(canvas.at(2, size.cy + 1), kWhite);
  // A negative count is an error for TextOutA; it does not mean a zero-terminated text as it does
  // for DrawTextA.
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, "x", -1));
}

TEST_F(FontFixture, ExtTextOutClipsAndPlacesEachCharacter) {
  use(makeFont("Courier New", -20));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const RECT clip{0, 0, 30, 50};
  // Eight characters of about 12 pixels each would run to about 96, far past the clip's edge at
  // 30, so only clipping can keep the ink inside.
  ExtTextOutA(canvas.dc(), 0, 0, ETO_CLIPPED, &clip, "WWWWWWWW", 8, nullptr);
  RECT ink = inkBox(canvas);
  EXPECT_LE(ink.right, 30);
  canvas.fill(kWhite);
  const INT spacing[3] = {40, 40, 40};
  // The spacing array replaces the font's own advances: the three cells start at 0, 40 and 80, so
  // the ink spans 80 pixels plus about the width of one bar.
  ExtTextOutA(canvas.dc(), 0, 0, 0, nullptr, "III", 3, spacing);
  ink = inkBox(canvas);
  EXPECT_GT(ink.right - ink.left, 80);  // the three bars spread over 80+ pixels
  // ETO_OPAQUE fills the rectangle with the background colour.
  canvas.fill(kWhite);
  SetBkColor(canvas.dc(), RGB(255, 0, 0));
  const RECT box{100, 50, 150, 90};
  // With no characters the call is a plain rectangle fill. It works although the background mode
  // is still TRANSPARENT, since ETO_OPAQUE does not depend on that mode.
  ExtTextOutA(canvas.dc(), 100, 50, ETO_OPAQUE, &box, "", 0, nullptr);
  // Right and bottom are exclusive: the fill from 100 to 150 ends with column 149.
  EXPECT_EQ(canvas.at(149, 89), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(150, 89), kWhite);
}

TEST_F(FontFixture, DrawTextMeasuresWithCalcRect) {
  use(makeFont("Arial", -13));
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  struct Case {
    const char* text;
    UINT format;
    LONG width;  // rectangle width given
    int lines;
    const char* widest;  // the line that sets the width (-1: keep)
  };
  // The third case gives a width of 1, which no word fits, so each of the four words gets a line
  // of its own and the rectangle widens to "three". In the others the rectangle shrinks from 500
  // to the widest line, where marks count only under DT_NOPREFIX.
  const Case cases[] = {
      {"Scan to file", DT_SINGLELINE, 500, 1, "Scan to file"},
      {"First\nSecond line\r\nThird", 0, 500, 3, "Second line"},
      {"one two three four", DT_WORDBREAK, 1, 4, "three"},
      {"&File", DT_SINGLELINE, 500, 1, "File"},
      {"&File", DT_SINGLELINE | DT_NOPREFIX, 500, 1, "&File"},
      {"Save && close", DT_SINGLELINE, 500, 1, "Save & close"},
      {"", DT_SINGLELINE, 500, 1, ""},
      // A break at the end starts no line; an empty line between two does.
      {"First\r\n", 0, 500, 1, "First"},
      {"Wide\r\n\r\nx", 0, 500, 3, "Wide"},
      {"\r\n", 0, 500, 1, ""},
      {"", 0, 500, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The rectangle starts with no height and away from the origin, so the checks show that top
    // and left count in the result and that the bottom is written by the call.
    RECT r{10, 20, 10 + c.width, 20};
    const int height = DrawTextA(canvas.dc(), c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.lines * tm.tmHeight);
    EXPECT_EQ(r.bottom, 20 + c.lines * tm.tmHeight);
    EXPECT_EQ(r.right - r.left, extent(canvas.dc(), c.widest).cx);
  }
  // Word breaking keeps words whole within the width when they fit.
  const LONG oneTwo = extent(canvas.dc(), "one two").cx;
  // The box is exactly as wide as "one two", so a text that just fits must stay on its line. Only
  // "three" moves down, which makes two lines.
  RECT r{0, 0, oneTwo, 0};
  EXPECT_EQ(DrawTextA(canvas.dc(), "one two three", -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
}

TEST_F(FontFixture, TheDoubleBytePageDrawsEachCharacterWholeInTheSongFace) {
  // In code page 936 a lead byte and a trail byte together make one character, so the strings
  // below hold two bytes for each Chinese character.
  platform::setRootSetting("codepage", "936");
  // "宋体" (the face's own name in the page) and "确定 OK".
  use(makeFont("\xCB\xCE\xCC\xE5", -12));
  char face[LF_FACESIZE] = {};
  GetTextFaceA(canvas.dc(), sizeof face, face);
  EXPECT_STREQ(face, "\xCB\xCE\xCC\xE5");
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmAscent, 10);  // the original's cell
  EXPECT_EQ(tm.tmDescent, 2);
  const std::string ok = "\xC8\xB7\xB6\xA8";
  const LONG one = extent(canvas.dc(), "\xC8\xB7").cx;
  // A character of the page is one glyph, not two of the Western page.
  EXPECT_GE(one, 9);
  // Widths add up over whole characters here too, with no extra at the join of the two.
  EXPECT_EQ(extent(canvas.dc(), ok).cx, one + extent(canvas.dc(), "\xB6\xA8").cx);
  // Characters of the page break anywhere; a blank breaks too.
  RECT r{0, 0, one + 1, 0};
  // The box holds one Chinese character and a single spare pixel. The two characters therefore
  // take a line each and "OK" takes the third.
  EXPECT_EQ(DrawTextA(canvas.dc(), (ok + " OK").c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
  // An ellipsis never cuts a character in two.
  RECT cut{0, 0, one + extent(canvas.dc(), "...").cx + 2, 0};
  // There is room for one character, the dots and 2 spare pixels, while the text has four
  // characters. Half of the second character must not be used to fill the gap.
  DrawTextA(canvas.dc(), (ok + ok).c_str(), -1, &cut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(cut.right - cut.left, extent(canvas.dc(), "\xC8\xB7...").cx);
  // Drawn, the text leaves ink; placed a character at a time it is as wide.
  TextOutA(canvas.dc(), 10, 10, ok.data(), static_cast<int>(ok.size()));
  const RECT ink = inkBox(canvas);
  // Ink wider than one character shows that both were drawn, not only the first.
  EXPECT_GT(ink.right - ink.left, one);
}

TEST_F(FontFixture, DrawTextPlacesItsLines) {
  use(makeFont("Arial", -16));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const SIZE size = extent(canvas.dc(), "XX");
  struct Case {
    UINT format;
    LONG expectedLeft;
    LONG expectedTop;
  };
  RECT box{20, 10, 180, 90};
  // Worked through for a text 22 wide and 18 high in the 160 by 80 box: centred, it starts at 20 +
  // 69 = 89 and 10 + 31 = 41.
  const Case cases[] = {
      {DT_SINGLELINE, 20, 10},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 180 - size.cx, 90 - size.cy},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 20 + (160 - size.cx) / 2, 10 + (80 - size.cy) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    canvas.fill(kWhite);
    // DrawTextA takes a rectangle it may write to, so each case gets its own copy.
    RECT r = box;
    DrawTextA(canvas.dc(), "XX", 2, &r, c.format);
    const RECT ink = inkBox(canvas);
    // The ink's left edge sits near the cell's because X has little blank beside it. Vertically
    // the cell has blank above the letters, so the ink is only held between the cell's top and
    // bottom.
    EXPECT_NEAR(ink.left, c.expectedLeft, 3);
    EXPECT_GE(ink.top, c.expectedTop);
    EXPECT_LE(ink.bottom, c.expectedTop + size.cy);
  }
  // Text that does not fit is clipped to the rectangle, or shortened with
  // an ellipsis.
  canvas.fill(kWhite);
  RECT narrow{0, 0, 40, 30};
  DrawTextA(canvas.dc(), "A rather long caption", -1, &narrow, DT_SINGLELINE);
  EXPECT_LE(inkBox(canvas).right, 40);
  canvas.fill(kWhite);
  // DT_NOCLIP is set so that the ellipsis alone must keep the text inside 40 pixels; with clipping
  // on, this check would pass without any shortening.
  DrawTextA(canvas.dc(), "A rather long caption", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(inkBox(canvas).right, 40);
  canvas.fill(kWhite);
  DrawTextA(canvas.dc(), "A rather long caption", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
  // The counterpart to the two checks above: with neither clipping nor ellipsis the caption does
  // run past 40, so the limits are tested by a text that needs them.
  EXPECT_GT(inkBox(canvas).right, 40);
}

TEST_F(FontFixture, AMnemonicIsUnderlined) {
  use(makeFont("Arial", -16));
  SetBkMode(canvas.dc(), TRANSPARENT);
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  // Returns how many pixels are not white in the single row just below the baseline. The letters o
  // have no descenders, so what an underline adds to that row stands out.
  auto underlineInk = [&](const char* text, UINT format) {
    canvas.fill(kWhite);
    RECT r{0, 0, 200, 50};
    DrawTextA(canvas.dc(), text, -1, &r, format | DT_SINGLELINE);
    return 200 - canvas.count(RECT{0, tm.tmAscent + 1, 200, tm.tmAscent + 2}, kWhite);
  };
  const int plain = underlineInk("ooo", 0);
  const int marked = underlineInk("&ooo", 0);
  // The underline spans one letter, so it must add more than 3 pixels to what the letters alone
  // leave in the row.
  EXPECT_GT(marked, plain + 3);
  // DT_HIDEPREFIX still removes the '&' but draws no line, so the row must match the unmarked text
  // exactly.
  EXPECT_EQ(underlineInk("&ooo", DT_HIDEPREFIX), plain);
}

TEST_F(FontFixture, EscapementTurnsTheText) {
  use(makeFont("Arial", -20, FW_NORMAL, 900));
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOutA(canvas.dc(), 50, 90, "Vertical", 8);
  const RECT ink = inkBox(canvas);
  // 900 tenths of a degree turn the text a quarter turn anticlockwise, so the length of the word
  // becomes the height of the ink.
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 91);  // it rises from the reference point
}

// --------------------------------------------- DrawTextA's breaks and cuts

// A line as DrawTextA shows it: its text without '&' marks, and the
// character it underlines.
struct PlainLine {
  std::string text;
  // An index into text, counted after the marks are gone; -1 when no character is underlined.
  int mnemonic = -1;
};

// "x& y &&z trailing&" becomes "x y &z trailing" with mnemonic 1: the first mark claims the blank
// after it, the doubled mark shows as one '&', and the last mark has nothing to claim and
// disappears. With DT_NOPREFIX the text stays as it is.
PlainLine withoutMarks(const std::string& raw, UINT format) {
  PlainLine line;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if ((format & DT_NOPREFIX) || raw[i] != '&') {
      line.text += raw[i];
    } else if (i + 1 < raw.size()) {
      ++i;
      // Only the first mark counts; later ones are removed without moving the underline.
      // DT_HIDEPREFIX leaves the mnemonic at -1, so later steps need no case for it.
      if (raw[i] != '&' && line.mnemonic < 0 && !(format & DT_HIDEPREFIX))
        line.mnemonic = static_cast<int>(line.text.size());
      line.text += raw[i];
    }
  }
  return line;
}

// The lines DrawTextA must show, by its rule measured the plain way, every
// part it tries with GetTextExtentPoint32A: the most words from a line's
// start that fit (at least one), and a line still too wide cut to the most
// characters that leave room for "...".
std::vector<PlainLine> plainLines(HDC dc, const std::string& text, UINT format, int boxWidth) {
  // Widths depend on the font and character spacing set in dc, so the caller must set both before
  // it asks for lines.
  auto width = [&](const std::string& part) { return extent(dc, part).cx; };
  const bool single = format & DT_SINGLELINE;
  // Starting with one empty line makes an empty text yield one line and not none, which is also
  // the height DrawTextA reports for it.
  std::vector<std::string> raw(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // In single-line mode a break is dropped without leaving a blank: "First line\nSecond" reads
      // "First lineSecond".
      if (single) continue;
      // A '\r' with its '\n' is one break, so the pair is skipped together; either one alone
      // breaks the line too.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      raw.emplace_back();
    } else {
      raw.back() += text[i];
    }
  }
  std::vector<PlainLine> lines;
  for (const std::string& line : raw) {
    if (single || !(format & DT_WORDBREAK)) {
      lines.push_back(withoutMarks(line, format));
      continue;
    }
    std::size_t start = 0;
    for (;;) {
      std::size_t fit = std::string::npos;
      // Tries ever longer runs of words from start. If "a b" fits and "a b c" does not, fit goes
      // from 1 to 3 and the run ending at 5 stops the search; the line is "a b", and the next
      // starts at 4, past the blank.
      for (std::size_t end = start;;) {
        const std::size_t space = line.find(' ', end);
        const std::size_t next = space == std::string::npos ? line.size() : space;
        const int words = width(withoutMarks(line.substr(start, next - start), format).text);
        // The first end tried is accepted even when it is too wide, so a word wider than the box
        // gets its own line and the loop moves on. For a line with leading blanks that first end
        // is the empty part before them, which gives an empty first line in a box narrower than a
        // blank.
        if (words <= boxWidth || fit == std::string::npos) fit = next;
        if (words > boxWidth || next == line.size()) break;
        end = next + 1;
      }
      lines.push_back(withoutMarks(line.substr(start, fit - start), format));
      start = fit;
      while (start < line.size() && line[start] == ' ') ++start;
      // Blanks left after the last word are skipped above and start no line of their own. An empty
      // line also leaves here, after its one empty entry was added.
      if (start >= line.size()) break;
    }
  }
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (PlainLine& line : lines) {
      // A line that just fits keeps its full text; room for the dots is needed only once something
      // has to be cut.
      if (width(line.text) <= boxWidth) continue;
      std::string cut = line.text;
      while (!cut.empty() && width(cut + "...") > boxWidth) cut.pop_back();
      // An underlined character that was cut away takes its underline with it: with mnemonic 10
      // and 6 characters left, nothing is underlined. In a box too narrow even for the dots, cut
      // ends empty and the line is "..." alone.
      if (line.mnemonic >= static_cast<int>(cut.size())) line.mnemonic = -1;
      line.text = cut + "...";
    }
  return lines;
}

// A line's text for DrawTextA to show as it stands, its mnemonic marked.
std::string marked(const PlainLine& line, UINT format) {
  // The reverse of withoutMarks. "Save & close" with mnemonic 7 becomes "Save && &close", which
  // DrawTextA shows as the first text again. Under DT_NOPREFIX an '&' is an ordinary character and
  // must not be doubled.
  if (format & DT_NOPREFIX) return line.text;
  std::string text;
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    if (line.text[i] == '&' || static_cast<int>(i) == line.mnemonic) text += '&';
    text += line.text[i];
  }
  return text;
}

// A face, and the character spacing it is drawn with.
struct SpacedFace {
  const char* name;
  LONG height;
  LONG weight;
  // Pixels added after each character, passed to SetTextCharacterExtra.
  int charExtra;
};
const SpacedFace kSpacedFaces[] = {
    {"MS Shell Dlg", -11, FW_NORMAL, 0}, {"Arial", -13, FW_NORMAL, 0}, {"Tahoma", -11, FW_BOLD, 2}};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as SpacedFace.
void PrintTo(const SpacedFace& face, std::ostream* out) { *out << face.name << " spaced " << face.charExtra; }

class DrawTextLines : public ::testing::TestWithParam<SpacedFace> {};

TEST_P(DrawTextLines, BreaksAndCutsAreTheOnesOfMeasuringEachPartAlone) {
  // In one text the e after \xe9 is written \x65 because a hex escape takes every hex digit that
  // follows: "\xe9e" would be read as one number too large for a char.
  const char* const texts[] = {
      "Report.doc",
      "Quarterly figures of the northern region",
      "C:\\Documents\\Reports\\2024\\quarterly-figures.xlsx",
      "https://example.com/reports/2024/quarterly-figures_and_notes?id=42",
      "Save && close the &file now",
      "  leading spaces and   several   gaps  ",
      "caf\xe9 cr\xe8me br\xfbl\xe9\x65 \x80 5 \x96 \x93quoted\x94 \x81\xad end",
      "Name:\tReport.doc\tPages: 12",
      "First line\nSecond, a longer line\r\nThird",
      "a b c d e f g h i j k l m n o p",
      "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii WWWWWWWWWW",
      "x& y &&z trailing&",
      "W",
      "",
  };
  const UINT formats[] = {
      DT_SINGLELINE | DT_END_ELLIPSIS,
      DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX,
      DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_RIGHT,
      DT_END_ELLIPSIS | DT_CENTER,
      DT_WORDBREAK,
      DT_WORDBREAK | DT_NOPREFIX | DT_CENTER,
      DT_WORDBREAK | DT_END_ELLIPSIS,
      DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_HIDEPREFIX | DT_RIGHT,
  };
  // The boxes run from one that no letter fits into to one that most texts fit. Starting at x =
  // 10, the widest ends at 400 on a canvas of 420.
  const LONG widths[] = {1, 17, 46, 97, 390};
  const SpacedFace& face = GetParam();
  TestCanvas drawn(420, 260), expected(420, 260);
  HFONT font = makeFont(face.name, face.height, face.weight);
  HGDIOBJ drawnOld = SelectObject(drawn.dc(), font);
  HGDIOBJ expectedOld = SelectObject(expected.dc(), font);
  // Both contexts need the same mode and spacing, because the test later compares their pixels one
  // by one.
  for (HDC dc : {drawn.dc(), expected.dc()}) {
    SetBkMode(dc, TRANSPARENT);
    SetTextCharacterExtra(dc, face.charExtra);
  }
  TEXTMETRICA tm{};
  GetTextMetricsA(drawn.dc(), &tm);
  for (const char* text : texts)
    for (UINT format : formats)
      for (LONG width : widths) {
        SCOPED_TRACE(std::string("\"") + text + "\" format " + std::to_string(format) + " in " + std::to_string(width));
        const std::vector<PlainLine> lines = plainLines(drawn.dc(), text, format, width);
        LONG widest = 0;
        for (const PlainLine& line : lines) widest = std::max(widest, extent(drawn.dc(), line.text).cx);
        const int height = static_cast<int>(lines.size()) * tm.tmHeight;
        // The height starts at zero, so what is read from the rectangle below was put there by the
        // call.
        RECT measured{10, 5, 10 + width, 5};
        EXPECT_EQ(DrawTextA(drawn.dc(), text, -1, &measured, format | DT_CALCRECT), height);
        // Only the difference of the edges is compared, not where the rectangle lies, since some
        // formats align right or centre.
        EXPECT_EQ(measured.right - measured.left, widest);
        EXPECT_EQ(measured.bottom - measured.top, height);

        // Drawn, the same pixels as each line drawn alone where it goes.
        drawn.fill(kWhite);
        expected.fill(kWhite);
        RECT box{10, 5, 10 + width, 255};
        // DT_NOCLIP lets words wider than the box show in full, so that the parts outside it are
        // compared as well.
        DrawTextA(drawn.dc(), text, -1, &box, format | DT_NOCLIP);
        for (std::size_t i = 0; i < lines.size(); ++i) {
          const LONG top = 5 + static_cast<LONG>(i) * tm.tmHeight;
          RECT band{10, top, 10 + width, top + tm.tmHeight};
          // Each expected line goes out as a single line with only its alignment and DT_NOPREFIX.
          // The breaking and ellipsis flags stay out because plainLines has applied them already,
          // and DT_HIDEPREFIX is not needed since no mnemonic was recorded.
          DrawTextA(expected.dc(), marked(lines[i], format).c_str(), -1, &band,
                    DT_SINGLELINE | DT_NOCLIP | (format & (DT_CENTER | DT_RIGHT | DT_NOPREFIX)));
        }
        // Differences are counted and checked once, so a mismatch gives one message and not one
        // for each pixel.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
          for (int x = 0; x < drawn.width(); ++x) differing += drawn.raw(x, y) != expected.raw(x, y);
        EXPECT_EQ(differing, 0);
      }
  SelectObject(drawn.dc(), drawnOld);
  SelectObject(expected.dc(), expectedOld);
  DeleteObject(font);
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique.
// Blanks are dropped and spacing is noted: "MSShellDlg", "Arial" and "TahomaSpaced".
INSTANTIATE_TEST_SUITE_P(Faces, DrawTextLines, ::testing::ValuesIn(kSpacedFaces),
                         [](const ::testing::TestParamInfo<SpacedFace>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (*c != ' ') name += *c;
                           return name + (info.param.charExtra ? "Spaced" : "");
                         });

// A long text costs DrawTextA the layouts of a short one: a line is laid
// out once however it is broken or cut, and a line outside the rectangle is
// not laid out. The long text is cut where its short beginning is.
TEST_F(FontFixture, ALongTextIsLaidOutAsOftenAsItsShortBeginning) {
  use(makeFont("MS Shell Dlg", -11));
  SetBkMode(canvas.dc(), TRANSPARENT);
  // Adds pieces until the text is long enough and then cuts it to length. The 80-character text is
  // thus exactly the beginning of the 100000-character one, which the comparison of their ink
  // relies on.
  auto name = [](std::size_t length, bool words) {
    const std::string piece = words ? "Quarterly figures of the northern region with notes " : "reports/2024/figures_";
    std::string text = words ? "" : "https://example.com/";
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
  };
  struct Case {
    const char* what;
    UINT format;
    bool words;
  };
  const Case cases[] = {
      {"one line cut", DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, false},
      {"one line cut in the middle of words", DT_SINGLELINE | DT_PATH_ELLIPSIS, true},
      {"a single word broken and cut", DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS, false},
      {"words broken into lines", DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS, true},
      {"words broken into lines, measured", DT_WORDBREAK | DT_CALCRECT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Returns how far the running layout count moved during one DrawTextA call. The box is passed
    // by reference because DT_CALCRECT writes the measured size back into it.
    auto layouts = [&](const std::string& text, RECT& box) {
      const std::uint64_t before = platform::textLayoutCount();
      DrawTextA(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &box, c.format);
      return platform::textLayoutCount() - before;
    };
    RECT shortBox{0, 0, 150, 13}, longBox = shortBox;
    canvas.fill(kWhite);
    const std::uint64_t shortLayouts = layouts(name(80, c.words), shortBox);
    const RECT shortInk = inkBox(canvas);
    canvas.fill(kWhite);
    const std::uint64_t longLayouts = layouts(name(100000, c.words), longBox);
    // A count of zero would mean that nothing was laid out and that the limit below compares
    // nothing.
    EXPECT_GT(shortLayouts, 0u);
    // The long text is 1250 times the length of the short one, so a factor of 2 leaves some slack
    // but rules out work that grows with the length.
    EXPECT_LE(longLayouts, 2 * shortLayouts);
    if (c.format & DT_CALCRECT) {
      EXPECT_LE(longBox.right, 150);
      // Measuring must still cover the whole text: its lines add up to more than a hundred times
      // the short height, even though the number of layouts stays low.
      EXPECT_GT(longBox.bottom, 100 * shortBox.bottom);
    } else {
      const RECT longInk = inkBox(canvas);
      // RECT has no comparison of its own; as vectors the four edges are compared together and
      // printed on failure.
      EXPECT_EQ(std::vector<LONG>({longInk.left, longInk.top, longInk.right, longInk.bottom}),
                std::vector<LONG>({shortInk.left, shortInk.top, shortInk.right, shortInk.bottom}));
    }
  }
}

}  // namespace

namespace {

TEST_F(FontFixture, TextMeasuredAndDrawnAgainIsAsTheFirstTimeInEachFont) {
  struct Face {
    const char* what;
    const char* face;
    LONG height;
    LONG weight;
    BYTE underline, strikeOut, quality;
  };
  // Each entry differs from "plain" in a single property, so one that is ignored when measured or
  // drawn text is looked up would show as another font's result.
  const Face faces[] = {
      {"plain", "Arial", -13, FW_NORMAL, 0, 0, 0},          {"larger", "Arial", -26, FW_NORMAL, 0, 0, 0},
      {"bold", "Arial", -13, FW_BOLD, 0, 0, 0},             {"underlined", "Arial", -13, FW_NORMAL, 1, 0, 0},
      {"struck out", "Arial", -13, FW_NORMAL, 0, 1, 0},     {"serif", "Times New Roman", -13, FW_NORMAL, 0, 0, 0},
      {"sharp", "Arial", -13, FW_NORMAL, 0, 0, NONANTIALIASED_QUALITY},
  };
  const std::string texts[] = {"Printer", "Printer settings", "Wij &Help"};
  struct Seen {
    SIZE size;
    std::vector<COLORREF> pixels;
  };
  // Every call makes a new font and use() deletes the one before, so results can only agree
  // through the font's properties, not through a handle that was kept.
  auto see = [&](const Face& f, const std::string& text) {
    LOGFONTA logFont{};
    logFont.lfHeight = f.height;
    logFont.lfWeight = f.weight;
    logFont.lfUnderline = f.underline;
    logFont.lfStrikeOut = f.strikeOut;
    logFont.lfQuality = f.quality;
    std::strncpy(logFont.lfFaceName, f.face, LF_FACESIZE - 1);
    use(CreateFontIndirectA(&logFont));
    canvas.fill(kWhite);
    Seen seen{extent(canvas.dc(), text), {}};
    RECT box{2, 2, 198, 98};
    DrawTextA(canvas.dc(), text.c_str(), -1, &box, DT_LEFT | DT_TOP);
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) seen.pixels.push_back(canvas.at(x, y));
    return seen;
  };
  std::vector<Seen> first;
  for (const Face& f : faces)
    for (const std::string& text : texts) first.push_back(see(f, text));
  // Again, the other way round: no font takes another's text.
  std::size_t i = first.size();
  // Walks both lists backwards while i counts down from 21, so the first comparison is against
  // first[20], the last face with the last text.
  for (auto f = std::rbegin(faces); f != std::rend(faces); ++f)
    for (auto text = std::rbegin(texts); text != std::rend(texts); ++text) {
      SCOPED_TRACE(std::string(f->what) + ": " + *text);
      const Seen again = see(*f, *text);
      --i;
      EXPECT_EQ(again.size.cx, first[i].size.cx);
      EXPECT_EQ(again.size.cy, first[i].size.cy);
      // Compared inside EXPECT_TRUE so that a failure does not print two lists of 20000 pixels.
      EXPECT_TRUE(again.pixels == first[i].pixels);
    }
  // Each font draws the same text its own way.
  const std::size_t perFace = std::size(texts);
  for (std::size_t f = 1; f < std::size(faces); ++f) {
    SCOPED_TRACE(faces[f].what);
    // first holds three texts for each face, so f * perFace is "Printer" in face f: bold, at 2,
    // starts at index 6.
    EXPECT_FALSE(first[f * perFace].pixels == first[0].pixels);
  }
  EXPECT_GT(first[perFace].size.cx, first[0].size.cx);  // larger
  EXPECT_GT(first[2 * perFace].size.cx, first[0].size.cx);  // bold
}

// A caption drawn again takes the coverage of its first drawing: moved, cut
// by its rectangle or the clip, in another colour, half off the canvas, or
// with another mnemonic or text, it paints what it paints on a thread that
// never drew it.
TEST(Text, ALineDrawnAgainPaintsAsItsFirstDrawingThereOnAFreshThread) {
  struct Place {
    const char* what;
    const char* text;
    int x, y, right;  // the rectangle DrawTextA gets
    // In canvas coordinates; {} means that no clip is set, which draw recognises by right not
    // being greater than left.
    RECT clip;        // a clip region, when not empty
    COLORREF color;
  };
  const Place places[] = {
      {"first", "Wij &Help", 10, 10, 190, {}, RGB(0, 0, 0)},
      {"moved", "Wij &Help", 37, 51, 190, {}, RGB(0, 0, 0)},
      {"cut by its rectangle", "Wij &Help", 37, 51, 62, {}, RGB(0, 0, 0)},
      {"cut by the clip", "Wij &Help", 37, 51, 190, {45, 55, 80, 62}, RGB(0, 0, 0)},
      {"another colour", "Wij &Help", 12, 30, 190, {}, RGB(200, 0, 40)},
      {"half off the right", "Wij &Help", 160, 5, 260, {}, RGB(0, 0, 0)},
      {"half off the top and left", "Wij &Help", -20, -6, 190, {}, RGB(0, 0, 0)},
      {"another mnemonic", "W&ij Help", 10, 10, 190, {}, RGB(0, 0, 0)},
      {"no mnemonic", "Wij Help", 10, 10, 190, {}, RGB(0, 0, 0)},
      {"another text", "Wij Helm", 10, 10, 190, {}, RGB(0, 0, 0)},
  };
  HFONT font = makeFont("Arial", -15);
  // Every call draws on a new canvas, so position, colour and clip cannot carry over. Only the
  // font, and what the calling thread remembers of the text, is shared between calls.
  auto draw = [font](const Place& p) {
    TestCanvas canvas(200, 80);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), p.color);
    if (p.clip.right > p.clip.left)
      IntersectClipRect(canvas.dc(), p.clip.left, p.clip.top, p.clip.right, p.clip.bottom);
    RECT box{p.x, p.y, p.right, p.y + 40};
    DrawTextA(canvas.dc(), p.text, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    SelectObject(canvas.dc(), old);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.at(x, y));
    return pixels;
  };
  std::vector<std::vector<COLORREF>> drawn;
  // Drawn in order on this one thread: "first" must come first, since the others are meant to find
  // its text already drawn.
  for (const Place& p : places) drawn.push_back(draw(p));
  // Moved, it is the first drawing moved; cut by the clip, the moved one
  // inside the clip and nothing outside.
  const int width = 200, height = 80, dx = 27, dy = 41;
  // The indices follow the order of places: 3 is the clipped drawing, 1 the moved one at the same
  // point, and 0 the first. The offsets are 37 - 10 = 27 and 51 - 10 = 41, and must change
  // together with the table.
  const RECT clip = places[3].clip;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF moved = drawn[1][static_cast<std::size_t>(y * width + x)];
      // Columns left of 27 and rows above 41 have no source in the first drawing and must be
      // white; the test also keeps the index below from going negative.
      const bool fromFirst = x >= dx && y >= dy;
      ASSERT_EQ(moved, fromFirst ? drawn[0][static_cast<std::size_t>((y - dy) * width + x - dx)] : kWhite)
          << x << "," << y;
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      ASSERT_EQ(drawn[3][static_cast<std::size_t>(y * width + x)], inside ? moved : kWhite) << x << "," << y;
    }
  for (std::size_t i = 0; i < std::size(places); ++i) {
    SCOPED_TRACE(places[i].what);
    std::vector<COLORREF> fresh;
    // The thread is joined at once, so fresh is complete before it is read and the font is never
    // used by two threads here.
    std::thread([&] { fresh = draw(places[i]); }).join();
    EXPECT_TRUE(drawn[i] == fresh);
    // Two blank canvases would be equal as well, so the fresh drawing must hold some colour other
    // than white.
    EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(), [](COLORREF c) { return c != kWhite; }));
    if (i > 0) EXPECT_FALSE(drawn[i] == drawn[0]);
  }
  DeleteObject(font);
}

TEST_F(FontFixture, AFontMadeAgainMeasuresAsTheFirstAndEachOtherFontAsItself) {
  struct Variant {
    const char* what;
    const char* face;
    LONG height, weight;
    BYTE italic, underline, strikeOut, charSet;
  };
  // The checks after the first loop use positions 7, 8 and 9 of this table, so new entries belong
  // at the end.
  const Variant variants[] = {
      {"plain", "Arial", -13, FW_NORMAL, 0, 0, 0, ANSI_CHARSET},
      {"bold", "Arial", -13, FW_BOLD, 0, 0, 0, ANSI_CHARSET},
      {"semibold", "Arial", -13, FW_SEMIBOLD, 0, 0, 0, ANSI_CHARSET},
      {"italic", "Arial", -13, FW_NORMAL, 1, 0, 0, ANSI_CHARSET},
      {"underlined", "Arial", -13, FW_NORMAL, 0, 1, 0, ANSI_CHARSET},
      {"struck out", "Arial", -13, FW_NORMAL, 0, 0, 1, ANSI_CHARSET},
      {"symbol set", "Arial", -13, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET},
      {"larger", "Arial", -14, FW_NORMAL, 0, 0, 0, ANSI_CHARSET},
      {"dialog face", "MS Sans Serif", -13, FW_NORMAL, 0, 0, 0, ANSI_CHARSET},
      {"narrow face", "Tahoma", -13, FW_NORMAL, 0, 0, 0, ANSI_CHARSET},
  };
  auto measure = [&](const Variant& v) {
    LOGFONTA logFont{};
    logFont.lfHeight = v.height;
    logFont.lfWeight = v.weight;
    logFont.lfItalic = v.italic;
    logFont.lfUnderline = v.underline;
    logFont.lfStrikeOut = v.strikeOut;
    logFont.lfCharSet = v.charSet;
    std::strncpy(logFont.lfFaceName, v.face, LF_FACESIZE - 1);
    use(CreateFontIndirectA(&logFont));
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    return tm;
  };
  std::vector<TEXTMETRICA> first;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    first.push_back(measure(v));
    const TEXTMETRICA& tm = first.back();
    // The properties must come back as asked for, even where the face's metrics could be shared
    // with another variant, such as underlined with plain.
    EXPECT_EQ(tm.tmWeight, v.weight);
    EXPECT_EQ(tm.tmItalic, v.italic);
    EXPECT_EQ(tm.tmUnderlined, v.underline);
    EXPECT_EQ(tm.tmStruckOut, v.strikeOut);
    EXPECT_EQ(tm.tmCharSet, v.charSet);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight + v.height);
  }
  EXPECT_NE(first[7].tmHeight, first[0].tmHeight);             // larger
  EXPECT_NE(first[8].tmAveCharWidth, first[9].tmAveCharWidth);  // the faces' own widths
  // The unsigned index is tested before it is decreased, so it runs from 9 down to 0 without
  // wrapping. Going backwards, most fonts are made again after a different neighbour than the
  // first time.
  for (std::size_t i = std::size(variants); i-- > 0;) {
    SCOPED_TRACE(variants[i].what);
    const TEXTMETRICA again = measure(variants[i]);
    // Compares the whole structure, so fields the checks above do not name must also repeat
    // exactly.
    EXPECT_EQ(std::memcmp(&again, &first[i], sizeof again), 0);
  }
}

TEST_F(FontFixture, EnumerationListsTheMappedFacesAndAddedFonts) {
  struct Seen {
    std::vector<std::string> faces;
    int stopAfter = 100;
  } seen;
  // Captures nothing, so that it converts to the plain function pointer the call wants; its state
  // travels through the LPARAM instead. Returning 0 ends the enumeration.
  auto collect = [](const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM parameter) -> int {
    auto* s = reinterpret_cast<Seen*>(parameter);
    EXPECT_EQ(type, std::string(font->lfFaceName) == "MS Sans Serif" ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE);
    EXPECT_GT(metrics->tmHeight, 0);
    s->faces.push_back(font->lfFaceName);
    return static_cast<int>(s->faces.size()) < s->stopAfter ? 1 : 0;
  };
  LOGFONTA all{};
  // A zeroed charset would mean ANSI_CHARSET. DEFAULT_CHARSET together with an empty face name
  // asks for all faces.
  all.lfCharSet = DEFAULT_CHARSET;
  EXPECT_EQ(EnumFontFamiliesExA(canvas.dc(), &all, collect, reinterpret_cast<LPARAM>(&seen), 0), 1);
  EXPECT_NE(std::find(seen.faces.begin(), seen.faces.end(), "Times New Roman"), seen.faces.end());
  EXPECT_NE(std::find(seen.faces.begin(), seen.faces.end(), "Arial"), seen.faces.end());
  seen = Seen{};
  seen.stopAfter = 2;
  // The call returns what the callback returned last: 1 after a full run, 0 when the callback
  // stopped it at the second face.
  EXPECT_EQ(EnumFontFamiliesExA(canvas.dc(), &all, collect, reinterpret_cast<LPARAM>(&seen), 0), 0);
  EXPECT_EQ(seen.faces.size(), 2u);
  seen = Seen{};
  std::strcpy(all.lfFaceName, "verdana");
  EnumFontFamiliesExA(canvas.dc(), &all, collect, reinterpret_cast<LPARAM>(&seen), 0);
  // The name is matched without regard to case but reported in its own spelling, and only once.
  EXPECT_EQ(seen.faces, std::vector<std::string>{"Verdana"});

  // A font file added by its Windows path joins the list.
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\fonts\\extra.ttf", host), ERROR_SUCCESS);
  // copy_file does not create directories, so the folder behind the Windows path has to exist
  // first.
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", host);
  EXPECT_GE(AddFontResourceA("C:\\fonts\\extra.ttf"), 1);
  EXPECT_EQ(AddFontResourceA("C:\\fonts\\missing.ttf"), 0);
  seen = Seen{};
  // Clears the "verdana" filter from above, which would otherwise hide the added font.
  all.lfFaceName[0] = 0;
  EnumFontFamiliesExA(canvas.dc(), &all, collect, reinterpret_cast<LPARAM>(&seen), 0);
  // The font is listed under the family name stored in the file, not under the file's name.
  EXPECT_NE(std::find(seen.faces.begin(), seen.faces.end(), "DejaVu Serif"), seen.faces.end());
}

TEST_F(FontFixture, TheRasterFaceComesOnceForEachOfItsSizesAndNotOnAPrinter) {
  struct Size {
    DWORD type;
    LONG height;
    LONG cell;
  };
  auto collect = [](const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM parameter) -> int {
    reinterpret_cast<std::vector<Size>*>(parameter)->push_back(Size{type, font->lfHeight, metrics->tmHeight});
    return 1;
  };
  LOGFONTA raster{};
  raster.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(raster.lfFaceName, "MS Sans Serif");
  std::vector<Size> sizes;
  EnumFontFamiliesExA(canvas.dc(), &raster, collect, reinterpret_cast<LPARAM>(&sizes), 0);
  // 8, 10, 12, 14, 18 and 24 points at 96 dots per inch.
  std::vector<LONG> heights;
  for (const Size& size : sizes) {
    EXPECT_EQ(size.type, RASTER_FONTTYPE);
    EXPECT_GE(size.cell, -size.height);
    heights.push_back(size.height);
  }
  // Points become pixels as points * 96 / 72: 8 gives 10.67 and so 11, 14 gives 18.67 and so 19,
  // and 24 gives 32. The order, smallest first, is checked too.
  EXPECT_EQ(heights, (std::vector<LONG>{-11, -13, -16, -19, -24, -32}));

  HDC printer = CreateDCA("WINSPOOL", "Office Printer", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  sizes.clear();
  EnumFontFamiliesExA(printer, &raster, collect, reinterpret_cast<LPARAM>(&sizes), 0);
  EXPECT_TRUE(sizes.empty());
  std::strcpy(raster.lfFaceName, "Arial");
  EnumFontFamiliesExA(printer, &raster, collect, reinterpret_cast<LPARAM>(&sizes), 0);
  // An outline face scales to any size, so it is listed once where the raster face came once for
  // each size.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].type, TRUETYPE_FONTTYPE);
  DeleteDC(printer);
}

TEST(Text, ThreadsDrawTextAtTheSameTime) {
  // Each thread has its own layout context; fonts and their metrics are
  // shared. Every thread must get the same extent and draw ink.
  HFONT font = makeFont("Arial", -14);
  // Each thread writes only its own element and the results are read after the joins, so no lock
  // is needed. Elements of a plain bool array can be written from different threads, unlike those
  // of a std::vector<bool>.
  LONG widths[4] = {};
  bool inked[4] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      TestCanvas canvas(120, 30);
      HGDIOBJ old = SelectObject(canvas.dc(), font);
      // The repeats make it likely that the threads really overlap while they measure and draw
      // with the one shared font.
      for (int i = 0; i < 20; ++i) {
        SIZE size{};
        GetTextExtentPoint32A(canvas.dc(), "Copies: 12", 10, &size);
        widths[t] = size.cx;
        TextOutA(canvas.dc(), 2, 2, "Copies: 12", 10);
      }
      // inkBox leaves right at -1 on a blank canvas, so a positive value means that this thread
      // drew something.
      inked[t] = inkBox(canvas).right > 0;
      SelectObject(canvas.dc(), old);
    });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(widths[t], widths[0]);
    EXPECT_TRUE(inked[t]);
  }
  // Deleted only after every thread has put its old font back and been joined.
  DeleteObject(font);
}

}  // namespace
