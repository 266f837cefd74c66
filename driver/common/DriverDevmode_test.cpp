// The driver devmode: its stored layout, defaults from the model and the
// edition, validity, the paper table, conversions, and model data that does
// not fit the record.
#include "driver/common/DriverDevmode.h"

#include "driver/testing/DevmodeFixture.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace driver {
namespace {

// Writes the country code to the current user's international settings as text. ASSERT_EQ returns
// only from this helper, so a failed key creation is reported but the calling test goes on.
// Nothing here puts the old value back: the last country set stays for whatever runs later.
void setCountry(const char* code) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // The byte count includes the terminating zero, as REG_SZ data needs: "55" is stored as 3 bytes.
  RegSetValueExA(key, "iCountry", 0, REG_SZ, reinterpret_cast<const BYTE*>(code),
                 static_cast<DWORD>(std::strlen(code) + 1));
  RegCloseKey(key);
}

// The stored layout: where each field sits in the 1700 bytes.
TEST(DriverDevmodeTest, TheStoredLayoutKeepsEveryFieldAtItsOffset) {
  // Offsets count from the start of the whole record, so a private field sits at its private
  // offset plus 220. The eight lists of 28 bytes follow each other: the first starts at 1472, the
  // fourth at 1472 + 3 * 28 = 1556, the last at 1668, and it ends at 1696, where the third
  // signature begins.
  const struct {
    const char* field;
    std::size_t offset;
    std::size_t expected;
  } cases[] = {
      {"dmFields", offsetof(DriverDevmode, pub.dmFields), 72},
      {"dmPaperSize", offsetof(DriverDevmode, pub.dmPaperSize), 78},
      {"dmMediaType", offsetof(DriverDevmode, pub.dmMediaType), 196},
      {"TZDEVMODE", offsetof(DriverDevmode, tz), 220},
      {"tz.dmReturnState", offsetof(DriverDevmode, tz.dmReturnState), 476},
      {"tz.dmRegion", offsetof(DriverDevmode, tz.dmRegion), 584},
      {"tz.dmPosterPages", offsetof(DriverDevmode, tz.dmPosterPages), 608},
      {"tz.dmNupPageBorders", offsetof(DriverDevmode, tz.dmNupPageBorders), 744},
      {"dmPrivateSignature", offsetof(DriverDevmode, dmPrivateSignature), 816},
      {"dmDriverName", offsetof(DriverDevmode, dmDriverName), 820},
      {"dmPrivateVersion", offsetof(DriverDevmode, dmPrivateVersion), 852},
      {"dmPrivateSignature2", offsetof(DriverDevmode, dmPrivateSignature2), 856},
      {"dmQualityId", offsetof(DriverDevmode, dmQualityId), 860},
      {"dmResolution", offsetof(DriverDevmode, dmResolution), 862},
      {"cxPaper", offsetof(DriverDevmode, geometry.cxPaper), 864},
      {"ulPaperCode", offsetof(DriverDevmode, geometry.ulPaperCode), 904},
      {"dmAvailPhys", offsetof(DriverDevmode, dmAvailPhys), 908},
      {"dmCustomPaperFlags", offsetof(DriverDevmode, dmCustomPaperFlags), 912},
      {"dmMetricDefault", offsetof(DriverDevmode, dmMetricDefault), 916},
      {"dmSpoolMode", offsetof(DriverDevmode, dmSpoolMode), 919},
      {"dmPageContent", offsetof(DriverDevmode, dmPageContent), 920},
      {"dmScannerJob", offsetof(DriverDevmode, dmScannerJob), 924},
      {"dmPagesPerMinute", offsetof(DriverDevmode, dmPagesPerMinute), 928},
      {"dmHelpTopic", offsetof(DriverDevmode, dmHelpTopic), 948},
      {"dmUsageLog", offsetof(DriverDevmode, dmUsageLog), 950},
      {"dmUsageLogFile", offsetof(DriverDevmode, dmUsageLogFile), 952},
      {"dmRegistryRoot", offsetof(DriverDevmode, dmRegistryRoot), 1212},
      {"dmSourceList", offsetof(DriverDevmode, dmSourceList), 1472},
      {"dmQualityList", offsetof(DriverDevmode, dmQualityList), 1556},
      {"dmPrintModeList", offsetof(DriverDevmode, dmPrintModeList), 1668},
      {"dmPrivateSignature3", offsetof(DriverDevmode, dmPrivateSignature3), 1696},
  };
  // EXPECT rather than ASSERT lets the loop go on, so one run names every field that moved.
  for (const auto& each : cases) EXPECT_EQ(each.offset, each.expected) << each.field;
  EXPECT_EQ(sizeof(DriverDevmode), 1700u);
}

