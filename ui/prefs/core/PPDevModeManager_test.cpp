/*
 * Checks that PPDevModeManager carries a TZDEVMODE through its paper, quality and layout groups
 * and back. The common path is that CopyFromDevMode fills the groups, a test may then change
 * single slots, and CopyToDevMode writes the groups into a target record that is compared field by
 * field or byte by byte. Other tests look at what the manager derives by itself: the poster flags,
 * the default sizes of the user's locale and the cut printer name. Each test builds its own
 * managers and sets slots directly, without calling CheckConflicts.
 */
#include "ui/prefs/core/PPDevModeManager.h"

#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A record whose every 32-bit field holds its own offset, so that a field
// that lands in the wrong place shows.
TZDEVMODE distinctRecord() {
  TZDEVMODE record;
  // The numbered words begin 256 bytes in, behind the printer name, and count up from 1000: the
  // first is 1000, the next 1001. No two of them are equal, so two swapped fields show up in a
  // comparison.
  auto* words = reinterpret_cast<LONG*>(reinterpret_cast<BYTE*>(&record) + 256);
  for (std::size_t i = 0; i < (sizeof record - 256) / 4; ++i) words[i] = static_cast<LONG>(1000 + i);
  std::memset(record.dmPrinterFriendlyName, 0, sizeof record.dmPrinterFriendlyName);
  std::strcpy(record.dmPrinterFriendlyName, "Office Printer");
  return record;
}

using prefs::testing::SetUserLocale;

TEST(PPDevModeManagerTest, ARecordLoadedAndWrittenBackComesBackWholeAndKeepsTheFieldsNoGroupHolds) {
  const TZDEVMODE input = distinctRecord();
  PPDevModeManager manager;
  EXPECT_EQ(manager.CopyFromDevMode(&input), 1);
  EXPECT_EQ(std::string(manager.GetPrinterName()), "Office Printer");
  EXPECT_EQ(manager.GetReturnState(), input.dmReturnState);

  TZDEVMODE output;
  // The target is filled with a pattern instead of zeros, so a field that CopyToDevMode leaves
  // alone reads 0x77777777 and cannot be mistaken for one that was written as 0.
  std::memset(&output, 0x77, sizeof output);
  EXPECT_EQ(manager.CopyToDevMode(&output), &output);
  EXPECT_STREQ(output.dmPrinterFriendlyName, "Office Printer");
  // Fields that no group holds keep what the target had.
  const LONG kept = 0x77777777;
  for (LONG TZDEVMODE::*field :
       {&TZDEVMODE::dmPosterOverlap, &TZDEVMODE::dmBookletUnscaledPaperSize, &TZDEVMODE::dmBookletScaledPaperSize,
        &TZDEVMODE::dmBookletFoldMarks, &TZDEVMODE::dmFitToPaperSize, &TZDEVMODE::dmSequenceBeginRight,
        &TZDEVMODE::dmSequenceBeginBottom, &TZDEVMODE::dmSequenceVertical})
    EXPECT_EQ(output.*field, kept);
  // Every other field is the input's.
  TZDEVMODE expected = input;
  // Patching the unheld fields into a copy of the input lets one memcmp judge all the remaining
  // fields. A field newly carried by a group has to leave both this list and the one above.
  for (LONG TZDEVMODE::*field :
       {&TZDEVMODE::dmPosterOverlap, &TZDEVMODE::dmBookletUnscaledPaperSize, &TZDEVMODE::dmBookletScaledPaperSize,
        &TZDEVMODE::dmBookletFoldMarks, &TZDEVMODE::dmFitToPaperSize, &TZDEVMODE::dmSequenceBeginRight,
        &TZDEVMODE::dmSequenceBeginBottom, &TZDEVMODE::dmSequenceVertical})
    expected.*field = kept;
  // The comparison starts behind the name, which was checked as a string above; what follows the
  // name's closing zero is not judged here.
  EXPECT_EQ(std::memcmp(&expected.dmReturnState, &output.dmReturnState, sizeof output - 256), 0);
}

