// The scan record of the advanced settings: the creators' records, the
// choices whose fields go together, the sheet's bounds, its comparison and
// write-back, and the ranges of the fields.
#include "center/app/settings/AdvScanSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using namespace center::settings;

namespace {

constexpr AIO_SCAN_AREA kLetterPage{0.0f, 0.0f, 8.5f, 11.0f, 0};

// Stricter than scanSettingsDiffer: it also sees nSize, the spare words, bNoScanPage and the
// area's last word, and it tells -0.0 from 0.0.
bool sameBytes(const AIO_ADV_SCAN_SETTINGS& a, const AIO_ADV_SCAN_SETTINGS& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A record as a panel hands it to the sheet, with every switch on.
AIO_ADV_SCAN_SETTINGS everythingOn() {
  // Starts with automatic crop on at tolerance 128. The levels set below all lie inside their
  // bounds, so a test that alters one field knows that any clamp or failure comes from that field.
  AIO_ADV_SCAN_SETTINGS record = makeCopyPanelScanSettings(AIO_COLOR_COLOR, kAutomaticArea, 300, 60, 0);
  record.bSharpness = 1;
  record.nSharpness = 500;
  record.bGamma = 1;
  record.fGamma = 2.2f;
  record.bDither = 1;
  record.nDither = 2;
  record.bDescreen = 1;
  record.nDescreenSource = 1;
  record.bTextEdge = 1;
  record.nTextEdge = 95;
  record.bWhitePoint = 1;
  record.nWhitePoint = 230;
  return record;
}

using Change = std::function<void(AIO_ADV_SCAN_SETTINGS&)>;

}  // namespace

// Each expected record is built by hand from an all-zero one and compared byte for byte, so a
// creator that fills in an extra field fails as surely as one that forgets a field.
TEST(AdvScanSettings, TheCreatorsRecordsAreZeroButForWhatEachFillsIn) {
  AIO_ADV_SCAN_SETTINGS copyAuto{};
  copyAuto.nSize = 136;
  copyAuto.nColorIntent = AIO_COLOR_GRAYSCALE;
  copyAuto.nResolution = copyAuto.nResolution2 = 200;
  copyAuto.bAutoCrop = 1;
  copyAuto.nAutoCropTolerance = 128;
  copyAuto.area = kAutomaticArea;
  copyAuto.nBrightness = -150;
  AIO_ADV_SCAN_SETTINGS copyPrintMode = copyAuto;
  // Only the crop switch, area and page choice change from the automatic case; the tolerance stays
  // 128, since the creators set it whether or not automatic crop is on.
  copyPrintMode.bAutoCrop = 0;
  copyPrintMode.area = kLetterPage;
  copyPrintMode.bNoScanPage = 1;
  AIO_ADV_SCAN_SETTINGS scanOcr{};
  scanOcr.nSize = 136;
  scanOcr.nColorIntent = AIO_COLOR_BLACK_WHITE;
  scanOcr.nResolution = scanOcr.nResolution2 = 300;
  scanOcr.bAutoCrop = 0;
  scanOcr.nAutoCropTolerance = 128;
  scanOcr.area = kLetterPage;
  scanOcr.bOcr = 1;
  AIO_ADV_SCAN_SETTINGS tester{};
  // nSize and the crop tolerance stay 0 here, because this creator does not go through the panels'
  // common start.
  tester.nResolution = tester.nResolution2 = 200;
  tester.fGamma = 1.0f;
  const struct {
    const char* creator;
    AIO_ADV_SCAN_SETTINGS made;
    AIO_ADV_SCAN_SETTINGS expected;
  } cases[] = {
      {"copy panel, automatic size", makeCopyPanelScanSettings(AIO_COLOR_GRAYSCALE, kAutomaticArea, 200, -150, 0),
       copyAuto},
      {"copy panel in print mode, a page size",
       makeCopyPanelScanSettings(AIO_COLOR_GRAYSCALE, kLetterPage, 200, -150, 1), copyPrintMode},
      {"scan panel, a text application", makeScanPanelScanSettings(AIO_COLOR_BLACK_WHITE, kLetterPage, 300, 1),
       scanOcr},
      {"screen tester", makeScreenTesterScanSettings(), tester},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.creator);
    EXPECT_TRUE(sameBytes(c.made, c.expected));
  }
}

