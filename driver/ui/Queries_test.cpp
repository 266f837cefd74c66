// The interface library's answers without a sheet: device capabilities,
// devmode conversion, job attributes and the devmode merged from a caller's
// record, each through the library loaded by name on a printer of the test
// model (sources 7 and 4, qualities 2 1 2 3 4 at 600 300 600 1200 4800 dpi
// from the second entry, at most 99 copies, no duplex, no automatic media).
#include "driver/testing/DriverPrinter.h"
#include "driver/ui/testing/InterfaceLibrary.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace driver::ui {
namespace {

using namespace driver::ui::testing;

// Stops at the first null or after limit units, whichever comes first, so a name that fills its
// whole slot without a terminator is still read within the slot. Each unit is cut to one char,
// which keeps plain ASCII names intact and would garble others.
std::string narrow(const WCHAR* text, int limit) {
  std::string result;
  for (int i = 0; i < limit && text[i]; ++i) result.push_back(static_cast<char>(text[i]));
  return result;
}

// The queries here pass neither a buffer nor a devmode, so the record comes from the printer and a
// list capability answers its count alone. Those counts are the lengths the next test allocates:
// 42 papers, 2 bins, 4 resolutions.
TEST_F(InterfaceLibraryTest, CapabilitiesAnswerFromTheDevmodeAndTheModel) {
  struct Case {
    WORD capability;
    DWORD answer;
  };
  // The extents pack the width in the low word and the length in the high one, in tenths of a
  // millimetre: 0x04F602F8 is 760 by 1270 and 0x10E00870 is 2160 by 4320. DC_SIZE and DC_EXTRA add
  // up to the whole record, 220 + 1480 = 1700 bytes. DC_ENUMRESOLUTIONS is 4 for five qualities
  // because two of them share 600 dpi. DC_FIELDS lacks bit 0x1000, in step with DC_DUPLEX 0.
  const Case cases[] = {
      {DC_VERSION, 0x401},    {DC_FIELDS, 0x2008F0F},    {DC_PAPERS, 42},        {DC_PAPERSIZE, 42},
      {DC_PAPERNAMES, 42},    {DC_MEDIAREADY, 42},       {DC_MINEXTENT, 0x04F602F8}, {DC_MAXEXTENT, 0x10E00870},
      {DC_BINS, 2},           {DC_BINNAMES, 2},          {DC_DUPLEX, 0},         {DC_SIZE, 220},
      {DC_EXTRA, 1480},       {DC_DRIVER, 0xA4E7},       {DC_ENUMRESOLUTIONS, 4}, {DC_FILEDEPENDENCIES, 0},
      {DC_ORIENTATION, 270},  {DC_COPIES, 99},           {DC_COLLATE, 1},        {DC_COLORDEVICE, 1},
      {DC_PRINTRATEPPM, 10},  {DC_NUP, 0},               {DC_TRUETYPE, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capabilities(printer, const_cast<LPWSTR>(kPrinterWide), c.capability, nullptr, nullptr), c.answer)
        << "capability " << c.capability;
  }
  // The queries that read names end their use of the preferences library;
  // the library's unloading ends the rest.
  ASSERT_NE(preferences(), nullptr);
  EXPECT_LE(preferences()->users, 1);
  // Fetched while the library is still loaded, so that the user count can be read after the unload
  // below.
  driver::testing::PreferencesRecord* record = preferences();
  FreeLibrary(library);
  // Cleared at once, so nothing later uses or frees the handle of an unloaded module.
  library = nullptr;
  EXPECT_EQ(record->users, 0);
}

// With a buffer the answer is still the count, and the entries lie side by side in slots of fixed
// width: 64 units for a paper name, 24 for a bin name, two LONGs for a resolution. The name
// buffers start out filled with '#', so a missing terminator would show up in the compared text.
TEST_F(InterfaceLibraryTest, CapabilityListsFillTheCallersBuffer) {
  std::vector<WORD> papers(42);
  ASSERT_EQ(capabilities(printer, nullptr, DC_PAPERS, papers.data(), nullptr), 42u);
  // Entries are DMPAPER values: 1 is letter, 9 is A4, and 256 is the custom size, which comes last
  // in the list. The size and name lists below use the same indexes.
  EXPECT_EQ(papers[0], 1);
  EXPECT_EQ(papers[4], 9);
  EXPECT_EQ(papers[41], 256);

  std::vector<POINT> sizes(42);
  ASSERT_EQ(capabilities(printer, nullptr, DC_PAPERSIZE, sizes.data(), nullptr), 42u);
  EXPECT_EQ(sizes[0].x, 2159);  // letter, tenths of a millimetre
  EXPECT_EQ(sizes[0].y, 2794);
  EXPECT_EQ(sizes[4].x, 2100);  // A4
  EXPECT_EQ(sizes[4].y, 2970);
  // The custom size is kept in 1/300 inch and answered in tenths of a millimetre: 2550 * 254 / 300
  // = 2159 and 3300 * 254 / 300 = 2794, which is the letter size again.
  EXPECT_EQ(sizes[41].x, MulDiv(2550, 254, 300));  // the custom size of the devmode
  EXPECT_EQ(sizes[41].y, MulDiv(3300, 254, 300));

  std::vector<WCHAR> names(42 * 64, u'#');
  ASSERT_EQ(capabilities(printer, nullptr, DC_PAPERNAMES, names.data(), nullptr), 42u);
  EXPECT_EQ(narrow(&names[0], 64), "Letter");
  // The name of entry n starts at n * 64, whatever the length of the names before it.
  EXPECT_EQ(narrow(&names[4 * 64], 64), "A4");
  EXPECT_EQ(narrow(&names[1 * 64], 64), "Text 118");

  std::vector<WORD> bins(2);
  ASSERT_EQ(capabilities(printer, nullptr, DC_BINS, bins.data(), nullptr), 2u);
  EXPECT_EQ(bins, (std::vector<WORD>{7, 4}));
  std::vector<WCHAR> binNames(2 * 24, u'#');
  ASSERT_EQ(capabilities(printer, nullptr, DC_BINNAMES, binNames.data(), nullptr), 2u);
  EXPECT_EQ(narrow(&binNames[0], 24), "Sheet Feeder");
  EXPECT_EQ(narrow(&binNames[24], 24), "Manual Feed");

  // Four pairs of horizontal and vertical dpi. The list is ascending and holds 600 once, although
  // two qualities print at it.
  std::vector<LONG> resolutions(8);
  ASSERT_EQ(capabilities(printer, nullptr, DC_ENUMRESOLUTIONS, resolutions.data(), nullptr), 4u);
  EXPECT_EQ(resolutions, (std::vector<LONG>{300, 300, 600, 600, 1200, 1200, 4800, 4800}));

  // No dependent files still means one write: the count is 0, yet the buffer's first unit becomes
  // the terminator of an empty string.
  WCHAR dependencies[2] = {u'#', u'#'};
  EXPECT_EQ(capabilities(printer, nullptr, DC_FILEDEPENDENCIES, dependencies, nullptr), 0u);
  EXPECT_EQ(dependencies[0], 0);
}

// A valid devmode from the caller takes precedence over the printer's. The test edits a good
// record step by step, so each expectation depends on the edits above it.
TEST_F(InterfaceLibraryTest, CapabilitiesOfTheCallersDevmode) {
  DriverDevmode record = merged(nullptr);
  ASSERT_TRUE(IsValidDriverDevmode(record));
  // One source: one bin name, string 98; no sources: none written.
  record.dmSourceList.count = 1;
  // 7 differs from the model's 99, so the DC_COPIES answers tell which of the two records was
  // read.
  record.dmMaxCopies = 7;
  std::vector<WCHAR> names(2 * 24, u'#');
  EXPECT_EQ(capabilities(printer, nullptr, DC_BINNAMES, names.data(), &record), 1u);
  EXPECT_EQ(narrow(&names[0], 24), "Sheet Feeder");
  // The second slot keeps its fill: no more names are written than the record has sources.
  EXPECT_EQ(names[24], u'#');
  EXPECT_EQ(capabilities(printer, nullptr, DC_COPIES, nullptr, &record), 7u);
  record.dmSourceList.count = 0;
  EXPECT_EQ(capabilities(printer, nullptr, DC_BINNAMES, names.data(), &record), 0u);
  // A devmode that is not the driver's is replaced by the printer's.
  record.dmPrivateSignature2 = 0;
  // One wrong signature is enough: the answer goes back to the printer's 99 although dmMaxCopies
  // in the passed record is still 7.
  EXPECT_EQ(capabilities(printer, nullptr, DC_COPIES, nullptr, &record), 99u);
  // A printer that cannot be read answers -1, except for the version.
  EXPECT_EQ(capabilities(nullptr, nullptr, DC_COPIES, nullptr, nullptr), static_cast<DWORD>(-1));
  // The version is a constant of the driver, so it needs no printer record and a null handle does
  // not matter.
  EXPECT_EQ(capabilities(nullptr, nullptr, DC_VERSION, nullptr, nullptr), 0x401u);
}

// These calls go through the spooler's public functions instead of the library's exports, in both
// their narrow and wide forms.
TEST_F(InterfaceLibraryTest, TheSpoolerReachesTheLibraryForCapabilitiesAndDefaults) {
  EXPECT_EQ(DeviceCapabilitiesA(kPrinter, "LPT1:", DC_COPIES, nullptr, nullptr), 99);
  EXPECT_EQ(DeviceCapabilitiesA("No Such Printer", "LPT1:", DC_COPIES, nullptr, nullptr), -1);
  // The narrow record's names are 32 bytes each, not 32 wide characters.
  constexpr LONG kNarrowSize = 1700 - 64;
  // A devmode holds two names of 32 characters, the device's and the form's. Each is 32 bytes
  // shorter in the narrow record, so 1700 - 64 = 1636 bytes are needed.
  EXPECT_EQ(DocumentPropertiesA(nullptr, printer, const_cast<LPSTR>(kPrinter), nullptr, nullptr, 0), kNarrowSize);
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0), 1700);
  DriverDevmode output{};
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, &output, nullptr, DM_OUT_BUFFER), IDOK);
  EXPECT_TRUE(IsValidDriverDevmode(output));
  EXPECT_EQ(std::u16string(output.pub.dmDeviceName), kPrinterWide);

  // This local hides the helper function of the same name for the rest of the test.
  std::vector<BYTE> narrow(kNarrowSize);
  EXPECT_EQ(DocumentPropertiesA(nullptr, printer, const_cast<LPSTR>(kPrinter),
                                reinterpret_cast<DEVMODEA*>(narrow.data()), nullptr, DM_OUT_BUFFER),
            IDOK);
  const auto* record = reinterpret_cast<const DEVMODEA*>(narrow.data());
  EXPECT_STREQ(reinterpret_cast<const char*>(record->dmDeviceName), kPrinter);
  // Only the public part shrinks in the narrow form: dmSize is the narrow structure's size, while
  // dmDriverExtra stays that of the wide record.
  EXPECT_EQ(record->dmSize, sizeof(DEVMODEA));
  EXPECT_EQ(record->dmDriverExtra, output.pub.dmDriverExtra);
  EXPECT_EQ(record->dmPaperSize, output.pub.dmPaperSize);
  EXPECT_EQ(record->dmMediaType, output.pub.dmMediaType);
  // The private bytes pass unconverted. They follow the public part directly, so the same bytes
  // start at a different offset in each record.
  EXPECT_EQ(std::memcmp(narrow.data() + sizeof(DEVMODEA), reinterpret_cast<const BYTE*>(&output) + sizeof(DEVMODEW),
                        output.pub.dmDriverExtra),
            0);
}

