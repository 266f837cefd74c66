// The borderless rules as the copy and print tasks meet them: the edition's
// options, the area chosen on the glass and the papers of a printer whose
// driver is the layer's double.
#include "center/util/AIOBorderless.h"

#include "platform/files/testing/FileHelpers.h"
#include "platform/registry/registry.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;

// Repeats the table under test by hand, so a code or option name changed on one side alone fails
// the first test.
struct Row {
  short paper;
  short borderless;
  const char* option;
};
const Row kRows[] = {{1, 296, "IDO_E2ES_LETTER"},  {5, 308, "IDO_E2ES_LEGAL"}, {9, 297, "IDO_E2ES_A4"},
                     {11, 298, "IDO_E2ES_A5"},     {258, 301, "IDO_E2ES_4X6"}, {266, 299, "IDO_E2ES_A6"},
                     {294, 304, "IDO_E2ES_L"},     {295, 305, "IDO_E2ES_2L"},  {300, 271, "IDO_E2ES_HAGAKI"},
                     {306, 302, "IDO_E2ES_312X5"}, {307, 303, "IDO_E2ES_5X7"}};

std::vector<ui::testing::Option> edition(DWORD borderless, DWORD letter = 1) {
  return {number("IDO_AIOBORDERLESS", borderless), number("IDO_E2ES_LETTER", letter)};
}

// The group's debug log, switched on; its text.
void logToFile() {
  // ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper, not
  // the test that called it.
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD file = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&file), sizeof file);
  RegCloseKey(key);
}
std::string logText() { return platform::testing::readText("C:\\pnqtgui.log"); }

// Letter at 600 dpi with margins of 1/8 inch, and its borderless twin.
constexpr short kBorderlessLetter = 296;
char kPrinter[] = "Letter Printer";
// The numbers follow from 600 dpi: 8.5 x 11 inches is 5100 x 6600 pixels, a margin of 1/8 inch is
// 75, and 5100 - 2 * 75 leaves 4950 printable. Paper 9 has no twin with zero margins, which the
// last test relies on.
void installLetterPrinter() {
  const std::vector<ui::testing::DoublePaper> papers = {{1, 0, 5100, 6600, 75, 75, 4950, 6450},
                                                        {9, 0, 4960, 7016, 75, 75, 4810, 6866},
                                                        {kBorderlessLetter, 0, 5100, 6600, 0, 0, 5100, 6600}};
  ASSERT_TRUE(ui::testing::InstallDoublePrinter(kPrinter, papers, 600, 600));
}

TEST(AIOBorderlessTest, EachPaperHasItsBorderlessCodeWhenItsOptionOffersIt) {
  for (const Row& row : kRows) {
    for (const DWORD offered : {1u, 0u}) {
      // Each pass offers just the one paper's option, so a row that read another paper's option
      // would not get its expected answer.
      OptionLibrary options("pnqtjswr.dll", {number("IDO_AIOBORDERLESS", 1), number(row.option, offered)});
      CAIOBorderless borderless;
      short paper = row.paper;
      EXPECT_EQ(borderless.CheckForBorderlessSize(paper), static_cast<int>(offered)) << row.option;
      EXPECT_EQ(paper, offered ? row.borderless : row.paper) << row.option;
    }
  }
  OptionLibrary options("pnqtjswr.dll", edition(1));
  CAIOBorderless borderless;
  // Code 2 has no row in the table, so the answer is 0 although the edition prints borderless.
  short legal = 2;
  EXPECT_EQ(borderless.CheckForBorderlessSize(legal), 0);
  EXPECT_EQ(legal, 2);
}