// The creators derive bAutoCrop from the area alone. The second row shows that the area's last
// word has no say, the third that three values of -1 are not enough, and the fourth that an empty
// area is not automatic crop.
TEST(AdvScanSettings, OnlyAllFourCornersAtMinusOneMeanAutomaticCrop) {
  const struct {
    AIO_SCAN_AREA area;
    int autoCrop;
  } cases[] = {{kAutomaticArea, 1},
               {{-1.0f, -1.0f, -1.0f, -1.0f, 7}, 1},
               {{-1.0f, -1.0f, -1.0f, 0.0f, 0}, 0},
               {{0.0f, 0.0f, 0.0f, 0.0f, 0}, 0},
               {kLetterPage, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(makeScanPanelScanSettings(AIO_COLOR_COLOR, c.area, 150, 0).bAutoCrop, c.autoCrop);
  }
}

// setScanCrop writes switch, tolerance and area together. The rows pass an area along with
// automatic crop, and a tolerance along with a chosen area, to show that the argument which does
// not apply is dropped.
TEST(AdvScanSettings, TheCropChoiceKeepsAreaAndToleranceInStep) {
  const struct {
    const char* what;
    bool autoCrop;
    int tolerance;
    AIO_SCAN_AREA area;
    int expectedTolerance;
    AIO_SCAN_AREA expectedArea;
  } cases[] = {
      {"automatic crop drops the chosen area", true, 224, kLetterPage, 224, kAutomaticArea},
      {"automatic crop at full tolerance", true, 255, {1.0f, 2.0f, 3.0f, 4.0f, 9}, 255, kAutomaticArea},
      {"a chosen area has no tolerance", false, 224, kLetterPage, kNoCropTolerance, kLetterPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Begins with an area that no row expects, so an area left unwritten by setScanCrop would be
    // noticed.
    AIO_ADV_SCAN_SETTINGS record = makeCopyPanelScanSettings(AIO_COLOR_COLOR, {0.5f, 0.5f, 4.0f, 6.0f, 0}, 300, 0, 0);
    setScanCrop(record, c.autoCrop, c.tolerance, c.area);
    EXPECT_EQ(record.bAutoCrop, c.autoCrop ? 1 : 0);
    EXPECT_EQ(record.nAutoCropTolerance, c.expectedTolerance);
    // Compares the last word of the area too: in the second row the 9 passed in has to give way to
    // the 0 of the automatic area.
    EXPECT_EQ(std::memcmp(&record.area, &c.expectedArea, sizeof record.area), 0);
  }
  AIO_ADV_SCAN_SETTINGS record{};
  // One call has to fill both fields, because checkScanSettings refuses a record in which they
  // differ.
  setScanResolution(record, 600);
  EXPECT_EQ(record.nResolution, 600);
  EXPECT_EQ(record.nResolution2, 600);
}

TEST(AdvScanSettings, ALevelWhoseSwitchIsOffKeepsTheValueItHad) {
  AIO_ADV_SCAN_SETTINGS record = everythingOn();
  // The values offered with the switch off (900, 3.0, 91, 201) are all valid, so it is the switch
  // and not a bound that keeps them out.
  setSwitchedLevel(record.bSharpness, record.nSharpness, false, 900);
  setSwitchedLevel(record.bGamma, record.fGamma, false, 3.0f);
  setSwitchedLevel(record.bTextEdge, record.nTextEdge, false, 91);
  setSwitchedLevel(record.bWhitePoint, record.nWhitePoint, false, 201);
  EXPECT_EQ(record.bSharpness, 0);
  EXPECT_EQ(record.nSharpness, 500);
  EXPECT_EQ(record.bGamma, 0);
  // Exact comparison of floats is right here, as the field must still hold the very value that
  // everythingOn stored.
  EXPECT_EQ(record.fGamma, 2.2f);
  EXPECT_EQ(record.bTextEdge, 0);
  EXPECT_EQ(record.nTextEdge, 95);
  EXPECT_EQ(record.bWhitePoint, 0);
  EXPECT_EQ(record.nWhitePoint, 230);
  // The same call with the switch on writes both fields, which shows that 900 was held back before
  // only by the switch.
  setSwitchedLevel(record.bSharpness, record.nSharpness, true, 900);
  EXPECT_EQ(record.bSharpness, 1);
  EXPECT_EQ(record.nSharpness, 900);
}

// Each row puts a field out of range, just past a bound or far beyond, and states what the clamp
// makes of it. Rows with an empty `expected` function say that the record must come through
// untouched.
TEST(AdvScanSettings, TheSheetBoundsOnlyTheLevelsWhoseSwitchIsOn) {
  const struct {
    const char* what;
    Change change;
    Change expected;
  } cases[] = {
      {"sharpness 1200", [](auto& r) { r.nSharpness = 1200; }, [](auto& r) { r.nSharpness = 1000; }},
      {"sharpness -5", [](auto& r) { r.nSharpness = -5; }, [](auto& r) { r.nSharpness = 0; }},
      {"sharpness 1200, off",
       [](auto& r) {
         // The same 1200 that is cut to 1000 in the first row stays here, because the switch is
         // off.
         r.bSharpness = 0;
         r.nSharpness = 1200;
       },
       [](auto&) {}},
      {"tolerance 300", [](auto& r) { r.nAutoCropTolerance = 300; }, [](auto& r) { r.nAutoCropTolerance = 255; }},
      {"no crop, tolerance -1000",
       [](auto& r) {
         // This is the state setScanCrop leaves for a chosen area. Clamping it to 0 would lose the
         // mark for no automatic crop.
         r.bAutoCrop = 0;
         r.nAutoCropTolerance = -1000;
       },
       [](auto&) {}},
      {"text edge 80", [](auto& r) { r.nTextEdge = 80; }, [](auto& r) { r.nTextEdge = 90; }},
      {"text edge 101", [](auto& r) { r.nTextEdge = 101; }, [](auto& r) { r.nTextEdge = 100; }},
      {"white point 100", [](auto& r) { r.nWhitePoint = 100; }, [](auto& r) { r.nWhitePoint = 200; }},
      {"white point 256", [](auto& r) { r.nWhitePoint = 256; }, [](auto& r) { r.nWhitePoint = 255; }},
      {"white point 100, off",
       [](auto& r) {
         r.bWhitePoint = 0;
         r.nWhitePoint = 100;
       },
       [](auto&) {}},
      {"dither 4", [](auto& r) { r.nDither = 4; }, [](auto& r) { r.nDither = 3; }},
      {"descreen source -1", [](auto& r) { r.nDescreenSource = -1; }, [](auto& r) { r.nDescreenSource = 0; }},
      {"descreen source 3, off",
       [](auto& r) {
         r.bDescreen = 0;
         r.nDescreenSource = 3;
       },
       [](auto&) {}},
      {"gamma 0", [](auto& r) { r.fGamma = 0.0f; }, [](auto& r) { r.fGamma = 1.0f; }},
      {"gamma 9.5", [](auto& r) { r.fGamma = 9.5f; }, [](auto& r) { r.fGamma = 4.0f; }},
      {"gamma of no number", [](auto& r) { r.fGamma = NAN; }, [](auto& r) { r.fGamma = 1.0f; }},
      {"gamma 0, off",
       [](auto& r) {
         // Gamma is handled outside the table of levels, so its switch needs a row of its own.
         r.bGamma = 0;
         r.fGamma = 0.0f;
       },
       [](auto&) {}},
      {"brightness and the rest untouched",
       [](auto& r) {
         // Brightness has no bound in the clamp, so even -9999 must survive, as must a spare word.
         r.nBrightness = -9999;
         r.spare2[1] = 7;
       },
       [](auto&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AIO_ADV_SCAN_SETTINGS record = everythingOn();
    c.change(record);
    // Copied after the change, so `expected` differs from the input by nothing but the correction
    // the row names. The byte comparison then also catches a clamp that touches another field.
    AIO_ADV_SCAN_SETTINGS expected = record;
    c.expected(expected);
    clampScanSettings(record);
    EXPECT_TRUE(sameBytes(record, expected));
  }
}

// One field is changed per row, which ties each result to that field alone. A field newly added to
// the record needs a row here as well as a place in scanSettingsDiffer.
TEST(AdvScanSettings, TheSheetComparesEveryFieldButTheSizeTheSparesPageChoiceAndAreaEnd) {
  const struct {
    const char* field;
    Change change;
    bool compared;
  } cases[] = {
      {"nSize", [](auto& r) { r.nSize = 0; }, false},
      {"the spare after bAppListChanged", [](auto& r) { r.spare1 = 5; }, false},
      {"bNoScanPage", [](auto& r) { r.bNoScanPage = 1; }, false},
      {"the area's last word", [](auto& r) { r.area.memoryHint = 3; }, false},
      {"an area corner of -0 for 0", [](auto& r) { r.area.left = -0.0f; }, false},
      {"bAppListChanged", [](auto& r) { r.bAppListChanged = 1; }, true},
      {"nColorIntent", [](auto& r) { r.nColorIntent = 1; }, true},
      {"nResolution", [](auto& r) { r.nResolution = 600; }, true},
      {"nResolution2", [](auto& r) { r.nResolution2 = 600; }, true},
      {"bAutoCrop", [](auto& r) { r.bAutoCrop = 1; }, true},
      {"nAutoCropTolerance", [](auto& r) { r.nAutoCropTolerance = 0; }, true},
      {"area left", [](auto& r) { r.area.left = 0.25f; }, true},
      {"area top", [](auto& r) { r.area.top = 0.25f; }, true},
      {"area width", [](auto& r) { r.area.width = 4.0f; }, true},
      {"area height", [](auto& r) { r.area.height = 6.0f; }, true},
      {"bOcr", [](auto& r) { r.bOcr = 1; }, true},
      {"bExtraOption", [](auto& r) { r.bExtraOption = 1; }, true},
      {"bDeskew", [](auto& r) { r.bDeskew = 1; }, true},
      {"bSharpness", [](auto& r) { r.bSharpness = 1; }, true},
      {"nSharpness", [](auto& r) { r.nSharpness = 100; }, true},
      {"nBrightness", [](auto& r) { r.nBrightness = 10; }, true},
      {"bGamma", [](auto& r) { r.bGamma = 1; }, true},
      {"fGamma", [](auto& r) { r.fGamma = 1.5f; }, true},
      {"bDither", [](auto& r) { r.bDither = 1; }, true},
      {"nDither", [](auto& r) { r.nDither = 1; }, true},
      {"bDescreen", [](auto& r) { r.bDescreen = 1; }, true},
      {"bDescreenHigh", [](auto& r) { r.bDescreenHigh = 1; }, true},
      {"nDescreenSource", [](auto& r) { r.nDescreenSource = 2; }, true},
      {"bTextEdge", [](auto& r) { r.bTextEdge = 1; }, true},
      {"nTextEdge", [](auto& r) { r.nTextEdge = 90; }, true},
      {"bWhitePoint", [](auto& r) { r.bWhitePoint = 1; }, true},
      {"nWhitePoint", [](auto& r) { r.nWhitePoint = 200; }, true},
      {"the first of the last spares", [](auto& r) { r.spare2[0] = 1; }, true},
      {"the last spare", [](auto& r) { r.spare2[2] = 1; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Automatic crop is off and the switches are 0 in this record, so each row marked as compared
    // really moves its field to another value, for example bAutoCrop from 0 to 1 or the tolerance
    // from 128 to 0.
    AIO_ADV_SCAN_SETTINGS caller = makeCopyPanelScanSettings(AIO_COLOR_COLOR, kLetterPage, 300, 0, 0);
    AIO_ADV_SCAN_SETTINGS working = caller;
    c.change(working);
    EXPECT_EQ(scanSettingsDiffer(working, caller), c.compared);
    const AIO_ADV_SCAN_SETTINGS before = caller;
    // Passes false so that the bAppListChanged row counts as a difference. With true the flag
    // would be copied first, the records would then compare equal, and the result would be false.
    EXPECT_EQ(applyScanChanges(working, caller, false), c.compared);
    // On a difference the whole working copy must arrive; otherwise the caller keeps its own
    // bytes, so an uncompared change such as nSize = 0 or a corner of -0.0 does not get through.
    EXPECT_TRUE(sameBytes(caller, c.compared ? working : before));
  }
}

TEST(AdvScanSettings, OkRefreshesTheApplicationListFlagEvenWhenNothingElseChanged) {
  AIO_ADV_SCAN_SETTINGS caller = makeScanPanelScanSettings(AIO_COLOR_COLOR, kAutomaticArea, 150, 0);
  caller.bNoScanPage = 0;
  AIO_ADV_SCAN_SETTINGS working = caller;
  // The flag is the only compared field that changes here, and it is taken over before the
  // comparison, so the call below reports no change and yet updates it.
  working.bAppListChanged = 1;
  working.bNoScanPage = 1;  // not compared: stays the caller's
  EXPECT_FALSE(applyScanChanges(working, caller, true));
  EXPECT_EQ(caller.bAppListChanged, 1);
  EXPECT_EQ(caller.bNoScanPage, 0);

  // Now a compared field differs, so the full record is copied and bNoScanPage, held back a moment
  // ago, becomes 1 in the caller as well.
  working.nResolution = working.nResolution2 = 300;
  EXPECT_TRUE(applyScanChanges(working, caller, true));
  EXPECT_TRUE(sameBytes(caller, working));
}

// The comparison looks at values and not at whether a setter ran: 300 to 600 and back to 300
// leaves the records equal. The clamp in between must not introduce a difference either; the
// tolerance of 128 is in range and the other switches are off.
TEST(AdvScanSettings, TheResolutionMovedAndBackIsNoChange) {
  AIO_ADV_SCAN_SETTINGS caller = makeCopyPanelScanSettings(AIO_COLOR_COLOR, kAutomaticArea, 300, 0, 0);
  AIO_ADV_SCAN_SETTINGS working = caller;
  setScanResolution(working, 600);
  setScanResolution(working, 300);
  clampScanSettings(working);
  EXPECT_FALSE(applyScanChanges(working, caller, true));
}

// Rows start from everythingOn, where automatic crop is on and hides the area from the check. The
// area rows therefore go through setScanCrop with false, or clear bAutoCrop directly.
TEST(AdvScanSettings, FieldsOutsideTheirRangesAreNamed) {
  const struct {
    const char* what;
    Change change;
    const char* field;  // null: in range
  } cases[] = {
      {"every switch on, levels in range", [](auto&) {}, nullptr},
      {"colour intent 3", [](auto& r) { r.nColorIntent = 3; }, "nColorIntent"},
      {"no resolution chosen", [](auto& r) { setScanResolution(r, -1); }, "nResolution"},
      {"two resolutions", [](auto& r) { r.nResolution2 = 150; }, "nResolution2"},
      {"tolerance 256", [](auto& r) { r.nAutoCropTolerance = 256; }, "nAutoCropTolerance"},
      {"a chosen area", [](auto& r) { setScanCrop(r, false, 0, kLetterPage); }, nullptr},
      {"the empty area",
       [](auto& r) {
         // Four zeros count as no area given and are accepted, although width and height are not
         // above 0.
         setScanCrop(r, false, 0, {0, 0, 0, 0, 0});
       },
       nullptr},
      {"an area left of the glass",
       [](auto& r) {
         // Width and height are fine here; the left edge below 0 alone is what fails.
         setScanCrop(r, false, 0, {-0.5f, 0, 4, 6, 0});
       },
       "area"},
      {"an area without height",
       [](auto& r) {
         // A width of 4 keeps this from counting as empty, so the height of 0 is judged and
         // refused.
         setScanCrop(r, false, 0, {0, 0, 4, 0, 0});
       },
       "area"},
      {"an area of no number",
       [](auto& r) {
         // A NaN makes the area neither empty nor finite, so it is refused by the finite test.
         setScanCrop(r, false, 0, {0, 0, NAN, 6, 0});
       },
       "area"},
      {"no crop but the automatic area", [](auto& r) { r.bAutoCrop = 0; }, "area"},
      {"sharpness 1100", [](auto& r) { r.nSharpness = 1100; }, "nSharpness"},
      {"sharpness 1100, off",
       [](auto& r) {
         // An off switch exempts its level from the check just as it does from the clamp, so this
         // record is in range.
         r.bSharpness = 0;
         r.nSharpness = 1100;
       },
       nullptr},
      {"text edge 89", [](auto& r) { r.nTextEdge = 89; }, "nTextEdge"},
      {"white point 199", [](auto& r) { r.nWhitePoint = 199; }, "nWhitePoint"},
      {"dither 4", [](auto& r) { r.nDither = 4; }, "nDither"},
      {"descreen source 3", [](auto& r) { r.nDescreenSource = 3; }, "nDescreenSource"},
      {"gamma 0.5", [](auto& r) { r.fGamma = 0.5f; }, "fGamma"},
      {"gamma of no number", [](auto& r) { r.fGamma = NAN; }, "fGamma"},
      {"gamma of no number, off",
       [](auto& r) {
         // Even a NaN is accepted while the gamma switch is off.
         r.bGamma = 0;
         r.fGamma = NAN;
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AIO_ADV_SCAN_SETTINGS record = everythingOn();
    c.change(record);
    // Starts as null because a successful check leaves `field` untouched; the comparison below
    // relies on that to tell that nothing was named.
    const char* field = nullptr;
    EXPECT_EQ(checkScanSettings(record, &field), c.field ? ERROR_INVALID_DATA : ERROR_SUCCESS);
    // Both pointers may be null, and std::string must not be built from a null pointer, so null is
    // turned into an empty string on each side.
    EXPECT_EQ(std::string(field ? field : ""), std::string(c.field ? c.field : ""));
  }
}

// Ties the two functions together: what the clamp produces must be acceptable to the check. Levels
// are pushed out on both sides, so 5000 becomes 1000, -3 becomes 0, 0 becomes 90 for the text
// edge, 999 becomes 255 and 8 becomes 2.
TEST(AdvScanSettings, ClampedRecordsPassTheChecks) {
  AIO_ADV_SCAN_SETTINGS record = everythingOn();
  record.nSharpness = 5000;
  record.nAutoCropTolerance = -3;
  record.nTextEdge = 0;
  record.nWhitePoint = 999;
  record.nDither = -2;
  record.nDescreenSource = 8;
  // Negative infinity is a number to std::isnan's eyes, so it takes the ordinary clamp and ends at
  // 1.0.
  record.fGamma = -INFINITY;
  // Confirms that the record starts out refused, without which the last check would prove nothing.
  // Leaving out the second argument also runs the failure path with no place to store a name.
  ASSERT_EQ(checkScanSettings(record), ERROR_INVALID_DATA);
  clampScanSettings(record);
  EXPECT_EQ(checkScanSettings(record), ERROR_SUCCESS);
}