// Asks for the printer's default record by name, with no input. The size serves both ways: it
// gives the buffer's length going in and the length needed coming out.
TEST_F(InterfaceLibraryTest, DriverDefaultConversion) {
  struct Case {
    const char* name;
    LONG size;
    bool withOutput;
    const char16_t* printerName;
    BOOL answer;
    DWORD error;
    LONG sizeAfter;
  };
  // The size comes back as 1700 in every row, after a failure and also after a success with the
  // larger 2000. A missing output counts as too small a buffer even when the size is right, and an
  // unknown printer has an error of its own.
  const Case cases[] = {
      {"short buffer", 1000, true, kPrinterWide, FALSE, ERROR_INSUFFICIENT_BUFFER, 1700},
      {"no output", 1700, false, kPrinterWide, FALSE, ERROR_INSUFFICIENT_BUFFER, 1700},
      {"unknown printer", 1700, true, u"No Such Printer", FALSE, ERROR_INVALID_DATA, 1700},
      {"defaults", 2000, true, kPrinterWide, TRUE, 0, 1700},
  };
  for (const Case& c : cases) {
    DriverDevmode output{};
    LONG size = c.size;
    // Cleared first, so that the code compared below can only come from this call.
    SetLastError(0);
    const BOOL answer = convert(const_cast<LPWSTR>(c.printerName), nullptr, c.withOutput ? &output : nullptr, &size,
                                CDM_DRIVER_DEFAULT);
    EXPECT_EQ(answer, c.answer) << c.name;
    if (!answer) {
      EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(size, c.sizeAfter) << c.name;
    if (answer) {
      EXPECT_TRUE(IsValidDriverDevmode(output));
      EXPECT_STREQ(output.dmDriverName, driver::testing::kDriverName);
      EXPECT_EQ(output.pub.dmPaperSize, DMPAPER_A4);
      EXPECT_EQ(output.geometry.cxPrintable, 4800);  // A4 at 600 dpi
      EXPECT_EQ(output.geometry.cyPrintable, 6675);
    }
  }
}

// The output's own dmSize and dmDriverExtra, set before the call, state the layout the caller
// wants. The conversion fills that layout and leaves both numbers as they were.
TEST_F(InterfaceLibraryTest, ConversionBetweenRecordSizes) {
  const DriverDevmode source = merged(nullptr);
  struct Case {
    const char* name;
    WORD outSize;
    WORD outExtra;
    WORD specVersion;
  };
  // The specification version follows the public size: 212 gives 0x400 and 220 gives 0x401. Any
  // other size, as 200 here, leaves the preset 0x333 in place.
  const Case cases[] = {
      {"older public part", 212, 100, 0x400},
      {"same sizes", 220, 1480, 0x401},
      {"shorter private part", 220, 600, 0x401},
      {"other public size", 200, 0, 0x333},
  };
  for (const Case& c : cases) {
    // Larger than any layout in the table and filled with a marker byte, so a write past the
    // stated size can be seen.
    std::vector<BYTE> buffer(4096, 0xEE);
    auto* output = reinterpret_cast<DEVMODEW*>(buffer.data());
    output->dmSize = c.outSize;
    output->dmDriverExtra = c.outExtra;
    // Neither version is a value the driver uses, which shows whether the call wrote them: the
    // driver version has to survive in every row, the specification version just in the last.
    output->dmSpecVersion = 0x333;
    output->dmDriverVersion = 0x1234;
    LONG size = c.outSize + c.outExtra;
    ASSERT_TRUE(convert(nullptr, const_cast<DEVMODEW*>(&source.pub), output, &size, CDM_CONVERT)) << c.name;
    EXPECT_EQ(size, c.outSize + c.outExtra) << c.name;
    EXPECT_EQ(output->dmSpecVersion, c.specVersion) << c.name;
    EXPECT_EQ(output->dmDriverVersion, 0x1234) << c.name;
    EXPECT_EQ(output->dmSize, c.outSize) << c.name;
    EXPECT_EQ(output->dmDriverExtra, c.outExtra) << c.name;
    // Compared from dmFields on, because the versions and sizes in front of it belong to the
    // output. With a public size of 212 that is 212 - 72 = 140 bytes.
    EXPECT_EQ(std::memcmp(&output->dmFields, &source.pub.dmFields, c.outSize - offsetof(DEVMODEW, dmFields)), 0)
        << c.name;
    // The private part is read from the source's offset 220 but lands directly after the output's
    // public part, at 212 in the first row. In the last row the length is 0 and nothing is
    // compared.
    EXPECT_EQ(std::memcmp(buffer.data() + c.outSize, reinterpret_cast<const BYTE*>(&source) + kPublicSize, c.outExtra),
              0)
        << c.name;
    // Nothing beyond the output's own size is written.
    EXPECT_EQ(buffer[c.outSize + c.outExtra], 0xEE) << c.name;
  }
  // A size below the output's record, a missing input and another mode fail.
  DriverDevmode output{};
  output.pub.dmSize = kPublicSize;
  output.pub.dmDriverExtra = kPrivateSize;
  // One byte short of the 220 + 1480 the output announces.
  LONG size = 1699;
  EXPECT_FALSE(convert(nullptr, const_cast<DEVMODEW*>(&source.pub), &output.pub, &size, CDM_CONVERT));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  size = 1700;
  EXPECT_FALSE(convert(nullptr, nullptr, &output.pub, &size, CDM_CONVERT));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Size, input and output are all good by now, so the mode alone makes this call fail.
  EXPECT_FALSE(convert(nullptr, const_cast<DEVMODEW*>(&source.pub), &output.pub, &size, CDM_CONVERT351));
}

// A caller's public record with the named fields set.
DEVMODEW publicRecord(DWORD fields, const std::function<void(DEVMODEW&)>& set) {
  // Zeroed, so dmDriverExtra stays 0 and the record has no private part: a merge can take nothing
  // from it but the public fields.
  DEVMODEW record{};
  record.dmSpecVersion = 0x401;
  record.dmSize = sizeof record;
  record.dmFields = fields;
  set(record);
  return record;
}

// Bits of dmFields, by which a caller says which members count. All of them but kDuplex are in the
// model's DC_FIELDS answer.
constexpr DWORD kOrientation = 0x1;
constexpr DWORD kPaperSize = 0x2;
constexpr DWORD kPaperLength = 0x4;
constexpr DWORD kPaperWidth = 0x8;
constexpr DWORD kCopies = 0x100;
constexpr DWORD kSource = 0x200;
constexpr DWORD kQuality = 0x400;
constexpr DWORD kColour = 0x800;
constexpr DWORD kDuplex = 0x1000;
constexpr DWORD kMedia = 0x2000000;

// Each row changes one aspect of an otherwise empty public record and looks at the merged result.
// A value outside the model's range is replaced or ignored, and the merge itself does not fail.
TEST_F(InterfaceLibraryTest, MergingACallersPublicRecord) {
  const DriverDevmode base = merged(nullptr);
  // The paper used in place of an unknown one depends on the country setting of the machine that
  // runs the test.
  const SHORT missingPaper = IsLetterCountry() ? DMPAPER_LETTER : DMPAPER_A4;
  // set edits the caller's record before the merge and check reads the result after it. Some
  // checks capture base and missingPaper by reference, so both must outlive the table.
  struct Case {
    const char* name;
    DWORD fields;
    std::function<void(DEVMODEW&)> set;
    std::function<void(const DriverDevmode&)> check;
  };
  const std::vector<Case> cases = {
      {"copies 0 keep the record's", kCopies, [](DEVMODEW& d) { d.dmCopies = 0; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmCopies, 1); }},
      {"copies 5", kCopies, [](DEVMODEW& d) { d.dmCopies = 5; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmCopies, 5); }},
      {"copies 500 become the most", kCopies, [](DEVMODEW& d) { d.dmCopies = 500; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmCopies, 99); }},
      {"a field the caller does not name", 0, [](DEVMODEW& d) { d.dmCopies = 5; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmCopies, 1); }},
      {"width 759 refused, length 4321 refused", kPaperWidth | kPaperLength,
       [](DEVMODEW& d) {
         // Each value lies one tenth of a millimetre outside the extents: the smallest width is
         // 760 and the greatest length 4320. Both members then keep the printer's values.
         d.dmPaperWidth = 759;
         d.dmPaperLength = 4321;
       },
       [&](const DriverDevmode& r) {
         EXPECT_EQ(r.pub.dmPaperWidth, base.pub.dmPaperWidth);
         EXPECT_EQ(r.pub.dmPaperLength, base.pub.dmPaperLength);
       }},
      {"width 760 and length 4320 taken", kPaperWidth | kPaperLength,
       [](DEVMODEW& d) {
         // The limits themselves are allowed.
         d.dmPaperWidth = 760;
         d.dmPaperLength = 4320;
       },
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.pub.dmPaperWidth, 760);
         EXPECT_EQ(r.pub.dmPaperLength, 4320);
       }},
      {"letter takes the table's size", kPaperSize, [](DEVMODEW& d) { d.dmPaperSize = DMPAPER_LETTER; },
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.pub.dmPaperSize, DMPAPER_LETTER);
         // The caller named just the paper, so its width and length come from the paper table and
         // not from the zeroed members of the input.
         EXPECT_EQ(r.pub.dmPaperWidth, 2159);
         EXPECT_EQ(r.pub.dmPaperLength, 2794);
         EXPECT_EQ(r.geometry.cxPrintable, 4799);
         EXPECT_EQ(r.geometry.cyPrintable, 6260);
         EXPECT_EQ(r.geometry.xOffset, 150);
         EXPECT_EQ(r.geometry.yOffset, 40);
       }},
      {"a paper the table lacks", kPaperSize, [](DEVMODEW& d) { d.dmPaperSize = 999; },
       [&](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmPaperSize, missingPaper); }},
      {"landscape", kOrientation, [](DEVMODEW& d) { d.dmOrientation = 2; },
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.pub.dmOrientation, 2);
         // Landscape swaps the sides of the A4 sheet: at 600 dpi the long side, 14031 / 2 = 7015,
         // becomes the width and 9921 / 2 = 4960 the height, the halves being dropped.
         EXPECT_EQ(r.geometry.cxPaper, 14031 / 2);
         EXPECT_EQ(r.geometry.cyPaper, 9921 / 2);
       }},
      {"orientation 3 refused", kOrientation, [](DEVMODEW& d) { d.dmOrientation = 3; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmOrientation, 1); }},
      {"monochrome", kColour, [](DEVMODEW& d) { d.dmColor = 1; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmColor, 1); }},
      {"colour 3 refused", kColour, [](DEVMODEW& d) { d.dmColor = 3; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmColor, 2); }},
      {"manual source", kSource, [](DEVMODEW& d) { d.dmDefaultSource = 4; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmDefaultSource, 4); }},
      {"a source the model lacks", kSource, [](DEVMODEW& d) { d.dmDefaultSource = 9; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmDefaultSource, 7); }},
      {"the pass-through source", kSource, [](DEVMODEW& d) { d.dmDefaultSource = 556; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmDefaultSource, 556); }},
      {"media 265 stays", kMedia, [](DEVMODEW& d) { d.dmMediaType = 265; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmMediaType, 265u); }},
      {"automatic media without the model's list", kMedia, [](DEVMODEW& d) { d.dmMediaType = 257; },
       [](const DriverDevmode& r) {
         // The model offers no automatic media, so the type falls back to 1 and the private flag
         // has to stay clear along with it.
         EXPECT_EQ(r.pub.dmMediaType, 1u);
         EXPECT_EQ(r.tz.dmAutoMedia, 0u);
       }},
      {"unknown media", kMedia, [](DEVMODEW& d) { d.dmMediaType = 999; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmMediaType, 1u); }},
      {"duplex is not the model's", kDuplex, [](DEVMODEW& d) { d.dmDuplex = 2; },
       [&](const DriverDevmode& r) { EXPECT_EQ(r.pub.dmDuplex, base.pub.dmDuplex); }},
      {"1200 dpi", kQuality, [](DEVMODEW& d) { d.dmPrintQuality = 1200; },
       [](const DriverDevmode& r) {
         // A quality is kept in several places that must agree: the dpi in the public part, and
         // the id in both the driver's member and the private settings. dmResolution is separate:
         // quality 3 is 1200 dpi to the caller but works at 600.
         EXPECT_EQ(r.pub.dmPrintQuality, 1200);
         EXPECT_EQ(r.dmQualityId, 3);
         EXPECT_EQ(r.dmResolution, 600);
         EXPECT_EQ(r.tz.dmPrintQuality, 3u);
       }},
      {"300 dpi", kQuality, [](DEVMODEW& d) { d.dmPrintQuality = 300; },
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.dmQualityId, 1);
         EXPECT_EQ(r.dmResolution, 300);
         // The page measures follow dmResolution: at 300 dpi the printable width is 9601 / 4 =
         // 2400, half of the 4800 at 600 dpi.
         EXPECT_EQ(r.geometry.cxPrintable, 9601 / 4);
       }},
      {"700 dpi takes the next above", kQuality, [](DEVMODEW& d) { d.dmPrintQuality = 700; },
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.pub.dmPrintQuality, 1200);
         EXPECT_EQ(r.dmQualityId, 3);
       }},
      {"9000 dpi takes the last", kQuality, [](DEVMODEW& d) { d.dmPrintQuality = 9000; },
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.pub.dmPrintQuality, 4800);
         EXPECT_EQ(r.dmQualityId, 4);
       }},
      {"a quality constant the model lacks", kQuality, [](DEVMODEW& d) { d.dmPrintQuality = -4; },
       [](const DriverDevmode& r) {
         // Negative values are the DMRES constants and not dpi, so no nearest match is sought: the
         // result is quality 2 at 600 dpi.
         EXPECT_EQ(r.pub.dmPrintQuality, 600);
         EXPECT_EQ(r.dmQualityId, 2);
         EXPECT_EQ(r.dmResolution, 600);
       }},
  };
  for (const Case& c : cases) {
    // The checks run in lambdas that do not know their row, so the trace adds its name to their
    // failures.
    SCOPED_TRACE(c.name);
    const DEVMODEW input = publicRecord(c.fields, c.set);
    const DriverDevmode result = merged(&input);
    EXPECT_TRUE(IsValidDriverDevmode(result));
    c.check(result);
  }
}

