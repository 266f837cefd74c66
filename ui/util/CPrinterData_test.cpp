// Printer data of printers of the layer's spooler whose driver is the
// double: the settings record, the driver, printer and port names, and the
// papers' areas as the driver's printer contexts give them.
#include "ui/util/CPrinterData.h"

#include "platform/gdi/engine/ddi.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "ui/testing/PrinterDouble.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Rectangles and points as failures show them.
void PrintTo(const CRect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
// At global scope beside the types it prints, because GoogleTest finds PrintTo by looking in the
// namespace of the argument.
void PrintTo(const CPoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

// The private steps, as the tests reach them.
class CPrinterDataPeer {
 public:
  // The header names this class as a friend at global scope. Inside the unnamed namespace below it
  // would be a different class without access.
  static BOOL GetPrinterDevNames(CPrinterData& data, char* printer, HGLOBAL* names, HANDLE handle) {
    return data.GetPrinterDevNames(printer, names, handle);
  }
};

namespace {

using ui::testing::DoublePaper;

constexpr short kLetter = 1;
constexpr short kA4 = 9;
constexpr short kA4Borderless = 301;
constexpr short kPhoto = 320;     // a 4 x 6 in card, borderless only
constexpr short kPanorama = 330;  // a 4 x 12 in card listed borderless twice
constexpr short kPanoramaLater = 331;

// A 600 dpi printer: letter and A4 with margins, the borderless A4, a card
// that is only borderless, a card whose borderless entry comes twice, and
// letter listed again.
const std::vector<DoublePaper> kPapers = {
    {kLetter, 0, 5100, 6600, 75, 75, 4950, 6300}, {kA4, 0, 4960, 7016, 75, 100, 4810, 6716},
    {kPanorama, 0, 2400, 7200, 0, 0, 2400, 7200}, {kA4Borderless, 0, 4960, 7016, 0, 0, 4960, 7016},
    {kPhoto, 0, 2400, 3600, 0, 0, 2400, 3600},    {kPanoramaLater, 0, 2400, 7200, 0, 0, 2400, 7200},
    {kLetter, 0, 5100, 6600, 75, 75, 4950, 6300},
};

// The methods under test take a plain char*, while the tests pass literals. The cast is sound only
// as long as the name is read and not written.
char* name(const char* text) { return const_cast<char*>(text); }

class PrinterDataTest : public ::testing::Test {
 protected:
  // Installed before each test at 600 dpi both ways; tests that need other printers add them under
  // other names.
  void SetUp() override { ASSERT_TRUE(ui::testing::InstallDoublePrinter("Photo Printer", kPapers, 600, 600)); }
};

TEST_F(PrinterDataTest, ThePrintableAreaOfAPaperIsInDevicePixelsWithTheResolution) {
  struct Case {
    short paper;
    BOOL found;
    CRect area;
    CPoint dpi;
  };
  const Case cases[] = {
      {kA4, TRUE, CRect(75, 100, 4810, 6716), CPoint(600, 600)},
      {kA4Borderless, TRUE, CRect(0, 0, 4960, 7016), CPoint(600, 600)},
      {kLetter, TRUE, CRect(75, 75, 4950, 6300), CPoint(600, 600)},
      {11, FALSE, CRect(), CPoint()},  // not listed
  };
  // One object answers all the cases, so only the first one loads and the others search the kept
  // list. The code that is not listed therefore fails in the search and not in the loading.
  CPrinterData data;
  for (const Case& c : cases) {
    // Values that no case expects, so that a miss has to clear them to pass.
    CRect area(1, 2, 3, 4);
    CPoint dpi(5, 6);
    EXPECT_EQ(data.GetPrintableArea(name("Photo Printer"), c.paper, area, dpi), c.found) << c.paper;
    EXPECT_EQ(area, c.area) << c.paper;
    EXPECT_EQ(dpi, c.dpi) << c.paper;
  }
}

TEST_F(PrinterDataTest, TheBorderlessVariantIsTheLastPaperOfTheSameSizeWithoutOffsets) {
  struct Case {
    short paper;
    BOOL found;
    short variant;
    CRect area;
  };
  // The search runs from the end of the list. For A4 it passes letter, the later panorama and the
  // card, which differ in size, and stops at the borderless A4 at index 3. For the panorama at
  // index 2 it already stops at index 5. Both letter entries have offsets of 75, so letter has no
  // variant.
  const Case cases[] = {
      {kA4, TRUE, kA4Borderless, CRect(0, 0, 4960, 7016)},
      {kA4Borderless, TRUE, kA4Borderless, CRect(0, 0, 4960, 7016)},
      // A borderless paper is its own variant only when no later one matches.
      {kPhoto, TRUE, kPhoto, CRect(0, 0, 2400, 3600)},
      {kPanorama, TRUE, kPanoramaLater, CRect(0, 0, 2400, 7200)},
      {kLetter, FALSE, -1, CRect()},
      {11, FALSE, -1, CRect()},
  };
  CPrinterData data;
  for (const Case& c : cases) {
    // A copy, because the call replaces the code with its answer.
    short paper = c.paper;
    CRect area(1, 2, 3, 4);
    EXPECT_EQ(data.GetBorderlessPaperSize(name("Photo Printer"), paper, area), c.found) << c.paper;
    EXPECT_EQ(paper, c.variant) << c.paper;
    EXPECT_EQ(area, c.area) << c.paper;
  }
}

TEST_F(PrinterDataTest, PaperDataIsReadOnceAndKeptForTheLifeOfTheObject) {
  // A4 here has another size, no margins and half the resolution, so an answer shows from its
  // numbers which printer it came from.
  const std::vector<DoublePaper> other = {{kA4, 0, 2480, 3508, 0, 0, 2480, 3508}};
  ASSERT_TRUE(ui::testing::InstallDoublePrinter("Other Printer", other, 300, 300));
  CPrinterData data;
  CRect area;
  CPoint dpi;
  ASSERT_TRUE(data.GetPrintableArea(name("Photo Printer"), kA4, area, dpi));
  // Another printer's name answers from the first printer's data.
  EXPECT_TRUE(data.GetPrintableArea(name("Other Printer"), kA4, area, dpi));
  EXPECT_EQ(area, CRect(75, 100, 4810, 6716));
  EXPECT_EQ(dpi, CPoint(600, 600));
  // A fresh object reads the other printer.
  CPrinterData fresh;
  // The only A4 on this printer has no offsets, so it comes back as its own variant.
  short paper = kA4;
  EXPECT_TRUE(fresh.GetBorderlessPaperSize(name("Other Printer"), paper, area));
  EXPECT_EQ(paper, kA4);
  EXPECT_EQ(area, CRect(0, 0, 2480, 3508));
  EXPECT_TRUE(fresh.GetPrintableArea(name("Other Printer"), kA4, area, dpi));
  EXPECT_EQ(dpi, CPoint(300, 300));
}

TEST_F(PrinterDataTest, AnyFailureWhileLoadingAnswersFalseAndKeepsNothing) {
  // A paper without a printable area cannot have a context.
  std::vector<DoublePaper> broken = kPapers;
  // Added at the end, so seven papers are measured before this one fails. That shows that a partly
  // filled list is thrown away.
  broken.push_back({350, 0, 2400, 3600, 0, 0, 0, 0});
  ASSERT_TRUE(ui::testing::InstallDoublePrinter("Broken Context", broken, 600, 600));
  ASSERT_TRUE(ui::testing::InstallDoublePrinter("No Papers", {}, 600, 600));
  ASSERT_TRUE(ui::testing::InstallDoublePrinter("Refusing", kPapers, 600, 600));
  ASSERT_TRUE(ui::testing::SetPrinterNumber("Refusing", ui::testing::kDoubleRefuseSettings, 1));
  // Four ways to fail, each at another step of loading: creating a paper's context, an empty paper
  // list, reading the settings record and opening the printer.
  for (const char* printer : {"Broken Context", "No Papers", "Refusing", "Not Installed"}) {
    CPrinterData data;
    CRect area(1, 2, 3, 4);
    CPoint dpi(5, 6);
    EXPECT_FALSE(data.GetPrintableArea(name(printer), kA4, area, dpi)) << printer;
    EXPECT_EQ(area, CRect()) << printer;
    EXPECT_EQ(dpi, CPoint()) << printer;
    // The same object is asked again after the first failure, so this question goes through a
    // second failed load.
    short paper = kA4;
    EXPECT_FALSE(data.GetBorderlessPaperSize(name(printer), paper, area)) << printer;
    EXPECT_EQ(paper, -1) << printer;
    // Nothing was kept: the next question loads again, here the sound
    // printer's data.
    EXPECT_TRUE(data.GetPrintableArea(name("Photo Printer"), kA4, area, dpi)) << printer;
    // These are the numbers of the other printer, given by the very object that has just failed
    // twice.
    EXPECT_EQ(area, CRect(75, 100, 4810, 6716)) << printer;
  }
}

TEST_F(PrinterDataTest, TheSettingsRecordIsTheDriversInAMovableBlockTheCallerFrees) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(name("Photo Printer"), &printer, nullptr));
  // Once with no handle, so that the method opens the printer itself, and once with the open
  // handle of the test.
  for (HANDLE given : {HANDLE(nullptr), printer}) {
    CPrinterData data;
    HGLOBAL block = nullptr;
    ASSERT_TRUE(data.GetPrinterDevMode(name("Photo Printer"), &block, given));
    ASSERT_NE(block, nullptr);
    // Exactly the public structure: the double keeps no private driver data behind it.
    EXPECT_EQ(GlobalSize(block), sizeof(DEVMODEA));
    const auto* record = static_cast<const DEVMODEA*>(GlobalLock(block));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(record->dmDeviceName), "Photo Printer");
    EXPECT_EQ(record->dmPaperSize, kLetter);
    GlobalUnlock(block);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
  }
  // The caller's handle stays open.
  DWORD needed = 0;
  // Asks for the size alone. `needed` would stay 0 on a handle that the method had closed.
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  EXPECT_GT(needed, 0u);
  EXPECT_TRUE(ClosePrinter(printer));

  ASSERT_TRUE(ui::testing::SetPrinterNumber("Photo Printer", ui::testing::kDoubleRefuseSettings, 1));
  CPrinterData data;
  // A made-up value that is never used as a block. It shows that a failure sets the result to null
  // rather than leaving it alone.
  HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
  EXPECT_FALSE(data.GetPrinterDevMode(name("Photo Printer"), &block, nullptr));
  EXPECT_EQ(block, nullptr);
  EXPECT_FALSE(data.GetPrinterDevMode(name("Not Installed"), &block, nullptr));
  EXPECT_EQ(block, nullptr);
}