// The expected values are mostly literals instead of the header's constants, so a change to a
// constant such as kDefaultFields fails here rather than passing along with the code.
TEST(DriverDevmodeTest, DefaultsComeFromTheModelTheEditionAndThePreferences) {
  const DriverDevmode record = testing::DefaultDevmode();
  EXPECT_TRUE(IsValidDriverDevmode(record));
  EXPECT_EQ(record.pub.dmSpecVersion, 0x401);
  EXPECT_EQ(record.pub.dmDriverVersion, 0xA4E7);
  EXPECT_EQ(record.pub.dmFields, 0x2008F0Fu);
  EXPECT_EQ(record.pub.dmPaperSize, DMPAPER_A4);
  // 9921 * 254 / 1200 is 2099.9, so the conversion to tenths of a millimetre has to round; cutting
  // the fraction off would give 2099.
  EXPECT_EQ(record.pub.dmPaperWidth, 2100);  // 9921 / 1200 inch
  EXPECT_EQ(record.pub.dmPaperLength, 2970);
  EXPECT_EQ(record.pub.dmPrintQuality, 600);  // the quality-value list's default
  EXPECT_EQ(record.dmResolution, 600);
  EXPECT_EQ(record.dmQualityId, 2);
  EXPECT_EQ(record.pub.dmDitherType, 1u);
  EXPECT_EQ(record.pub.dmTTOption, 1);
  EXPECT_EQ(record.dmPageContent, 0xFFFFu);
  EXPECT_EQ(record.dmCustomPaperFlags, PAPER_CUSTOM);
  // The preferences part counts custom lengths in 1/300 inch, not in the public part's tenths of a
  // millimetre: 2550 is 8.5 inches.
  EXPECT_EQ(record.tz.dmCustomPaperWidth, 2550u);
  EXPECT_STREQ(record.dmRegistryRoot, "Software\\DravikInkjet");
  EXPECT_STREQ(record.dmUsageLogFile, "dvstat.ini");
  EXPECT_EQ(record.dmUsageLog, 1);
  EXPECT_EQ(record.dmHelpTopic, 1000);
  EXPECT_EQ(record.dmPagesPerMinute, 10);
  // Four qualities of the edition: five entries, entry 0 a copy of entry 2.
  EXPECT_EQ(record.dmResolutionList.count, 5);
  // Entry k of this list belongs with entry k of the quality values below. The two differ where
  // the print quality is finer than the page resolution: entry 3 pairs 600 with 1200, entry 4
  // pairs 600 with 4800.
  EXPECT_EQ(std::vector<WORD>(record.dmResolutionList.entries, record.dmResolutionList.entries + 5),
            (std::vector<WORD>{600, 300, 600, 600, 600}));
  EXPECT_EQ(std::vector<WORD>(record.dmQualityValueList.entries, record.dmQualityValueList.entries + 5),
            (std::vector<WORD>{600, 300, 600, 1200, 4800}));
  EXPECT_EQ(record.dmSourceList.count, 2);
  EXPECT_EQ(record.dmTrayList.present, 0);
}

// The unit choice is kept twice in different codes: dmMetricDefault 0 goes with dmCustomPaperUnits
// 1, and 1 goes with 2. Both must follow the country together.
TEST(DriverDevmodeTest, CustomUnitsFollowTheUserCountry) {
  const struct {
    const char* country;
    BYTE metric;
    DWORD units;
  } cases[] = {{"1", 0, 1}, {"55", 1, 2}, {"52", 0, 1}, {"49", 1, 2}, {"593", 1, 2}};
  for (const auto& each : cases) {
    // The country has to be in the registry before the defaults are built, because the record
    // takes its units at that moment.
    setCountry(each.country);
    const DriverDevmode record = testing::DefaultDevmode();
    EXPECT_EQ(record.dmMetricDefault, each.metric) << each.country;
    EXPECT_EQ(record.tz.dmCustomPaperUnits, each.units) << each.country;
  }
}