// A record with the driver's signatures brings its private settings along, which a plain public
// record cannot do.
TEST_F(InterfaceLibraryTest, MergingADriverDevmodeTakesItsPrivatePart) {
  DriverDevmode input = merged(nullptr);
  input.tz.dmMirror = 1;
  input.tz.dmJFOption = 5;
  // Several qualities print at 600 dpi: the record's id tells which.
  input.pub.dmPrintQuality = 600;
  // The id wins over the dpi: 600 with id 3 ends as quality 3, and the public member is then
  // rewritten to that quality's 1200.
  input.dmQualityId = 3;
  DriverDevmode result = merged(&input);
  EXPECT_EQ(result.tz.dmMirror, 1u);
  EXPECT_EQ(result.tz.dmJFOption, 5u);
  EXPECT_EQ(result.dmQualityId, 3);
  EXPECT_EQ(result.pub.dmPrintQuality, 1200);

  // Custom paper: a public size the caller changed is written back into
  // the private size (1/300 inch).
  input = merged(nullptr);
  input.pub.dmFields |= kPaperSize;
  input.pub.dmPaperSize = DMPAPER_CUSTOM;
  input.pub.dmPaperWidth = 1000;
  input.pub.dmPaperLength = 2000;
  result = merged(&input);
  EXPECT_EQ(result.pub.dmPaperSize, DMPAPER_CUSTOM);
  // From tenths of a millimetre to 1/300 inch with rounding: 1000 * 300 / 254 gives 1181 and 2000
  // * 300 / 254 gives 2362.
  EXPECT_EQ(result.tz.dmCustomPaperWidth, static_cast<DWORD>(MulDiv(1000, 300, 254)));
  EXPECT_EQ(result.tz.dmCustomPaperLength, static_cast<DWORD>(MulDiv(2000, 300, 254)));

  // A private part that claims more list entries than a list holds is read
  // within the list.
  input = merged(nullptr);
  input.dmQualityValueList.count = 60000;
  // Above every listed value, so the search runs to the end of the list, and the end it stops at
  // shows which bound was used.
  input.pub.dmPrintQuality = 9000;
  result = merged(&input);
  EXPECT_EQ(result.pub.dmPrintQuality, static_cast<SHORT>(input.dmQualityValueList.entries[kListEntries - 1]));
}