TEST_F(PrinterDataTest, TheNamesRecordHoldsDriverPrinterAndPortOneAfterTheOther) {
  CPrinterData data;
  HGLOBAL block = nullptr;
  ASSERT_TRUE(CPrinterDataPeer::GetPrinterDevNames(data, name("Photo Printer"), &block, nullptr));
  const std::string driver = "PNQT Double Driver";
  const std::string printer = "Photo Printer";
  const std::string port = "LPT1:";
  // The 11 are the header's 8 bytes and three terminators: 18 + 13 + 5 + 11 = 47 bytes, with no
  // gap between the names.
  EXPECT_EQ(GlobalSize(block), driver.size() + printer.size() + port.size() + 11);
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  const auto* header = reinterpret_cast<const DEVNAMES*>(bytes);
  // The names begin at 8, then at 8 + 18 + 1 = 27, then at 27 + 13 + 1 = 41, each one just past
  // the terminator of the name before.
  EXPECT_EQ(header->wDriverOffset, 8);
  EXPECT_EQ(header->wDeviceOffset, 8 + driver.size() + 1);
  EXPECT_EQ(header->wOutputOffset, 8 + driver.size() + printer.size() + 2);
  EXPECT_EQ(header->wDefault, 0);
  EXPECT_EQ(std::string(bytes + header->wDriverOffset), driver);
  EXPECT_EQ(std::string(bytes + header->wDeviceOffset), printer);
  EXPECT_EQ(std::string(bytes + header->wOutputOffset), port);
  GlobalUnlock(block);
  GlobalFree(block);

  // Again a marker that the failed call has to replace with null, here for a printer that cannot
  // be opened.
  block = reinterpret_cast<HGLOBAL>(1);
  EXPECT_FALSE(CPrinterDataPeer::GetPrinterDevNames(data, name("Not Installed"), &block, nullptr));
  EXPECT_EQ(block, nullptr);
}

}  // namespace