TEST(AIOBorderlessTest, AnEditionWithoutBorderlessPrintingAnswersNoForGood) {
  logToFile();
  CAIOBorderless borderless;
  short paper = 1;
  {
    // The inner scope takes this edition away before the next one is installed. The 0 expected
    // after it can then come only from the flag the object kept.
    OptionLibrary options("pnqtjswr.dll", edition(0));
    EXPECT_EQ(borderless.CheckForBorderlessSize(paper), 0);
  }
  EXPECT_NE(logText().find("Printer does not support borderless"), std::string::npos);
  OptionLibrary options("pnqtjswr.dll", edition(1));
  EXPECT_EQ(borderless.CheckForBorderlessSize(paper), 0) << "the object remembers";
  borderless.SetBorderless(1);
  EXPECT_EQ(borderless.CheckForBorderlessSize(paper), 1) << "until told otherwise";
  CAIOBorderless fresh;
  fresh.SetBorderless(0);
  // The check above has turned `paper` into 296, which has no row of its own; without this reset
  // the last check would answer 0.
  paper = 1;
  EXPECT_EQ(fresh.CheckForBorderlessSize(paper), 0);
  EXPECT_NE(logText().find("Borderless printing is turned off"), std::string::npos);
  fresh.SetBorderless(1);
  EXPECT_EQ(fresh.CheckForBorderlessSize(paper), 1);
  EXPECT_EQ(paper, kBorderlessLetter);
}

TEST(AIOBorderlessTest, ACopyWithContentNearACornerOfThePageGoesBorderless) {
  logToFile();
  OptionLibrary options("pnqtjswr.dll", edition(1));
  struct Case {
    FRECT area;      // inches on the glass
    int scale;       // percent
    float outWidth;  // inches
    float outHeight;
    int result;
    const char* says;  // the log's reason
  };
  // At 600 dpi the page is 5100 x 6600 pixels. The first case starts at 0.009 * 600 = 5 pixels,
  // inside the limit of 8 on both edges. The fifth is 60 pixels clear of every corner but about
  // 4980 wide, more than the 4950 printable. The 2 inch square is 1200 pixels: it fits at 100
  // percent, reaches 5400 at 450 percent, and is overruled by an output size of 8.5 x 11 in the
  // last case.
  const Case cases[] = {
      {{0.009f, 0.009f, 2, 2}, 100, 0, 0, 1, "Content detected in top left corner"},
      {{6, 0.005f, 8.495f, 3}, 100, 0, 0, 1, "Content detected in top right corner"},
      {{0, 8, 2, 10.995f}, 100, 0, 0, 1, "Content detected in bottom corner"},
      {{6, 8, 8.499f, 10.999f}, 100, 0, 0, 1, "Content detected in bottom right corner"},
      {{0.1f, 0.1f, 8.4f, 10.9f}, 100, 0, 0, 1, "Borderless needed if size is supported"},  // wider than the printable
                                                                                            // area
      {{2, 2, 4, 4}, 100, 0, 0, 0, nullptr},
      {{2, 2, 4, 4}, 450, 0, 0, 1, "Supported Borderless size found: 296"},
      {{2, 2, 4, 4}, 100, 8.5f, 11, 1, "User selected paper size: 1"},
  };
  for (const Case& c : cases) {
    // Without this, a line logged by an earlier case could satisfy the search for this one's
    // reason.
    DeleteFileA("C:\\pnqtgui.log");
    CAIOBorderless borderless;
    borderless.SetScanAreaRect(c.area);
    short paper = 1;
    CPoint dpi(600, 600);
    // An area that is not empty keeps the check from asking the printer, so this test installs
    // none.
    CRect printable(75, 75, 4950, 6450);
    EXPECT_EQ(
        borderless.CheckForBorderlessCopy(kPrinter, paper, 8.5f, 11, c.scale, c.outWidth, c.outHeight, dpi, printable),
        c.result)
        << c.area.left << "," << c.area.top << " " << c.scale;
    EXPECT_EQ(paper, c.result ? kBorderlessLetter : 1);
    if (c.says) {
      EXPECT_NE(logText().find(c.says), std::string::npos) << c.says << "\n" << logText();
    }
  }
}

