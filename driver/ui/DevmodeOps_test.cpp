// Devmodes from callers are outside input: records with every field and
// list out of range, public parts of any size, and private parts that claim
// to be the driver's, merged into a sound record. The result is always a
// record the rendering library can use.
#include "driver/ui/DevmodeOps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace driver::ui {
namespace {

DriverDevmode soundRecord() {
  DriverDevmode record{};
  record.pub.dmSpecVersion = kSpecVersion;
  record.pub.dmDriverVersion = kDriverVersion;
  record.pub.dmSize = kPublicSize;
  record.pub.dmDriverExtra = kPrivateSize;
  record.pub.dmFields = kDefaultFields;
  record.pub.dmPaperSize = DMPAPER_A4;
  record.pub.dmOrientation = DMORIENT_PORTRAIT;
  record.pub.dmCopies = 1;
  record.pub.dmMediaType = 1;
  record.dmPrivateSignature = record.dmPrivateSignature2 = record.dmPrivateSignature3 = kPrivateSignature;
  record.dmPrivateVersion = kPrivateVersion;
  record.dmMaxCopies = 99;
  record.dmResolution = 600;
  record.dmSourceList = {1, 7, 2, {7, 4}};
  record.dmQualityList = {1, 2, 3, {2, 1, 2}};
  record.dmResolutionList = {1, 600, 3, {600, 300, 600}};
  record.dmQualityValueList = {1, 600, 3, {600, 300, 600}};
  record.dmFirstQualityValue = 1;
  return record;
}

void expectUsable(const DriverDevmode& record) {
  EXPECT_NE(FindPaper(record.pub.dmPaperSize), nullptr) << record.pub.dmPaperSize;
  const DWORD media = record.pub.dmMediaType;
  EXPECT_TRUE((media >= 1 && media <= 3) || (media >= 258 && media <= 262) || media == 265 || media == 266 ||
              media == 269 || media == 257)
      << media;
  EXPECT_GE(record.pub.dmCopies, 1);
}

TEST(DevmodeOpsTest, HostileRecordsMergeIntoUsableOnes) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    // Room for the largest record a caller could claim.
    std::vector<BYTE> bytes(0x10000 + 0x10000);
    for (std::size_t i = 0; i < 2048; ++i) bytes[i] = static_cast<BYTE>(byte(random));
    auto* input = reinterpret_cast<DriverDevmode*>(bytes.data());
    switch (round % 3) {
      case 0:  // any public size
        break;
      case 1:  // a public record of the usual size
        input->pub.dmSize = kPublicSize;
        input->pub.dmDriverExtra = 0;
        break;
      default:  // a private part that passes for the driver's
        input->pub.dmSpecVersion = kSpecVersion;
        input->pub.dmSize = kPublicSize;
        input->pub.dmDriverExtra = kPrivateSize;
        input->dmPrivateVersion = kPrivateVersion;
        input->dmPrivateSignature = input->dmPrivateSignature2 = input->dmPrivateSignature3 = kPrivateSignature;
        break;
    }
    DriverDevmode record = soundRecord();
    MergeDevmode(record, input->pub);
    expectUsable(record);
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

// A custom size without area or beyond the extents is refused: the job
// gets the country's plain paper; one within them is kept.
TEST(DevmodeOpsTest, CustomPaperOfAnySizeGivesAGeometry) {
  for (DWORD size : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 2550u}) {
    DriverDevmode input = soundRecord();
    input.pub.dmFields |= DM_PAPERSIZE;
    input.pub.dmPaperSize = DMPAPER_CUSTOM;
    input.tz.dmCustomPaperWidth = size;
    input.tz.dmCustomPaperLength = size;
    input.dmCustomPaperFlags = PAPER_CUSTOM;
    DriverDevmode record = soundRecord();
    MergeDevmode(record, input.pub);
    const bool within = size == 2550u;
    EXPECT_EQ(record.pub.dmPaperSize == DMPAPER_CUSTOM, within) << size;
    EXPECT_GT(record.geometry.cxPaper, 0) << size;
    EXPECT_GT(record.geometry.cyPaper, 0) << size;
  }
}