// Each case loads a fresh record, makes one change in one group, writes back into the same record
// and looks at one field. The loaded words start at 1000, so an expected value below that cannot
// be left over from loading.
TEST(PPDevModeManagerTest, EachGroupChangeReachesItsRecordField) {
  struct Case {
    const char* name;
    std::function<void(PPDevModeManager&)> change;
    LONG TZDEVMODE::*field;
    LONG expected;
  };
  // The groups share one class, so an accessor's name does not tell which field it reaches.
  // SetJFOption carries the custom width on the paper group but dmJFOption on the layout group,
  // and SetDefaultSource on the layout group carries the pages per sheet. The custom length and
  // width slots hold the bits of a float: 2550.9f is stored as its bit pattern and written as
  // 2550, with the fraction dropped, while -5.0f is written as 0.
  const Case cases[] = {
      // paper group
      {"paper source", [](PPDevModeManager& m) { m.Paper().SetDefaultSource(4); }, &TZDEVMODE::dmDefaultSource, 4},
      {"paper size", [](PPDevModeManager& m) { m.Paper().SetPaperSize(20); }, &TZDEVMODE::dmPaperSize, 20},
      {"custom length", [](PPDevModeManager& m) { m.Paper().SetPosterColumns(std::bit_cast<LONG>(2550.9f)); },
       &TZDEVMODE::dmCustomPaperLength, 2550},
      {"custom width", [](PPDevModeManager& m) { m.Paper().SetJFOption(std::bit_cast<LONG>(3300.0f)); },
       &TZDEVMODE::dmCustomPaperWidth, 3300},
      {"negative custom width", [](PPDevModeManager& m) { m.Paper().SetJFOption(std::bit_cast<LONG>(-5.0f)); },
       &TZDEVMODE::dmCustomPaperWidth, 0},
      {"units", [](PPDevModeManager& m) { m.Paper().SetCustomPaperUnits(2); }, &TZDEVMODE::dmCustomPaperUnits, 2},
      {"saved media", [](PPDevModeManager& m) { m.Paper().SetSavedMediaType(3); }, &TZDEVMODE::dmSaveMediaType, 3},
      {"saved size", [](PPDevModeManager& m) { m.Paper().SetSavedPaperSize(9); }, &TZDEVMODE::dmSavePaperSize1, 9},
      {"media", [](PPDevModeManager& m) { m.Paper().SetMediaType(258); }, &TZDEVMODE::dmMediaType, 258},
      {"media 1", [](PPDevModeManager& m) { m.Paper().SetMediaType1(3); }, &TZDEVMODE::dmMediaType1, 3},
      {"media 2", [](PPDevModeManager& m) { m.Paper().SetMediaType2(2); }, &TZDEVMODE::dmMediaType2, 2},
      {"media 2 changed", [](PPDevModeManager& m) { m.Paper().SetUpdateMediaType2(1); }, &TZDEVMODE::dmUpdateMediaType2,
       1},
      {"category", [](PPDevModeManager& m) { m.Paper().SetPaperCategory(0x10000000); }, &TZDEVMODE::dmPaperCategory,
       0x10000000},
      {"extra 1", [](PPDevModeManager& m) { m.Paper().SetExtraPaperValue1(1); }, &TZDEVMODE::dmExtraPaperValue1, 1},
      {"extra 2", [](PPDevModeManager& m) { m.Paper().SetExtraPaperValue2(1); }, &TZDEVMODE::dmExtraPaperValue2, 1},
      {"region", [](PPDevModeManager& m) { m.Paper().SetSlot(21, 3); }, &TZDEVMODE::dmRegion, 3},
      // quality group
      {"colour mode", [](PPDevModeManager& m) { m.Quality().SetSlot(0, 1); }, &TZDEVMODE::dmColorMode, 1},
      {"orientation", [](PPDevModeManager& m) { m.Quality().SetSlot(1, 2); }, &TZDEVMODE::dmOrientation, 2},
      {"quality", [](PPDevModeManager& m) { m.Quality().SetSlot(3, -4); }, &TZDEVMODE::dmPrintQuality, -4},
      {"copies", [](PPDevModeManager& m) { m.Quality().SetSlot(6, 12); }, &TZDEVMODE::dmCopies, 12},
      {"collate", [](PPDevModeManager& m) { m.Quality().SetSlot(10, 0); }, &TZDEVMODE::dmCollate, 0},
      {"halftoning", [](PPDevModeManager& m) { m.Quality().SetSlot(12, 2); }, &TZDEVMODE::dmHalftoning, 2},
      {"manual sharpening", [](PPDevModeManager& m) { m.Quality().SetSlot(17, 6); },
       &TZDEVMODE::dmManualImageSharpeningValue, 6},
      // layout group
      {"pages per sheet", [](PPDevModeManager& m) { m.Layout().SetDefaultSource(4); }, &TZDEVMODE::dmNupPages, 4},
      {"layout", [](PPDevModeManager& m) { m.Layout().SetJFOption(2); }, &TZDEVMODE::dmJFOption, 2},
      {"colour", [](PPDevModeManager& m) { m.Layout().SetColor(1); }, &TZDEVMODE::dmColor, 1},
      {"two-sided", [](PPDevModeManager& m) { m.Layout().SetDuplex(3); }, &TZDEVMODE::dmDuplex, 3},
      {"mirror", [](PPDevModeManager& m) { m.Layout().SetMirror(1); }, &TZDEVMODE::dmMirror, 1},
      {"crop marks", [](PPDevModeManager& m) { m.Layout().SetMediaType1(1); }, &TZDEVMODE::dmPosterCropMarks, 1},
  };
  for (const Case& c : cases) {
    TZDEVMODE record = distinctRecord();
    PPDevModeManager manager;
    manager.CopyFromDevMode(&record);
    c.change(manager);
    manager.CopyToDevMode(&record);
    EXPECT_EQ(record.*c.field, c.expected) << c.name;
  }
}

