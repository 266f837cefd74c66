// The print record of the advanced settings: the printer DEVMODE's public
// part copied into it whatever the block's size, the creators' records, the
// sheet's comparison and write-back, and the ranges of its fields.
#include "center/app/settings/AdvPrintSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace center::settings;

namespace {

// Neither 0 nor the 0x5A that the targets are prefilled with, so a copied, a zeroed and an
// untouched byte can be told apart.
constexpr BYTE kPattern = 0xA5;

// A printer DEVMODE block of exactly `size` bytes (so that reading past it
// is caught), every byte the pattern but the size fields.
std::vector<BYTE> printerBlock(size_t size, WORD declaredSize, WORD driverExtra) {
  // The declared size is written independently of the real one, so a block can claim more or less
  // than it holds. The size fields end where dmFields begins, at byte 40; a smaller block keeps
  // the pattern throughout, as writing them would run past the vector.
  std::vector<BYTE> block(size, kPattern);
  if (size >= offsetof(DEVMODEA, dmFields)) {
    std::memcpy(block.data() + offsetof(DEVMODEA, dmSize), &declaredSize, sizeof declaredSize);
    std::memcpy(block.data() + offsetof(DEVMODEA, dmDriverExtra), &driverExtra, sizeof driverExtra);
  }
  return block;
}

// Bytes 36 to 39, two WORDs. The copy rewrites them to 156 and 0 whatever the block said, so a
// byte-by-byte comparison with the source has to leave them out.
bool isSizeField(size_t offset) {
  return (offset >= offsetof(DEVMODEA, dmSize) && offset < offsetof(DEVMODEA, dmSize) + 2) ||
         (offset >= offsetof(DEVMODEA, dmDriverExtra) && offset < offsetof(DEVMODEA, dmDriverExtra) + 2);
}

// Already in the record's own form, dmSize 156 and no driver extra, so a copy must equal it byte
// for byte and the tests can use it as the expected value. Collation is off here so that the copy
// panel's switching it on shows.
DEVMODEA printerDevMode() {
  DEVMODEA devMode{};
  std::memcpy(devMode.dmDeviceName, "Office AIO", sizeof "Office AIO");
  devMode.dmSize = sizeof(DEVMODEA);
  devMode.dmPaperSize = AIO_PAPER_LETTER;
  devMode.dmPrintQuality = -3;
  devMode.dmCopies = 2;
  devMode.dmCollate = 0;
  devMode.dmMediaType = 3;
  return devMode;
}

// Starts a record with stale, non-zero bytes: a creator that leaves a field unwritten, or a
// failing one that writes something, then shows up in a memcmp.
AIO_ADV_PRINT_SETTINGS filledRecord() {
  AIO_ADV_PRINT_SETTINGS record;
  std::memset(&record, 0x11, sizeof record);
  return record;
}

}  // namespace

// The count copied is the smallest of 156, the block's size and its dmSize. A 200-byte block
// declaring 148 gives 148 bytes, and bytes 148 to 155 must be zero although the block holds the
// pattern there too. A 100-byte block declaring 156 gives 100.
TEST(AdvPrintSettings, APrinterDevModeGivesOnlyTheBytesItsPublicPartHoldsTheRestZero) {
  const struct {
    const char* what;
    size_t blockSize;
    WORD declared;
    WORD driverExtra;
    size_t copied;
  } cases[] = {
      {"the record's own form", 156, 156, 0, 156},
      {"a driver's private part behind it", 156 + 64, 156, 64, 156},
      {"a block smaller than the record", 124, 124, 0, 124},
      {"an older public part, then the driver's bytes", 200, 148, 52, 148},
      {"a block shorter than it says", 100, 156, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BYTE> block = printerBlock(c.blockSize, c.declared, c.driverExtra);
    DEVMODEA copy;
    // The target must not start as zero, or a tail that the copy forgot to clear would pass for a
    // cleared one.
    std::memset(&copy, 0x5A, sizeof copy);
    ASSERT_EQ(copyPublicDevMode(block.data(), block.size(), copy), ERROR_SUCCESS);
    EXPECT_EQ(copy.dmSize, 156);
    EXPECT_EQ(copy.dmDriverExtra, 0);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&copy);
    for (size_t i = 0; i < sizeof copy; ++i) {
      if (isSizeField(i)) continue;
      // An ASSERT stops at the first wrong byte instead of reporting up to 156 of them.
      ASSERT_EQ(bytes[i], i < c.copied ? kPattern : 0) << "byte " << i;
    }
  }
}

