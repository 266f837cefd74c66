// What the summary shows of a devmode, and the page geometry of a paper.
#include "driver/ui/Summary.h"

#include <gtest/gtest.h>

#include <functional>

namespace driver::ui {
namespace {

// Each row of ValueStrings and Pictures starts from this record, so a row's expected values come
// from these fields plus its own changes. Changing a field here moves the result of rows that
// leave it alone, such as the untouched A4 rows that expect string 117 and picture 5179.
DriverDevmode portraitA4() {
  // Value initialization leaves the quality id, the layout option, the mirror flag and the
  // automatic media list at 0, and the rows that do not set them rely on that.
  DriverDevmode record{};
  record.pub.dmPaperSize = DMPAPER_A4;
  record.pub.dmOrientation = DMORIENT_PORTRAIT;
  record.pub.dmColor = DMCOLOR_COLOR;
  record.pub.dmMediaType = 1;
  record.pub.dmDuplex = 1;
  record.dmResolution = 600;
  return record;
}

TEST(SummaryTest, ValueStrings) {
  struct Case {
    int control;
    // Changes the baseline record in place. An empty body asks for the value of the baseline
    // itself.
    std::function<void(DriverDevmode&)> set;
    int string;
  };
  // The quality id is stored as a WORD, so the negative ids are cast: -3 is held as 65533 and must
  // still be told apart from -1 (65535) and from a positive id such as 2.
  const Case cases[] = {
      {kQualityValue, [](DriverDevmode& r) { r.dmQualityId = static_cast<WORD>(-99); }, 504},
      {kQualityValue, [](DriverDevmode& r) { r.dmQualityId = static_cast<WORD>(-3); }, 516},
      {kQualityValue, [](DriverDevmode& r) { r.dmQualityId = static_cast<WORD>(-1); }, 33},
      {kQualityValue, [](DriverDevmode& r) { r.dmQualityId = 2; }, 196},
      {kCollateValue, [](DriverDevmode& r) { r.pub.dmCollate = 1; }, 29},
      {kMediaValue, [](DriverDevmode& r) { r.pub.dmMediaType = 257; }, 108},
      {kMediaValue, [](DriverDevmode& r) {
         // This is the same media type as in the row before, so the change from 108 to 492 comes
         // from the automatic media list alone.
         r.pub.dmMediaType = 257;
         r.dmAutoMediaList.present = 1;
       }, 492},
      {kMediaValue, [](DriverDevmode& r) { r.pub.dmMediaType = 266; }, 543},
      {kMediaValue, [](DriverDevmode& r) { r.pub.dmMediaType = 4; }, 196},
      {kPaperValue, [](DriverDevmode&) {}, 117},
      {kPaperValue, [](DriverDevmode& r) { r.pub.dmPaperSize = 999; }, 116},
      {kOrientationValue, [](DriverDevmode& r) { r.pub.dmOrientation = 2; }, 20},
      {kLayoutValue, [](DriverDevmode& r) { r.tz.dmJFOption = 4; }, 321},
      {kLayoutValue, [](DriverDevmode& r) { r.pub.dmPaperSize = 297; }, 505},
      {kLayoutValue, [](DriverDevmode& r) { r.pub.dmPaperSize = 274; }, 322},
      {kLayoutValue, [](DriverDevmode& r) { r.tz.dmMirror = 1; }, 324},
      {kLayoutValue, [](DriverDevmode&) {}, 320},
      {kDuplexValue, [](DriverDevmode& r) { r.pub.dmDuplex = 3; }, 328},
  };
  // The record is rebuilt for each row so that no setter leaks into the next one. The message
  // gives both numbers because one control appears in several rows.
  for (const Case& c : cases) {
    DriverDevmode record = portraitA4();
    c.set(record);
    EXPECT_EQ(SummaryValueString(c.control, record), c.string) << "control " << c.control << " string " << c.string;
  }
}

// The three picture functions are asked about the same record, so a row also shows which pictures
// a change leaves alone. Quality -2 moves the quality picture from 0 to 5073 while paper stays
// 5179 and layout stays 0.
TEST(SummaryTest, Pictures) {
  struct Case {
    std::function<void(DriverDevmode&)> set;
    int quality;
    int paper;
    int layout;
  };
  const Case cases[] = {
      {[](DriverDevmode&) {}, 0, 5179, 0},
      {[](DriverDevmode& r) { r.dmQualityId = static_cast<WORD>(-2); }, 5073, 5179, 0},
      {[](DriverDevmode& r) {
         r.dmQualityId = static_cast<WORD>(-2);
         r.pub.dmColor = DMCOLOR_MONOCHROME;
         r.pub.dmOrientation = 2;
       }, 5077, 5180, 0},
      {[](DriverDevmode& r) { r.pub.dmDuplex = 2; }, 0, 5179, 5167},
      {[](DriverDevmode& r) {
         r.pub.dmDuplex = 2;
         r.pub.dmOrientation = 2;
         r.tz.dmJFOption = 1;
         r.tz.dmNupPages = 4;
       }, 0, 5180, 5153},
      {[](DriverDevmode& r) {
         r.pub.dmDuplex = 2;
         r.tz.dmJFOption = 1;
         r.tz.dmNupPages = 8;
       }, 0, 5179, 5150},
      {[](DriverDevmode& r) {
         r.tz.dmJFOption = 1;
         r.tz.dmNupPages = 2;
       }, 0, 5179, 5155},
      {[](DriverDevmode& r) {
         // One paper size changes two answers here: 296 has its own paper picture and also takes
         // part in the choice of the layout picture.
         r.tz.dmJFOption = 1;
         r.tz.dmNupPages = 6;
         r.pub.dmPaperSize = 296;
       }, 0, 5173, 5391},
      {[](DriverDevmode& r) {
         r.tz.dmJFOption = 4;
         r.tz.dmPosterRows = 3;
       }, 0, 5179, 5162},
      {[](DriverDevmode& r) { r.tz.dmMirror = 1; }, 0, 5179, 5164},
      {[](DriverDevmode& r) {
         r.tz.dmJFOption = 7;
         r.pub.dmOrientation = 2;
       }, 0, 5180, 5390},
  };
  // The rows have no names, so a failure is reported by position, counted from 0 for the untouched
  // baseline.
  int index = 0;
  for (const Case& c : cases) {
    DriverDevmode record = portraitA4();
    c.set(record);
    EXPECT_EQ(QualityPicture(record), c.quality) << "case " << index;
    EXPECT_EQ(PaperPicture(record), c.paper) << "case " << index;
    EXPECT_EQ(LayoutPicture(record), c.layout) << "case " << index;
    ++index;
  }
}

// The first seven lengths of a geometry.
struct Lengths {
  // The rows fill this by position, so the order of the members must match the numbers in the
  // table.
  LONG cxPaper, cyPaper, cxPrintable, cyPrintable, xOffset, yOffset, xOffsetLandscape;
};

TEST(PageGeometryTest, PapersOrientationsAndResolutions) {
  struct Case {
    const char* name;
    int paper;
    int orientation;
    int resolution;
    std::function<void(DriverDevmode&)> set;
    Lengths expected;
  };
  // Expected lengths are in dots of the resolution, cut to whole numbers. Letter's printable width
  // of 9598 at 1200 dpi becomes 4799 at 600 and 2399 at 300, and its margin of 301 becomes 150 and
  // 75.
  const Case cases[] = {
      {"letter portrait 600 dpi", 1, 1, 600, [](DriverDevmode&) {}, {5100, 6600, 4799, 6260, 150, 40, 300}},
      {"letter landscape 300 dpi", 1, 2, 300, [](DriverDevmode&) {}, {3300, 2550, 3130, 2399, 20, 75, 20}},
      {"letter mirrored landscape 1200 dpi", 1, 2, 1200, [](DriverDevmode& r) { r.tz.dmMirror = 1; },
       {13200, 10200, 12520, 9598, 600, 301, 600}},
      {"banner mirrored landscape keeps its margins", 274, 2, 1200, [](DriverDevmode& r) { r.tz.dmMirror = 1; },
       {13200, 10200, 13200, 9598, 0, 301, 0}},
      {"borderless keeps its full width", 296, 1, 1200, [](DriverDevmode&) {}, {10200, 13200, 10200, 13200, 0, 0, 0}},
      {"wide custom paper is narrowed", 256, 1, 1200,
       [](DriverDevmode& r) {
         // A unit of custom size is four dots at 1200 dpi, so 2551 would be 10204 wide. The
         // printable width stops at 9600, and two margins of 301 bring the paper to 10202.
         r.tz.dmCustomPaperWidth = 2551;
         r.tz.dmCustomPaperLength = 3300;
         r.dmCustomPaperFlags = PAPER_CUSTOM;
       },
       {10202, 13200, 9600, 12520, 301, 80, 600}},
      {"mirrored custom item swaps margins while journaling", 256, 1, 1200,
       [](DriverDevmode& r) {
         // Width 2000 gives 8000, less two margins of 301 is 7398. Compared with the row above,
         // the 80 and 600 of the last two offsets change places.
         r.tz.dmCustomPaperWidth = 2000;
         r.tz.dmCustomPaperLength = 3000;
         r.dmCustomPaperFlags = PAPER_CUSTOM | PAPER_MIRRORED_MARGINS;
         r.dmCustomPaperItem = 1;
         r.dmSpoolMode = SPOOL_JOURNAL;
       },
       {8000, 12000, 7398, 11320, 301, 600, 80}},
      {"other resolutions keep 1/1200 inch; A4 is narrowed to eight inches", 9, 1, 720, [](DriverDevmode&) {},
       {9920, 14031, 9600, 13351, 160, 80, 600}},
  };
  for (const Case& c : cases) {
    DriverDevmode record{};
    record.pub.dmPaperSize = static_cast<SHORT>(c.paper);
    c.set(record);
    PageGeometry geometry{};
    // Orientation and resolution go in as arguments while the record's own orientation stays 0.
    // FindPaper's result is dereferenced unchecked, so a paper added to the table must be one it
    // finds.
    ComputePageGeometry(geometry, *FindPaper(c.paper), record, c.orientation, c.resolution);
    EXPECT_EQ(geometry.cxPaper, c.expected.cxPaper) << c.name;
    EXPECT_EQ(geometry.cyPaper, c.expected.cyPaper) << c.name;
    EXPECT_EQ(geometry.cxPrintable, c.expected.cxPrintable) << c.name;
    EXPECT_EQ(geometry.cyPrintable, c.expected.cyPrintable) << c.name;
    EXPECT_EQ(geometry.xOffset, c.expected.xOffset) << c.name;
    EXPECT_EQ(geometry.yOffset, c.expected.yOffset) << c.name;
    EXPECT_EQ(geometry.xOffsetLandscape, c.expected.xOffsetLandscape) << c.name;
    EXPECT_EQ(geometry.ulPaperCode, FindPaper(c.paper)->code) << c.name;
  }
  // The envelope flag and the custom flags.
  DriverDevmode record{};
  PageGeometry geometry{};
  ComputePageGeometry(geometry, *FindPaper(20), record, 1, 600);
  EXPECT_EQ(geometry.bEnvelope, 1u);
  // The custom flags must reach flPaper whole, with the top bit kept beside PAPER_CUSTOM.
  record.dmCustomPaperFlags = PAPER_CUSTOM | 0x80000000u;
  ComputePageGeometry(geometry, *FindPaper(256), record, 1, 600);
  EXPECT_EQ(geometry.flPaper, PAPER_CUSTOM | 0x80000000u);
  EXPECT_EQ(geometry.bEnvelope, 1u);
}

}  // namespace
}  // namespace driver::ui
