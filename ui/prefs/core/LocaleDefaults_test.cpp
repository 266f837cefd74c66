/*
 * Checks the locale's defaults in three ways: through a user locale set for the test, on a record
 * filled with a junk pattern, and by comparing whole records byte for byte. The first test goes
 * through UserLocaleText and so covers the path from the user's locale to the paper. The other two
 * pass the locale text themselves and do not depend on the locale set before them.
 */
#include "ui/prefs/core/LocaleDefaults.h"

#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using prefs::testing::SetUserLocale;

// Each row fills a record that already holds values in four fields the defaults do not name, so it
// shows both that paper and units follow the locale and that the caller's values survive.
TEST(LocaleDefaultsTest, TheUsersLocaleChoosesPaperAndUnits) {
  struct Case {
    const char* locale;
    LONG paper;
    LONG units;
  };
  // Paper and units are chosen separately: "00001009" is in the Letter list but is not the inch
  // locale, hence 1 with 2.
  const Case cases[] = {
      {"00000409", 1, 1},  // United States: Letter, inches
      {"00000809", 9, 2},  // United Kingdom: A4, millimetres
      {"00001009", 1, 2},  // Canada: Letter, millimetres
      {"00000C0C", 1, 2},  // French Canada
      {"0000080A", 1, 2},  // Mexico
      {"0000280A", 9, 2},  // Peru is not a letter-size locale
      {"0000300A", 9, 2},  // nor Ecuador
      {"00000407", 9, 2},  // Germany
      {"12345678", 9, 2},  // unknown: read as French, A4
  };
  for (const Case& c : cases) {
    // Must come before the fill, which gets its locale text from UserLocaleText.
    SetUserLocale(c.locale);
    TZDEVMODE record{};
    std::strcpy(record.dmPrinterFriendlyName, "Kept Printer");
    record.dmReturnState = 3;
    record.dmRegion = 2;
    record.dmSaveCopies = 5;
    prefs::FillDefaultDevMode(record, prefs::UserLocaleText());
    EXPECT_EQ(record.dmPaperSize, c.paper) << c.locale;
    EXPECT_EQ(record.dmSavePaperSize1, c.paper) << c.locale;
    EXPECT_EQ(record.dmCustomPaperUnits, c.units) << c.locale;
    // The caller's own fields stay.
    EXPECT_STREQ(record.dmPrinterFriendlyName, "Kept Printer") << c.locale;
    EXPECT_EQ(record.dmReturnState, 3) << c.locale;
    EXPECT_EQ(record.dmRegion, 2) << c.locale;
    EXPECT_EQ(record.dmSaveCopies, 5) << c.locale;
  }
}

TEST(LocaleDefaultsTest, TheFactorySettingsAreWrittenFieldByField) {
  TZDEVMODE record;
  // Every byte starts as 0x5A, so a LONG left unwritten reads 0x5A5A5A5A and matches no expected
  // value. On a zeroed record a missing write of a 0 default would go unnoticed.
  std::memset(&record, 0x5A, sizeof record);
  prefs::FillDefaultDevMode(record, "00000409");
  struct Field {
    const char* name;
    // A pointer to member lets one loop read all the listed fields, and the name tells which one
    // was wrong.
    LONG TZDEVMODE::*field;
    LONG value;
  };
  const Field fields[] = {{"dmAutoMedia", &TZDEVMODE::dmAutoMedia, 1},
                          {"dmMediaType", &TZDEVMODE::dmMediaType, 257},
                          {"dmMediaType1", &TZDEVMODE::dmMediaType1, 257},
                          {"dmMediaType2", &TZDEVMODE::dmMediaType2, 257},
                          {"dmPrintQuality", &TZDEVMODE::dmPrintQuality, -99},
                          {"dmDefaultSource", &TZDEVMODE::dmDefaultSource, 1},
                          {"dmCollate", &TZDEVMODE::dmCollate, 1},
                          {"dmMirror", &TZDEVMODE::dmMirror, 0},
                          {"dmCopies", &TZDEVMODE::dmCopies, 1},
                          {"dmOrientation", &TZDEVMODE::dmOrientation, 1},
                          {"dmPageOrder", &TZDEVMODE::dmPageOrder, 2},
                          {"dmColor", &TZDEVMODE::dmColor, 2},
                          {"dmDuplex", &TZDEVMODE::dmDuplex, 1},
                          {"dmPaperCategory", &TZDEVMODE::dmPaperCategory, 0},
                          {"dmUpdateMediaType2", &TZDEVMODE::dmUpdateMediaType2, 0},
                          {"dmPrintInstructionSheet", &TZDEVMODE::dmPrintInstructionSheet, 2},
                          {"dmColorMode", &TZDEVMODE::dmColorMode, 3},
                          {"dmJFOption", &TZDEVMODE::dmJFOption, 0},
                          {"dmWebSmoothing", &TZDEVMODE::dmWebSmoothing, 0},
                          {"dmBookletSheetsPerBundle", &TZDEVMODE::dmBookletSheetsPerBundle, 8},
                          {"dmNupPageBorders", &TZDEVMODE::dmNupPageBorders, 1},
                          {"dmNupPages", &TZDEVMODE::dmNupPages, 2},
                          {"dmPosterCropMarks", &TZDEVMODE::dmPosterCropMarks, 0},
                          {"dmPosterRows", &TZDEVMODE::dmPosterRows, 2},
                          {"dmPosterColumns", &TZDEVMODE::dmPosterColumns, 2},
                          {"dmCustomPaperLength", &TZDEVMODE::dmCustomPaperLength, 0},
                          {"dmCustomPaperWidth", &TZDEVMODE::dmCustomPaperWidth, 0},
                          {"dmHalftoning", &TZDEVMODE::dmHalftoning, 5},
                          {"dmAutoImageSharpening", &TZDEVMODE::dmAutoImageSharpening, 1},
                          {"dmClaimPrintMode", &TZDEVMODE::dmClaimPrintMode, 0},
                          {"dmManualImageSharpeningValue", &TZDEVMODE::dmManualImageSharpeningValue, 0},
                          {"dmPaperSize", &TZDEVMODE::dmPaperSize, 1},
                          {"dmSavePaperSize1", &TZDEVMODE::dmSavePaperSize1, 1},
                          {"dmCustomPaperUnits", &TZDEVMODE::dmCustomPaperUnits, 1}};
  for (const Field& f : fields) EXPECT_EQ(record.*f.field, f.value) << f.name;
  // The array does not fit the table of LONG members, so its elements are checked apart.
  for (LONG page : record.dmPosterPages) EXPECT_EQ(page, 0);
}

// The expected record is zeroed and filled by hand, so a field the defaults skip must be 0 in the
// returned record as well. The locale "00000809" is not in the Letter list, hence paper 9.
TEST(LocaleDefaultsTest, ADefaultRecordOfTheLibrarysOwnHoldsZerosWhereTheDefaultsNameNothing) {
  TZDEVMODE expected;
  std::memset(&expected, 0, sizeof expected);
  prefs::FillDefaultDevMode(expected, "00000809");
  const TZDEVMODE record = prefs::DefaultDevMode("00000809");
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
  EXPECT_EQ(record.dmPaperSize, 9);
  // FillDefaultDevMode does not write this field or the two below, so their zeros come from
  // DefaultDevMode's initialisation.
  EXPECT_EQ(record.dmPosterOverlap, 0);
  EXPECT_EQ(record.dmSaveCopies, 0);
  EXPECT_EQ(record.dmPrinterFriendlyName[0], '\0');
}

}  // namespace