// The least accepted size is 44, the end of dmFields. Both the block's real size and its dmSize
// are tried at 43, one byte below, while the other is a full 156, so neither check can stand in
// for the other.
TEST(AdvPrintSettings, NoDevModeOrOneWithoutItsFieldsIsRefusedAndChangesNothing) {
  const std::vector<BYTE> tooShort = printerBlock(offsetof(DEVMODEA, dmFields) + 3, 156, 0);
  const std::vector<BYTE> sayingTooLittle = printerBlock(156, offsetof(DEVMODEA, dmFields) + 3, 0);
  const std::vector<BYTE> sayingNothing = printerBlock(156, 0, 0);
  DEVMODEA copy;
  std::memset(&copy, 0x5A, sizeof copy);
  EXPECT_EQ(copyPublicDevMode(nullptr, 156, copy), ERROR_INVALID_PARAMETER);
  for (const auto* block : {&tooShort, &sayingTooLittle, &sayingNothing}) {
    EXPECT_EQ(copyPublicDevMode(block->data(), block->size(), copy), ERROR_INVALID_PARAMETER);
  }
  // Two bytes of the 0x5A fill read as one WORD: a refused block must not even have its sizes
  // normalised to 156.
  EXPECT_EQ(copy.dmSize, 0x5A5A);

  AIO_ADV_PRINT_SETTINGS record = filledRecord();
  const AIO_ADV_PRINT_SETTINGS before = record;
  // Both creators must refuse before they clear or fill anything, since the caller's record is
  // compared whole afterwards.
  EXPECT_EQ(makePageBasePrintSettings(nullptr, 0, 5, 2, record), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(makeCopyPanelPrintSettings(AIO_PRINT_LAYOUT{}, tooShort.data(), tooShort.size(), record),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

// A paper of 0 means none was chosen and keeps the printer's letter size; 5 or A4 replaces it. The
// output block has to come out all zero despite the filled start.
TEST(AdvPrintSettings, ThePageBaseRecordIsTheDevModeWithThePagesPaperAndListMode) {
  const DEVMODEA printer = printerDevMode();
  const struct {
    SHORT paper;
    int mode;
    SHORT expectedPaper;
  } cases[] = {{0, AIO_PAPER_PAGE_LETTER_A4, AIO_PAPER_LETTER},
               {5, AIO_PAPER_PAGE_NO_BORDERLESS, 5},
               {AIO_PAPER_A4, AIO_PAPER_PAGE_ALBUM, AIO_PAPER_A4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    AIO_ADV_PRINT_SETTINGS record = filledRecord();
    ASSERT_EQ(makePageBasePrintSettings(&printer, sizeof printer, c.paper, c.mode, record), ERROR_SUCCESS);
    AIO_ADV_PRINT_SETTINGS expected{};
    expected.nPaperPageMode = c.mode;
    expected.devMode = printer;
    expected.devMode.dmPaperSize = c.expectedPaper;
    // A raw byte comparison works because the record has no padding: 56 bytes of output, 4 of list
    // mode and 156 of DEVMODE make up its 216.
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
  }
}

// Collation must be 1 though the printer's DEVMODE says 0, and the rest of that DEVMODE must
// arrive unchanged.
TEST(AdvPrintSettings, TheCopyPanelRecordCarriesItsOutputBlockAndCollates) {
  const DEVMODEA printer = printerDevMode();
  AIO_PRINT_LAYOUT output;
  output.layoutKind = AIO_LAYOUT_FIT_TO_SIZE;
  output.outputWidth = 4.0f;
  output.outputHeight = 6.0f;
  output.paperWidth = 8.5f;
  output.paperHeight = 11.0f;
  AIO_ADV_PRINT_SETTINGS record = filledRecord();
  ASSERT_EQ(makeCopyPanelPrintSettings(output, &printer, sizeof printer, record), ERROR_SUCCESS);
  AIO_ADV_PRINT_SETTINGS expected{};
  expected.output = output;
  expected.devMode = printer;
  expected.devMode.dmCollate = 1;
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
  EXPECT_EQ(record.nPaperPageMode, AIO_PAPER_PAGE_FULL);
}

// Every row changes one field of a fresh copy, and its flag is the answer expected from both the
// comparison and the write-back. The new values must differ from printerDevMode's, such as quality
// -4 against its -3, or the row would prove nothing.
TEST(AdvPrintSettings, TheSheetComparesTheOutputBlockTheListModeAndFourDevModeFields) {
  using Change = std::function<void(AIO_ADV_PRINT_SETTINGS&)>;
  const struct {
    const char* field;
    Change change;
    bool compared;
  } cases[] = {
      {"nOutputMode", [](auto& r) { r.output.layoutKind = 2; }, true},
      {"nImagePlacement", [](auto& r) { r.output.position = 2; }, true},
      {"nZoomPercent", [](auto& r) { r.output.percentage = 50; }, true},
      {"fOutputWidth", [](auto& r) { r.output.outputWidth = 5.0f; }, true},
      {"fOutputHeight", [](auto& r) { r.output.outputHeight = 7.0f; }, true},
      {"fPaperOutputWidth", [](auto& r) { r.output.paperWidth = 8.0f; }, true},
      {"fPaperOutputHeight", [](auto& r) { r.output.paperHeight = 10.0f; }, true},
      {"nRotation", [](auto& r) { r.output.rotation = 90; }, true},
      {"the spare word", [](auto& r) { r.output.unread = 1; }, true},
      {"nPosterSize", [](auto& r) { r.output.posterSize = 3; }, true},
      {"bPosterOption", [](auto& r) { r.output.posterCropMarks = 1; }, true},
      {"nPagesPerSheet", [](auto& r) { r.output.pagesPerSheet = 4; }, true},
      {"bReverseOrder", [](auto& r) { r.output.pageOrder = 1; }, true},
      {"bBorderless", [](auto& r) { r.output.keepPaperSize = 1; }, true},
      {"nPaperPageMode", [](auto& r) { r.nPaperPageMode = 3; }, true},
      {"dmPaperSize", [](auto& r) { r.devMode.dmPaperSize = AIO_PAPER_A4; }, true},
      {"dmMediaType", [](auto& r) { r.devMode.dmMediaType = 257; }, true},
      {"dmPrintQuality", [](auto& r) { r.devMode.dmPrintQuality = -4; }, true},
      {"dmCollate", [](auto& r) { r.devMode.dmCollate = 1; }, true},
      {"dmCopies", [](auto& r) { r.devMode.dmCopies = 9; }, false},
      {"dmOrientation", [](auto& r) { r.devMode.dmOrientation = 2; }, false},
      {"dmDeviceName", [](auto& r) { r.devMode.dmDeviceName[0] = 'X'; }, false},
      {"a width of -0 for 0", [](auto& r) { r.output.outputWidth = -0.0f; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    AIO_ADV_PRINT_SETTINGS caller{};
    caller.devMode = printerDevMode();
    AIO_ADV_PRINT_SETTINGS working = caller;
    c.change(working);
    EXPECT_EQ(printSettingsDiffer(working, caller), c.compared);
    // Kept aside because applyPrintChanges may overwrite the caller, and the unchanged rows need
    // its earlier bytes.
    const AIO_ADV_PRINT_SETTINGS before = caller;
    EXPECT_EQ(applyPrintChanges(working, caller), c.compared);
    // A change replaces the whole record; no change leaves it as it was,
    // even in the fields the sheet does not compare.
    const AIO_ADV_PRINT_SETTINGS& expected = c.compared ? working : before;
    // Bytes are compared, not fields, so the -0 row is strict: -0 equals 0 as a float but has its
    // sign bit set, and the caller must still hold the plain 0.
    EXPECT_EQ(std::memcmp(&caller, &expected, sizeof caller), 0);
  }
}

// The copy count is not compared, so 5 copies alone would be dropped on OK. The paper size, which
// is compared, makes the records differ, and the whole working copy then goes over with the copies
// in it.
TEST(AdvPrintSettings, AChangedFieldBringsTheUncomparedOnesAlong) {
  AIO_ADV_PRINT_SETTINGS caller{};
  caller.devMode = printerDevMode();
  AIO_ADV_PRINT_SETTINGS working = caller;
  working.devMode.dmCopies = 5;
  working.devMode.dmPaperSize = 5;
  ASSERT_TRUE(applyPrintChanges(working, caller));
  EXPECT_EQ(caller.devMode.dmCopies, 5);
  EXPECT_EQ(caller.devMode.dmPaperSize, 5);
}

// The all-zero record is itself in range, so in each failing row the changed value alone is at
// fault and the name reported must be its own. Several ranges depend on the output mode: zoom 0 is
// fine in mode 2, while mode 1 asks for 25 to 400.
TEST(AdvPrintSettings, FieldsOutsideTheirRangesAreNamed) {
  using Change = std::function<void(AIO_ADV_PRINT_SETTINGS&)>;
  const struct {
    const char* what;
    Change change;
    const char* field;  // null: in range
  } cases[] = {
      {"an all-zero record", [](auto&) {}, nullptr},
      {"zoom 25",
       [](auto& r) {
         // Mode 1 is the zoom mode, and 25 is the lowest zoom it takes: the limit itself is in
         // range.
         r.output.layoutKind = 1;
         r.output.percentage = 25;
       },
       nullptr},
      {"zoom 401",
       [](auto& r) {
         r.output.layoutKind = 1;
         // One above the highest zoom of 400.
         r.output.percentage = 401;
       },
       "nZoomPercent"},
      {"zoom 0 outside zoom mode", [](auto& r) { r.output.layoutKind = 2; }, nullptr},
      {"output mode 7", [](auto& r) { r.output.layoutKind = 7; }, "nOutputMode"},
      {"output mode -1", [](auto& r) { r.output.layoutKind = -1; }, "nOutputMode"},
      {"placement 3", [](auto& r) { r.output.position = 3; }, "nImagePlacement"},
      {"a width of no number", [](auto& r) { r.output.outputWidth = NAN; }, "fOutputWidth"},
      {"a negative paper height", [](auto& r) { r.output.paperHeight = -1.0f; }, "fPaperOutputHeight"},
      {"rotation 270", [](auto& r) { r.output.rotation = 270; }, nullptr},
      {"rotation 45", [](auto& r) { r.output.rotation = 45; }, "nRotation"},
      {"poster 4 by 4",
       [](auto& r) {
         // Mode 5 is the poster mode; without it the tile count would not be put to the test, as
         // the all-zero record shows by passing with 0 tiles.
         r.output.layoutKind = 5;
         r.output.posterSize = 4;
       },
       nullptr},
      {"poster 5 by 5",
       [](auto& r) {
         r.output.layoutKind = 5;
         r.output.posterSize = 5;
       },
       "nPosterSize"},
      {"16 pages a sheet",
       [](auto& r) {
         // Mode 6 is the N-up mode, and 16 is the largest count it takes.
         r.output.layoutKind = 6;
         r.output.pagesPerSheet = 16;
       },
       nullptr},
      {"5 pages a sheet",
       [](auto& r) {
         r.output.layoutKind = 6;
         // Lies between the allowed 4 and 8, so a check of just the lowest and highest count would
         // let it through.
         r.output.pagesPerSheet = 5;
       },
       "nPagesPerSheet"},
      {"pages a sheet outside N-up", [](auto& r) { r.output.pagesPerSheet = 2; }, "nPagesPerSheet"},
      {"list mode 5", [](auto& r) { r.nPaperPageMode = 5; }, "nPaperPageMode"},
      {"collate 2", [](auto& r) { r.devMode.dmCollate = 2; }, "dmCollate"},
      {"high quality", [](auto& r) { r.devMode.dmPrintQuality = -4; }, nullptr},
      {"600 dpi", [](auto& r) { r.devMode.dmPrintQuality = 600; }, nullptr},
      {"quality -5", [](auto& r) { r.devMode.dmPrintQuality = -5; }, "dmPrintQuality"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AIO_ADV_PRINT_SETTINGS record{};
    c.change(record);
    // Starts as null so that a record in range can be seen to leave the caller's pointer alone.
    const char* field = nullptr;
    EXPECT_EQ(checkPrintSettings(record, &field), c.field ? ERROR_INVALID_DATA : ERROR_SUCCESS);
    // Compared as strings, since comparing the pointers would compare addresses; a null is
    // replaced first because std::string cannot be built from one.
    EXPECT_EQ(std::string(field ? field : ""), std::string(c.field ? c.field : ""));
  }
}