// The groups are not ranges of the code: group 2 holds 44 and 49 but also 981, beyond the 81 and
// 886 of group 3. Codes 0 and 42 fall in group 1 together with 1.
TEST(DriverDevmodeTest, RegionGroupsOfCountries) {
  const struct {
    int code;
    int group;
  } cases[] = {{1, 1}, {49, 2}, {81, 3}, {886, 3}, {981, 2}, {0, 1}, {44, 2}, {42, 1}};
  for (const auto& each : cases) EXPECT_EQ(RegionGroup(each.code), each.group) << each.code;
}

TEST(DriverDevmodeTest, OnlyAValidRecordOfTheSameDriverIsTaken) {
  const DriverDevmode good = testing::DefaultDevmode("PNQT Test Driver");
  EXPECT_TRUE(IsOwnDriverDevmode(good, "pnqt test driver"));
  // The record is still valid here; the name alone makes it another driver's.
  EXPECT_FALSE(IsOwnDriverDevmode(good, "Another Driver"));
  // Each row spoils a single field, so a check missing from the validity test shows up under that
  // field's name. The lambdas capture nothing, which is what lets them convert to plain function
  // pointers.
  const struct {
    const char* what;
    void (*damage)(DriverDevmode&);
  } cases[] = {
      {"private version 311", [](DriverDevmode& r) { r.dmPrivateVersion = 311; }},
      {"devmode version", [](DriverDevmode& r) { r.pub.dmSpecVersion = 0x400; }},
      {"size", [](DriverDevmode& r) { r.pub.dmSize = 156; }},
      {"extra", [](DriverDevmode& r) { r.pub.dmDriverExtra = 1000; }},
      {"signature", [](DriverDevmode& r) { r.dmPrivateSignature = 0; }},
      {"signature 2", [](DriverDevmode& r) { r.dmPrivateSignature2 = 0; }},
      {"signature 3", [](DriverDevmode& r) { r.dmPrivateSignature3 = 1; }},
  };
  for (const auto& each : cases) {
    // A fresh copy for each row keeps the damage from adding up; otherwise the first bad field
    // would make all later rows pass without testing anything.
    DriverDevmode damaged = good;
    each.damage(damaged);
    EXPECT_FALSE(IsValidDriverDevmode(damaged)) << each.what;
  }
}

TEST(DriverDevmodeTest, PaperTableLookups) {
  EXPECT_EQ(FindPaper(9)->code, 4372);
  // 0x8001 without bit 15 is 1, the letter row.
  EXPECT_EQ(FindPaper(0x8001)->paperSize, 1) << "bit 15 is not part of the size";
  EXPECT_EQ(FindPaper(274)->kind, PAPER_BANNER);
  EXPECT_EQ(FindPaper(20)->kind, PAPER_ENVELOPE);
  // The two lookups part ways on an unknown size: FindPaper answers null, which its caller must
  // check, while PaperRowOf falls back to the letter row.
  EXPECT_EQ(FindPaper(4711), nullptr);
  EXPECT_EQ(PaperRowOf(4711).paperSize, 1);
}