// Attributes are read from the passed record. The members with Job describe what the job asks for,
// those with Drv what the driver does by itself, which stays at one page per side, one copy and
// normal order in every row.
TEST_F(InterfaceLibraryTest, JobAttributes) {
  const DriverDevmode base = merged(nullptr);
  struct Case {
    const char* name;
    std::function<void(DriverDevmode&)> set;
    DWORD jobPagesPerSide;
    DWORD borders;
    DWORD jobOrder;
  };
  // The border flag is inverted against the setting: 0 stands for borders and 1 for none, so rows
  // without borders expect 1. A booklet leaves the pages per side at 1 and appears just in the
  // order flags, as 2, where reverse order is 1.
  const Case cases[] = {
      {"plain", [](DriverDevmode&) {}, 1, 1, 0},
      {"four up with borders", [](DriverDevmode& r) {
         r.tz.dmJFOption = 1;
         r.tz.dmNupPages = 4;
         r.tz.dmNupPageBorders = 1;
       }, 4, 0, 0},
      {"two up without borders", [](DriverDevmode& r) {
         r.tz.dmJFOption = 1;
         r.tz.dmNupPages = 2;
       }, 2, 1, 0},
      {"booklet", [](DriverDevmode& r) { r.tz.dmJFOption = 2; }, 1, 1, 2},
      {"reverse order", [](DriverDevmode& r) { r.tz.dmPageOrder = 1; }, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row, so no setting carries over to the next.
    DriverDevmode record = base;
    record.pub.dmCopies = 3;
    c.set(record);
    ATTRIBUTE_INFO_3 attributes{};
    ASSERT_TRUE(jobAttributes(printer, &record, 3, reinterpret_cast<LPBYTE>(&attributes))) << c.name;
    EXPECT_EQ(attributes.dwJobNumberOfPagesPerSide, c.jobPagesPerSide) << c.name;
    EXPECT_EQ(attributes.dwDrvNumberOfPagesPerSide, 1u) << c.name;
    EXPECT_EQ(attributes.dwNupBorderFlags, c.borders) << c.name;
    EXPECT_EQ(attributes.dwJobPageOrderFlags, c.jobOrder) << c.name;
    EXPECT_EQ(attributes.dwDrvPageOrderFlags, 0u) << c.name;
    EXPECT_EQ(attributes.dwJobNumberOfCopies, 3u) << c.name;
    EXPECT_EQ(attributes.dwDrvNumberOfCopies, 1u) << c.name;
    EXPECT_EQ(attributes.dmPrintQuality, 2) << c.name;
  }
  ATTRIBUTE_INFO_3 attributes{};
  DriverDevmode record = base;
  // The record is still good here, so the level alone is refused.
  EXPECT_FALSE(jobAttributes(printer, &record, 2, reinterpret_cast<LPBYTE>(&attributes)));
  record.dmPrivateSignature3 = 0;
  // Unlike the capabilities, which fall back to the printer's devmode, this query fails when a
  // signature is wrong.
  EXPECT_FALSE(jobAttributes(printer, &record, 3, reinterpret_cast<LPBYTE>(&attributes)));
}

// None of these calls asks for a prompt, so no window opens. Without an output, or with mode 0,
// the answer is the record's size, and in the second case the output stays untouched.
TEST_F(InterfaceLibraryTest, DocumentPropertiesWithoutASheet) {
  EXPECT_EQ(documentProperties(nullptr, printer, const_cast<LPWSTR>(kPrinterWide), nullptr, nullptr, DM_COPY), 1700);
  DriverDevmode output{};
  EXPECT_EQ(documentProperties(nullptr, printer, const_cast<LPWSTR>(kPrinterWide), &output, nullptr, 0), 1700);
  EXPECT_FALSE(IsValidDriverDevmode(output));
  // The header-only sheet call answers the size and the record.
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = 28;
  header.hPrinter = printer;
  header.pszPrinterName = const_cast<LPWSTR>(kPrinterWide);
  header.pdmOut = &output;
  header.cbOut = 0;
  header.fMode = DM_COPY;
  // A null first argument selects the path without a sheet, and the header is then read from the
  // second. The call fills cbOut itself, so the 0 going in comes back as 1700.
  EXPECT_EQ(documentSheets(nullptr, reinterpret_cast<LPARAM>(&header)), 1);
  EXPECT_EQ(header.cbOut, 1700u);
  EXPECT_TRUE(IsValidDriverDevmode(output));
  // Without a header there is nothing to read, and the call fails before doing any work.
  EXPECT_EQ(documentSheets(nullptr, 0), -1);
  // A closed printer: no context, -1.
  HANDLE other = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &other, nullptr));
  ClosePrinter(other);
  header.hPrinter = other;
  EXPECT_EQ(documentSheets(nullptr, reinterpret_cast<LPARAM>(&header)), -1);
}

}  // namespace
}  // namespace driver::ui