// Some slots are filled for use during the run only. Loading puts dmDuplex into the layout group's
// saved size slot and dmDefaultSource into the paper group's mirror slot, and changing either must
// not reach the record.
TEST(PPDevModeManagerTest, TheWorkSlotsAndTheLoadedDuplexAreNeverWritten) {
  TZDEVMODE record = distinctRecord();
  const TZDEVMODE before = record;
  PPDevModeManager manager;
  manager.CopyFromDevMode(&record);
  EXPECT_EQ(manager.Layout().GetSavedPaperSize(), record.dmDuplex);
  EXPECT_EQ(manager.Paper().GetMirror(), record.dmDefaultSource);
  manager.Layout().SetSavedPaperSize(77);
  manager.Paper().SetWorkValue(77);
  // Paper slot 8 holds the locale's banner size and quality slot 14 is the work copy of the
  // automatic-media state; neither has a field in the record.
  manager.Paper().SetSlot(8, 77);
  manager.Quality().SetSlot(14, 77);
  manager.CopyToDevMode(&record);
  // Source and target are the same record, so even the fields that no group holds must match and
  // the whole record can be compared.
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

// Layout slots 15, 16 and 17 stand for 2x2, 3x3 and 4x4 posters. With a tile chosen, 3x3 gives 0,
// 1, 0; other shapes such as 2x3 or 5x5 leave the slots as they were. With no tile chosen, 3x3
// clears all three.
TEST(PPDevModeManagerTest, ThePosterFlagsFollowTheChosenTiles) {
  struct Case {
    LONG rows;
    LONG columns;
    bool tile;
    LONG flags[3];
  };
  // The manager starts with the flags 0; a first load sets them 7, 7, 7 to
  // show which loads leave them.
  const Case cases[] = {{2, 2, true, {1, 0, 0}}, {3, 3, true, {0, 1, 0}}, {4, 4, true, {0, 0, 1}},
                        {2, 3, true, {7, 7, 7}}, {5, 5, true, {7, 7, 7}}, {3, 3, false, {0, 0, 0}}};
  for (const Case& c : cases) {
    PPDevModeManager manager;
    for (int slot : {15, 16, 17}) manager.Layout().SetSlot(slot, 7);
    TZDEVMODE record{};
    record.dmPosterRows = c.rows;
    record.dmPosterColumns = c.columns;
    // One nonzero entry anywhere in the page list is meant to count as a chosen tile, so an entry
    // other than the first is used.
    if (c.tile) record.dmPosterPages[5] = 1;
    manager.CopyFromDevMode(&record);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager.Layout().GetSlot(15 + i), c.flags[i]) << c.rows << "x" << c.columns;
  }
}

TEST(PPDevModeManagerTest, TheLocaleChoosesTheDefaultSizesAndALoadedRecordReplacesThePlainSlot) {
  struct Case {
    const char* locale;
    LONG plain, banner, envelope, borderless;
  };
  for (const Case& c : {Case{"00000409", 1, 274, 20, 296}, Case{"00001009", 1, 274, 20, 296},
                        Case{"00000809", 9, 275, 27, 297}, Case{"0000280A", 9, 275, 27, 297}}) {
    // The locale has to be set before the manager is built, because the defaults are expected
    // straight after construction.
    SetUserLocale(c.locale);
    PPDevModeManager manager;
    EXPECT_EQ(manager.GetDefaultPlainSize(), c.plain) << c.locale;
    EXPECT_EQ(manager.GetDefaultBannerSize(), c.banner) << c.locale;
    EXPECT_EQ(manager.GetDefaultBorderlessSize(), c.borderless) << c.locale;
    EXPECT_EQ(manager.Paper().GetSlot(9), c.plain) << c.locale;
    EXPECT_EQ(manager.Paper().GetSlot(8), c.banner) << c.locale;
    EXPECT_EQ(manager.Paper().GetSlot(10), c.envelope) << c.locale;
    EXPECT_EQ(manager.Paper().GetSlot(11), c.borderless) << c.locale;
    // The plain size is kept twice. Loading replaces paper slot 9 with dmSavePaperSize1, here 5,
    // while GetDefaultPlainSize goes on answering the locale's size.
    TZDEVMODE record{};
    record.dmSavePaperSize1 = 5;
    manager.CopyFromDevMode(&record);
    EXPECT_EQ(manager.Paper().GetSlot(9), 5);
    EXPECT_EQ(manager.GetDefaultPlainSize(), c.plain);
  }
}

TEST(PPDevModeManagerTest, AFullNameWithoutItsZeroIsCutTo255Characters) {
  TZDEVMODE record{};
  // All 256 bytes are set, so no zero ends the name. Index 254 is then the last character kept and
  // index 255 must be the closing zero.
  std::memset(record.dmPrinterFriendlyName, 'N', sizeof record.dmPrinterFriendlyName);
  PPDevModeManager manager;
  manager.CopyFromDevMode(&record);
  EXPECT_EQ(std::string(manager.GetPrinterName()).size(), 255u);
  TZDEVMODE output{};
  manager.CopyToDevMode(&output);
  EXPECT_EQ(output.dmPrinterFriendlyName[254], 'N');
  EXPECT_EQ(output.dmPrinterFriendlyName[255], '\0');
}

}  // namespace