TEST(DriverDevmodeTest, ConversionsWithThePreferencesRecord) {
  DriverDevmode record = testing::DefaultDevmode();
  TZDEVMODE tz{};
  ToTzDevmode(record, u"Test Printer", tz);
  EXPECT_STREQ(tz.dmPrinterFriendlyName, "Test Printer");
  EXPECT_EQ(tz.dmPaperSize, 9u);
  // From here the record is edited as the preferences would do it: a custom size in 1/300 inch,
  // units 1, a category flag and another quality.
  tz.dmPaperSize = DMPAPER_CUSTOM;
  tz.dmCustomPaperWidth = 2550;
  tz.dmCustomPaperLength = 3300;
  tz.dmCustomPaperUnits = 1;
  tz.dmPaperCategory = 0x40;
  tz.dmPrintQuality = 3;
  FromTzDevmode(record, tz);
  // 2550 / 300 is 8.5 inches, or 2159 tenths of a millimetre; 3300 / 300 is 11 inches, or 2794.
  EXPECT_EQ(record.pub.dmPaperWidth, 2159);
  EXPECT_EQ(record.pub.dmPaperLength, 2794);
  // The category from the preferences is combined with the custom flag, not stored in its place.
  EXPECT_EQ(record.dmCustomPaperFlags, 0x40u | PAPER_CUSTOM);
  EXPECT_EQ(record.dmMetricDefault, 0);
  // Quality 3 selects one position in the parallel lists, and that position supplies both the
  // resolution of 600 and the print quality of 1200.
  EXPECT_EQ(record.dmQualityId, 3);
  EXPECT_EQ(record.dmResolution, 600);
  EXPECT_EQ(record.pub.dmPrintQuality, 1200);
  tz.dmPrintQuality = 77;  // not a quality of the model: the defaults
  FromTzDevmode(record, tz);
  EXPECT_EQ(record.dmQualityId, 2);
  EXPECT_EQ(record.pub.dmPrintQuality, 600);
  // A null printer name is accepted. The same tz still carries category 0x40 from above, so the 0
  // expected next proves that the conversion overwrites the field.
  ToTzDevmode(record, nullptr, tz);
  EXPECT_EQ(tz.dmPaperCategory, 0u) << "only the kind flags travel";
}

// Model data that claims more entries than the record or the resource holds
// is cut to what both hold; nothing beyond either is read or written.
TEST(DriverDevmodeTest, ListCountsFromTheModelAndTheEditionAreBounded) {
  HMODULE damaged = LoadLibraryA("PNQTPBAD.dll");
  HMODULE hostile = LoadLibraryA("PNQTxcfg.dll");
  // These must stop the test: without a library the capabilities would stay 0 and the checks below
  // would say nothing about cutting.
  ASSERT_NE(damaged, nullptr);
  ASSERT_NE(hostile, nullptr);
  DriverDevmode record{};
  // The third signature lies directly behind the last list, so an eleventh entry written to that
  // list would land in these marker bytes. LoadModelCaps itself must leave them alone.
  std::memset(&record.dmPrivateSignature3, 0xAB, sizeof record.dmPrivateSignature3);
  LoadModelCaps(record, damaged, hostile);
  EXPECT_EQ(record.dmSourceList.count, 3) << "the resource holds three entries";
  EXPECT_EQ(record.dmQualityList.count, kListEntries);
  // The last slot is filled as well, so the cut comes after ten entries and not before.
  EXPECT_EQ(record.dmQualityList.entries[9], 10);
  // The present flag and the count are independent: a list can be marked present and still have no
  // entries.
  EXPECT_EQ(record.dmPrintModeList.present, 1);
  EXPECT_EQ(record.dmPrintModeList.count, 0);
  EXPECT_EQ(record.dmResolutionList.count, kListEntries);
  EXPECT_EQ(record.dmResolutionList.entries[9], 900);
  EXPECT_EQ(record.dmQualityValueList.count, kListEntries);
  EXPECT_EQ(record.dmPrivateSignature3, 0xABABABABu) << "nothing written past the lists";
  FreeLibrary(damaged);
  FreeLibrary(hostile);
}

// Validity rests on versions, sizes and signatures, none of which come from the libraries. A
// record built with two null libraries and no preferences function is therefore valid, with empty
// capabilities.
TEST(DriverDevmodeTest, MissingLibrariesLeaveTheCapabilitiesEmpty) {
  DriverDevmode record{};
  SetDefaultDevmode(record, nullptr, nullptr, nullptr);
  EXPECT_TRUE(IsValidDriverDevmode(record));
  EXPECT_EQ(record.dmQualityList.count, 0);
  EXPECT_EQ(record.dmRegistryRoot[0], 0);
  EXPECT_EQ(record.dmUsageLog, 0);
}

}  // namespace
}  // namespace driver