// An application's devmode of this driver brings its private part whole:
// what the job takes of it is checked as its public fields are.
TEST(DevmodeOpsTest, AnApplicationsPrivatePartOutOfRangeIsBroughtBackBeforeTheJob) {
  struct Case {
    const char* name;
    SHORT copies;
    LONG tzCopies;
    SHORT orientation;
    LONG tzOrientation;
    bool custom;
    SHORT expectedCopies;
    LONG expectedTzCopies;
    SHORT expectedOrientation;
  };
  const Case cases[] = {
      {"copies 0", 0, 0, 1, 1, false, 2, 2, 1},
      {"copies -5", -5, -5, 1, 1, false, 2, 2, 1},
      {"copies 70000", static_cast<SHORT>(70000), 70000, 1, 1, false, 99, 99, 1},
      {"unknown orientation", 1, 1, 5, 5, false, 1, 1, 2},
      {"custom 0 x 0", 1, 1, 1, 1, true, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverDevmode record = soundRecord();
    record.pub.dmCopies = 2;
    record.tz.dmCopies = 2;
    record.pub.dmOrientation = DMORIENT_LANDSCAPE;
    record.tz.dmOrientation = DMORIENT_LANDSCAPE;
    DriverDevmode input = soundRecord();
    input.pub.dmCopies = c.copies;
    input.tz.dmCopies = c.tzCopies;
    input.pub.dmOrientation = c.orientation;
    input.tz.dmOrientation = c.tzOrientation;
    if (c.custom) {
      input.pub.dmPaperSize = DMPAPER_CUSTOM;
      input.tz.dmPaperSize = DMPAPER_CUSTOM;
      input.pub.dmPaperWidth = input.pub.dmPaperLength = 0;
      input.tz.dmCustomPaperWidth = input.tz.dmCustomPaperLength = 0;
    }
    MergeDevmode(record, input.pub);
    EXPECT_EQ(record.pub.dmCopies, c.expectedCopies);
    EXPECT_EQ(record.tz.dmCopies, c.expectedTzCopies);
    EXPECT_EQ(record.pub.dmOrientation, c.expectedOrientation);
    EXPECT_EQ(record.tz.dmOrientation, c.expectedOrientation);
    EXPECT_NE(record.pub.dmPaperSize, DMPAPER_CUSTOM);
    EXPECT_GT(record.geometry.cxPrintable, 0);
    EXPECT_GT(record.geometry.cyPrintable, 0);
    // Nothing the check would change is left.
    EXPECT_EQ(CheckDevmodeFields(record), 0);
  }
}

// A model whose quality ids are DMRES values: an application's DMRES_DRAFT
// selects the draft, and the preferences' record holds -1 for it.
TEST(DevmodeOpsTest, ADmresQualityIsHandedToThePreferencesAsItsValue) {
  DriverDevmode record = soundRecord();
  record.dmQualityList = {1, 0xFFFE, 3, {0xFFFE, 0xFFFF, 0xFFFE}};
  // The application's record is one of ours: its private part, lists and
  // all, comes along.
  DriverDevmode input = record;
  input.pub.dmPrintQuality = -1;
  MergeDevmode(record, input.pub);
  EXPECT_EQ(record.dmQualityId, 0xFFFF);
  EXPECT_EQ(record.dmResolution, 300);
  EXPECT_EQ(record.tz.dmPrintQuality, -1);
  // A value no list holds takes the default, as the preferences name it.
  input.pub.dmPrintQuality = -4;
  MergeDevmode(record, input.pub);
  EXPECT_EQ(record.tz.dmPrintQuality, -2);
}

TEST(DevmodeOpsTest, ValidationBringsSourceAndMediaToTheModel) {
  struct Case {
    const char* name;
    SHORT source;
    DWORD media;
    DWORD autoMedia;
    bool autoList;
    SHORT expectedSource;
    DWORD expectedMedia;
    DWORD expectedAutoMedia;
  };
  const Case cases[] = {
      {"known source and media", 4, 262, 0, false, 4, 262, 0},
      {"unknown source", 9, 1, 0, false, 7, 1, 0},
      {"pass-through source", 556, 1, 0, false, 556, 1, 0},
      {"automatic without a list", 7, 257, 1, false, 7, 1, 0},
      {"automatic on a source with sensing", 7, 257, 0, true, 7, 257, 1},
      {"automatic on a source without sensing", 4, 257, 1, true, 4, 1, 0},
      {"unknown media, sensing on", 7, 400, 1, true, 7, 257, 1},
      {"unknown media, sensing off", 7, 400, 0, true, 7, 1, 0},
  };
  for (const Case& c : cases) {
    DriverDevmode record = soundRecord();
    record.pub.dmDefaultSource = c.source;
    record.pub.dmMediaType = c.media;
    record.tz.dmAutoMedia = c.autoMedia;
    if (c.autoList) record.dmAutoMediaList = {1, 7, 1, {7}};
    ValidateDevmode(record);
    EXPECT_EQ(record.pub.dmDefaultSource, c.expectedSource) << c.name;
    EXPECT_EQ(record.pub.dmMediaType, c.expectedMedia) << c.name;
    EXPECT_EQ(record.tz.dmAutoMedia, c.expectedAutoMedia) << c.name;
  }
  // A model without sources takes the list's default for any source.
  DriverDevmode record = soundRecord();
  record.dmSourceList = {0, 5, 0, {}};
  record.pub.dmDefaultSource = 7;
  ValidateDevmode(record);
  EXPECT_EQ(record.pub.dmDefaultSource, 5);
}

}  // namespace
}  // namespace driver::ui