namespace driver::ui {
namespace {

using namespace driver::ui::testing;

// The remaining exports are looked up by name and called through locally declared types, so a
// missing or renamed export fails at the assertion before it can be called.
TEST_F(InterfaceLibraryTest, UpgradeQueryAndAdvancedEntries) {
  using UpgradeFunction = BOOL (*)(DWORD, LPBYTE);
  using QueryPrintFunction = BOOL (*)(DEVQUERYPRINT_INFO*);
  using AdvancedFunction = LONG (*)(HWND, HANDLE, LPWSTR, void*, void*);
  auto upgrade = ExportOf<UpgradeFunction>(library, "DrvUpgradePrinter");
  auto queryPrint = ExportOf<QueryPrintFunction>(library, "DevQueryPrintEx");
  auto advanced = ExportOf<AdvancedFunction>(library, "DrvAdvancedDocumentProperties");
  ASSERT_TRUE(upgrade && queryPrint && advanced);

  struct Case {
    const char* name;
    DWORD level;
    const char16_t* printerName;
    BOOL answer;
  };
  // Success needs level 1 and the name of a known printer together. The other rows break one of
  // the two and must all report the same error.
  const Case cases[] = {
      {"the printer", 1, kPrinterWide, TRUE},
      {"another level", 2, kPrinterWide, FALSE},
      {"an unknown printer", 1, u"No Such Printer", FALSE},
      {"no name", 1, nullptr, FALSE},
  };
  for (const Case& c : cases) {
    // The second member stays null even in the row that succeeds.
    DRIVER_UPGRADE_INFO_1 info{const_cast<LPWSTR>(c.printerName), nullptr};
    SetLastError(0);
    EXPECT_EQ(upgrade(c.level, reinterpret_cast<LPBYTE>(&info)), c.answer) << c.name;
    if (!c.answer) {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.name;
    }
  }
  EXPECT_FALSE(upgrade(1, nullptr));

  // Only the size and the printer are filled in. The query must agree to print without a devmode.
  DEVQUERYPRINT_INFO query{};
  query.cbSize = sizeof query;
  query.hPrinter = printer;
  EXPECT_TRUE(queryPrint(&query));

  // With no output record the answer is the size, and the sheet this entry would otherwise show
  // does not open.
  EXPECT_EQ(advanced(nullptr, printer, const_cast<LPWSTR>(kPrinterWide), nullptr, nullptr), 1700);
}

}  // namespace
}  // namespace driver::ui