namespace driver {
namespace {

// What a job takes of a record from outside: copies within the model's
// count, portrait or landscape, a custom size with area within the
// extents; everything else comes back as a sound value.
TEST(DriverDevmodeTest, TheJobCheckClampsCopiesAndOrientationAndRefusesACustomSizeWithoutArea) {
  const DriverDevmode sound = testing::DefaultDevmode();
  // A model that names no limit leaves dmMaxCopies at 0, which stands for the general limit of 99
  // and not for no copies.
  const int most = sound.dmMaxCopies ? sound.dmMaxCopies : kMostCopies;
  const SHORT plain = IsLetterCountry() ? DMPAPER_LETTER : DMPAPER_A4;
  // One orientation and one paper are expected for both parts, since the check must leave them in
  // agreement. The expected custom width is compared only when the paper stays custom.
  struct Case {
    const char* name;
    SHORT copies, tzCopies, orientation, tzOrientation, paper;
    LONG customWidth, customLength;  // 1/300 inch
    SHORT paperWidth, paperLength;   // 1/10 mm
    SHORT expectedCopies, expectedTzCopies, expectedOrientation, expectedPaper;
    LONG expectedCustomWidth;
    int changed;
  };
  // 70000 - 65536 leaves 4464, still positive, so the count is cut to the most allowed instead of
  // being raised to 1.
  const SHORT huge = static_cast<SHORT>(70000);  // what a 16-bit field keeps of it
  // The public part is settled first: with copies -5 and 0, the public count becomes 1 and the
  // private one takes that 1, two changes. A custom size without area is first rebuilt from the
  // public lengths, 1000 * 300 / 254 = 1181, and counts as one change for width and length
  // together. A refused paper also counts once, though several fields change.
  const Case cases[] = {
      {"sound", 3, 3, 2, 2, DMPAPER_A4, 0, 0, 2100, 2970, 3, 3, 2, DMPAPER_A4, 0, 0},
      {"copies 0", 0, 0, 1, 1, DMPAPER_A4, 0, 0, 2100, 2970, 1, 1, 1, DMPAPER_A4, 0, 2},
      {"copies -5, private 0 takes the public", -5, 0, 1, 1, DMPAPER_A4, 0, 0, 2100, 2970, 1, 1, 1, DMPAPER_A4, 0, 2},
      {"private copies 0 takes the public", 4, 0, 1, 1, DMPAPER_A4, 0, 0, 2100, 2970, 4, 4, 1, DMPAPER_A4, 0, 1},
      {"copies 70000", huge, 0, 1, 1, DMPAPER_A4, 0, 0, 2100, 2970, static_cast<SHORT>(most),
       static_cast<SHORT>(most), 1, DMPAPER_A4, 0, 2},
      {"private copies 70000", 2, static_cast<SHORT>(most + 1), 1, 1, DMPAPER_A4, 0, 0, 2100, 2970, 2,
       static_cast<SHORT>(most), 1, DMPAPER_A4, 0, 1},
      {"unknown orientation takes the private one", 1, 1, 9, 2, DMPAPER_A4, 0, 0, 2100, 2970, 1, 1, 2, DMPAPER_A4, 0,
       1},
      {"unknown orientations", 1, 1, 0, 7, DMPAPER_A4, 0, 0, 2100, 2970, 1, 1, 1, DMPAPER_A4, 0, 2},
      {"custom 0 x 0", 1, 1, 1, 1, DMPAPER_CUSTOM, 0, 0, 0, 0, 1, 1, 1, plain, 0, 1},
      {"custom 0 x 0 with a sound public size", 1, 1, 1, 1, DMPAPER_CUSTOM, 0, 0, 1000, 2000, 1, 1, 1,
       DMPAPER_CUSTOM, 1181, 1},
      {"custom beyond the extents", 1, 1, 1, 1, DMPAPER_CUSTOM, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 1, 1, 1, plain,
       0x7FFFFFFF, 1},
      {"custom within", 1, 1, 1, 1, DMPAPER_CUSTOM, 2550, 3300, 2159, 2794, 1, 1, 1, DMPAPER_CUSTOM, 2550, 0},
  };
  // A fast-path copy's size (bit 15) is checked as its size, and keeps the bit.
  {
    DriverDevmode record = sound;
    // With bit 15 set the value no longer fits a positive SHORT, hence the casts here and in the
    // expectation.
    record.pub.dmPaperSize = static_cast<SHORT>(DMPAPER_CUSTOM | 0x8000);
    record.tz.dmCustomPaperWidth = record.tz.dmCustomPaperLength = 0;
    // The public lengths must be cleared too, or the check would rebuild the custom size from them
    // and keep the paper.
    record.pub.dmPaperWidth = record.pub.dmPaperLength = 0;
    EXPECT_EQ(CheckDevmodeFields(record), 1);
    EXPECT_EQ(record.pub.dmPaperSize, static_cast<SHORT>(plain | 0x8000));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the sound record, so the number of changes counts only what the case
    // itself spoils.
    DriverDevmode record = sound;
    record.pub.dmCopies = c.copies;
    record.tz.dmCopies = c.tzCopies;
    record.pub.dmOrientation = c.orientation;
    record.tz.dmOrientation = c.tzOrientation;
    record.pub.dmPaperSize = c.paper;
    record.tz.dmPaperSize = c.paper;
    record.tz.dmCustomPaperWidth = c.customWidth;
    record.tz.dmCustomPaperLength = c.customLength;
    record.pub.dmPaperWidth = c.paperWidth;
    record.pub.dmPaperLength = c.paperLength;
    EXPECT_EQ(CheckDevmodeFields(record), c.changed);
    EXPECT_EQ(record.pub.dmCopies, c.expectedCopies);
    EXPECT_EQ(record.tz.dmCopies, c.expectedTzCopies);
    EXPECT_EQ(record.pub.dmOrientation, c.expectedOrientation);
    EXPECT_EQ(record.tz.dmOrientation, c.expectedOrientation);
    EXPECT_EQ(record.pub.dmPaperSize, c.expectedPaper);
    EXPECT_EQ(record.tz.dmPaperSize, c.expectedPaper);
    if (c.expectedPaper == DMPAPER_CUSTOM) {
      EXPECT_EQ(record.tz.dmCustomPaperWidth, c.expectedCustomWidth);
    }
    // Only a refused custom paper gets its public size rewritten, from 1/1200 inch to tenths of a
    // millimetre; for the A4 row 9921 becomes 2100.
    if (c.expectedPaper != DMPAPER_CUSTOM && c.paper == DMPAPER_CUSTOM) {
      EXPECT_EQ(record.pub.dmPaperWidth, MulDiv(PaperRowOf(plain).width, 254, 1200));
    }
    // Checked once, the record is sound.
    EXPECT_EQ(CheckDevmodeFields(record), 0);
  }
}

}  // namespace
}  // namespace driver