TEST(AIOBorderlessTest, ACornerCopyOnAPaperTheEditionHasNoBorderlessFormOfStaysAsItIs) {
  logToFile();
  // The letter option is 0 here: the corner rule still asks for borderless, and the lookup then
  // refuses it.
  OptionLibrary options("pnqtjswr.dll", edition(1, 0));
  CAIOBorderless borderless;
  borderless.SetScanAreaRect({0, 0, 2, 2});
  short paper = 1;
  CPoint dpi(600, 600);
  CRect printable(75, 75, 4950, 6450);
  EXPECT_EQ(borderless.CheckForBorderlessCopy(kPrinter, paper, 8.5f, 11, 100, 0, 0, dpi, printable), 0);
  EXPECT_EQ(paper, 1);
  EXPECT_NE(logText().find("No supported borderless size found!"), std::string::npos);
}

TEST(AIOBorderlessTest, PrintsAndCopiesReadThePrintableAreaOfThePrintersPaper) {
  logToFile();
  installLetterPrinter();
  OptionLibrary options("pnqtjswr.dll", edition(1));
  struct Case {
    short paper;
    float width;
    float height;
    int scale;
    int result;
    short after;
  };
  // In pixels, 4 x 6 inches is 2400 x 3600, inside 4950 x 6450. At 200 percent the width of 4800
  // still fits but the height of 7200 does not, and one side is enough. Legal fails earlier, when
  // its printable area is read, and that failure writes the log line expected after the loop.
  const Case cases[] = {
      {1, 4, 6, 100, 0, 1},  // a 4 x 6 picture on letter fits its margins
      {1, 8.5f, 11, 100, 1, kBorderlessLetter},
      {1, 4, 6, 200, 1, kBorderlessLetter},  // 8 x 12 inches
      {5, 8.5f, 14, 100, 0, 5},              // the printer has no legal paper
  };
  for (const Case& c : cases) {
    CAIOBorderless borderless;
    short paper = c.paper;
    EXPECT_EQ(borderless.CheckForBorderlessPrint(kPrinter, paper, c.width, c.height, c.scale, 0, 0), c.result)
        << c.paper << " " << c.width << " x " << c.height << " at " << c.scale;
    EXPECT_EQ(paper, c.after);
  }
  EXPECT_NE(logText().find("Can't get printable area. Fail to check borderless."), std::string::npos);
  // A copy that is not told the printable area reads it, with the resolution.
  CAIOBorderless borderless;
  // The area covers the whole page, so the top left corner rule answers before any size is
  // compared.
  borderless.SetScanAreaRect({0, 0, 8.5f, 11});
  short paper = 1;
  CPoint dpi;
  CRect printable;
  EXPECT_EQ(borderless.CheckForBorderlessCopy(kPrinter, paper, 8.5f, 11, 100, 0, 0, dpi, printable), 1);
  EXPECT_EQ(dpi, CPoint(600, 600));
  EXPECT_EQ(printable, CRect(75, 75, 4950, 6450));
  EXPECT_EQ(paper, kBorderlessLetter);
}

TEST(AIOBorderlessTest, ThePrintersOwnBorderlessPaperOfTheSameSizeReplacesTheCode) {
  installLetterPrinter();
  // This overload reads only IDO_AIOBORDERLESS from the edition. The paper itself comes from the
  // printer, where 296 has letter's 5100 x 6600 pixels and nothing borderless matches A4's 4960 x
  // 7016.
  OptionLibrary options("pnqtjswr.dll", edition(1));
  CAIOBorderless borderless;
  short letter = 1;
  EXPECT_EQ(borderless.CheckForBorderlessSize(kPrinter, letter), 1);
  EXPECT_EQ(letter, kBorderlessLetter);
  short a4 = 9;
  EXPECT_EQ(borderless.CheckForBorderlessSize(kPrinter, a4), 0);
  EXPECT_EQ(a4, 9) << "no borderless A4: the code stays";
}

}  // namespace