namespace driver {
namespace {

// A model whose quality ids are DMRES values (kept in 16 bits, -1 as
// 0xFFFF): the preferences' draft (-1) selects the model's draft, and the
// record hands the preferences -1 back, not 0xFFFF.
TEST(DriverDevmodeTest, QualityIdsThatAreDmresValuesMatchThePreferencesQuality) {
  DriverDevmode record = testing::DefaultDevmode();
  // The default, 0xFFFE, stands in entries 0 and 2, and draft only in entry 1. The resolution and
  // quality-value lists below have 300 only in that entry, so a failed match that fell back to the
  // default would show as 600.
  record.dmQualityList = {1, 0xFFFE, 3, {0xFFFE, 0xFFFF, 0xFFFE}};
  record.dmResolutionList = {1, 600, 3, {600, 300, 600}};
  record.dmQualityValueList = {1, 600, 3, {600, 300, 600}};
  // Starting from the record's own preferences part leaves the quality as the only setting that
  // differs.
  TZDEVMODE tz = record.tz;
  tz.dmPrintQuality = -1;
  FromTzDevmode(record, tz);
  EXPECT_EQ(record.dmQualityId, 0xFFFF);
  EXPECT_EQ(record.dmResolution, 300);
  EXPECT_EQ(record.pub.dmPrintQuality, 300);
  TZDEVMODE back{};
  ToTzDevmode(record, u"Desk", back);
  // The 16-bit id has to be widened with its sign; widened without it, 0xFFFF would come back as
  // 65535.
  EXPECT_EQ(back.dmPrintQuality, -1);
}

}  // namespace
}  // namespace driver
