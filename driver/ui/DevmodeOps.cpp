/*
 * Produces a complete devmode record from what the spooler stores, from the driver's defaults and
 * from a caller's devmode. GetPrinterDevmode picks the starting record and passes foreign or
 * caller settings to MergeDevmode, which edits the record in place. A merge takes public fields
 * first, then the private part, then the quality, and ends with checks, validation and geometry;
 * each later step reads what the earlier ones left, so the order matters. A quality is held in
 * several fields at once, which are set together from lists that share one index.
 */
#include "driver/ui/DevmodeOps.h"

#include "driver/ui/Preferences.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace driver::ui {
namespace {

// dmFields bits beyond those of the common header.
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr DWORD DM_MEDIATYPE = 0x02000000;

// A source that ValidateDevmode keeps even when the model's source list lacks it.
constexpr SHORT kPassThroughSource = 556;
constexpr DWORD kAutomaticMedia = 257;

// The entries a list really holds (a devmode from elsewhere may claim more).
int countOf(const CapsList& list) { return std::min<int>(list.count, kListEntries); }

bool listHas(const CapsList& list, int value) {
  for (int i = 0; i < countOf(list); ++i)
    if (list.entries[i] == static_cast<WORD>(value)) return true;
  return false;
}

// The bound is the array's capacity, not the list's count; an index outside it, such as -1, gives
// the list's default.
WORD entryOf(const CapsList& list, int index) {
  return index >= 0 && index < kListEntries ? list.entries[index] : list.defaultValue;
}

void takeDefaultQuality(DriverDevmode& record) {
  record.pub.dmPrintQuality = static_cast<SHORT>(record.dmQualityValueList.defaultValue);
  record.dmQualityId = record.dmQualityList.defaultValue;
  record.dmResolution = record.dmResolutionList.defaultValue;
  record.tz.dmPrintQuality = static_cast<SHORT>(record.dmQualityList.defaultValue);
}

// Turns the requested quality into a list entry: a negative value is looked up as an id, 0 changes
// nothing, and a positive one is looked up as a resolution. Without an exact match the first entry
// at least as large wins, else the last: with values 300, 600, 1200 and a first index of 0, a
// request for 400 takes 600 and one for 2400 takes 1200.
void mergeQuality(DriverDevmode& record, const DEVMODEW& input, const DriverDevmode* driverInput) {
  const int value = input.dmPrintQuality;
  const CapsList& qualities = record.dmQualityList;
  const CapsList& values = record.dmQualityValueList;
  if (value < 0) {
    // A DMRES_ constant names a quality id.
    for (int k = 0; k < countOf(qualities); ++k)
      if (static_cast<SHORT>(qualities.entries[k]) == value) return TakeQuality(record, k);
    return takeDefaultQuality(record);
  }
  if (value == 0) return;
  const int first = record.dmFirstQualityValue;
  const int count = countOf(values);
  for (int k = first; k < count; ++k) {
    if (static_cast<SHORT>(values.entries[k]) != value) continue;
    TakeQuality(record, k);
    // Several qualities share a resolution: the id of a devmode of ours
    // tells which one was meant.
    if (driverInput && first != 0 && value == static_cast<SHORT>(values.entries[0]) &&
        driverInput->dmQualityId != qualities.entries[k]) {
      // This search starts at 0 to reach the entries before dmFirstQualityValue, which the outer
      // loop skips. With values 600, 300, 600, ids 5, 6, 7 and a first index of 1, a request for
      // 600 stops at index 2; a caller's id of 5 then moves the choice to index 0.
      for (int j = 0; j < countOf(qualities); ++j) {
        if (qualities.entries[j] != driverInput->dmQualityId) continue;
        TakeQuality(record, j);
        record.dmQualityId = driverInput->dmQualityId;
        break;
      }
    }
    return;
  }
  for (int k = first; k < count; ++k)
    if (static_cast<SHORT>(values.entries[k]) >= value) return TakeQuality(record, k);
  if (count > 0) TakeQuality(record, count - 1);
}

}  // namespace

// The value, id and resolution lists run in parallel, so one index must serve all three. Set these
// fields through here, or the public and private parts disagree about the quality.
void TakeQuality(DriverDevmode& record, int index) {
  record.pub.dmPrintQuality = static_cast<SHORT>(entryOf(record.dmQualityValueList, index));
  record.dmQualityId = entryOf(record.dmQualityList, index);
  record.dmResolution = entryOf(record.dmResolutionList, index);
  // The preferences hold the id as the DMRES value it is (-1, not 0xFFFF).
  record.tz.dmPrintQuality = static_cast<SHORT>(entryOf(record.dmQualityList, index));
}

// The source is settled before the media type because automatic media depends on the source
// finally chosen.
void ValidateDevmode(DriverDevmode& record) {
  if (!FindPaper(record.pub.dmPaperSize)) record.pub.dmPaperSize = IsLetterCountry() ? DMPAPER_LETTER : DMPAPER_A4;
  const CapsList& sources = record.dmSourceList;
  if (record.pub.dmDefaultSource != kPassThroughSource &&
      (countOf(sources) == 0 || !listHas(sources, record.pub.dmDefaultSource)))
    record.pub.dmDefaultSource = static_cast<SHORT>(sources.defaultValue);

  const bool automaticSource = record.dmAutoMediaList.present && countOf(record.dmAutoMediaList) > 0 &&
                               listHas(record.dmAutoMediaList, record.pub.dmDefaultSource);
  const DWORD media = record.pub.dmMediaType;
  const bool known = (media >= 1 && media <= 3) || (media >= 258 && media <= 262) || media == 265 || media == 266 ||
                     media == 269;
  if (known) return;
  // Automatic media stays only if the source is in the automatic media list; otherwise the type
  // falls back to 1 and the private flag is cleared with it.
  if (media == kAutomaticMedia) {
    if (automaticSource) {
      record.tz.dmAutoMedia = 1;
    } else {
      record.pub.dmMediaType = 1;
      record.tz.dmAutoMedia = 0;
    }
    return;
  }
  // An unknown type becomes automatic only if the source allows it and the private flag is already
  // set.
  record.pub.dmMediaType = automaticSource && record.tz.dmAutoMedia ? kAutomaticMedia : 1;
}

void MergeDevmode(DriverDevmode& record, const DEVMODEW& given) {
  // Only what the caller's record holds is read.
  DEVMODEW input{};
  // A shorter devmode leaves the remaining fields of `input` zero, and a longer one is cut to the
  // public structure.
  std::memcpy(&input, &given, std::min<std::size_t>(given.dmSize, sizeof input));
  const DriverDevmode* driverInput = nullptr;
  // The two sizes are compared first so that a smaller record is never read as a full driver
  // devmode.
  if (given.dmSize == kPublicSize && given.dmDriverExtra == kPrivateSize &&
      IsValidDriverDevmode(reinterpret_cast<const DriverDevmode&>(given)))
    driverInput = reinterpret_cast<const DriverDevmode*>(&given);

  DEVMODEW& pub = record.pub;
  auto both = [&](DWORD bit) { return (pub.dmFields & bit) && (input.dmFields & bit) && input.dmSize > 0; };

  if (both(DM_ORIENTATION) && (input.dmOrientation == DMORIENT_PORTRAIT || input.dmOrientation == DMORIENT_LANDSCAPE))
    pub.dmOrientation = input.dmOrientation;
  if (both(DM_MEDIATYPE)) pub.dmMediaType = input.dmMediaType;
  if (both(DM_PAPERWIDTH) && input.dmPaperWidth >= kMinPaperWidth && input.dmPaperWidth <= kMaxPaperWidth)
    pub.dmPaperWidth = input.dmPaperWidth;
  if (both(DM_PAPERLENGTH) && input.dmPaperLength >= kMinPaperLength && input.dmPaperLength <= kMaxPaperLength)
    pub.dmPaperLength = input.dmPaperLength;
  // Handled after width and length, so a named paper overrides explicit measures. The row's size
  // is converted to the devmode's tenths of a millimetre: a row width of 10200 gives 10200 * 254 /
  // 1200 = 2159.
  if (both(DM_PAPERSIZE)) {
    pub.dmPaperSize = input.dmPaperSize;
    if (input.dmPaperSize != DMPAPER_CUSTOM) {
      const PaperRow& row = PaperRowOf(input.dmPaperSize);
      pub.dmPaperWidth = static_cast<SHORT>(MulDiv(row.width, 254, 1200));
      pub.dmPaperLength = static_cast<SHORT>(MulDiv(row.height, 254, 1200));
    }
  }
  // A maximum of 0 means no limit. With a maximum of 99, a request for 500 copies becomes 99; a
  // request below 1 is ignored.
  if (both(DM_COPIES) && input.dmCopies >= 1)
    pub.dmCopies = record.dmMaxCopies ? std::min<SHORT>(input.dmCopies, static_cast<SHORT>(record.dmMaxCopies))
                                      : input.dmCopies;
  if (both(DM_DEFAULTSOURCE)) pub.dmDefaultSource = input.dmDefaultSource;
  if (both(DM_PRINTQUALITY)) pub.dmPrintQuality = input.dmPrintQuality;
  if (both(DM_COLOR) && (input.dmColor == DMCOLOR_MONOCHROME || input.dmColor == DMCOLOR_COLOR))
    pub.dmColor = input.dmColor;
  if (both(DM_COLLATE)) pub.dmCollate = input.dmCollate;
  if (both(DM_DUPLEX)) pub.dmDuplex = record.dmDuplexCap ? input.dmDuplex : 1;

  if (driverInput) {
    // Read before the copy below overwrites them; they tell whether the public size still matches
    // the record's earlier custom size.
    const DWORD previousWidth = record.tz.dmCustomPaperWidth;
    const DWORD previousLength = record.tz.dmCustomPaperLength;
    std::memcpy(reinterpret_cast<BYTE*>(&record) + kPublicSize, reinterpret_cast<const BYTE*>(driverInput) + kPublicSize,
                kPrivateSize);
    // The private size is in 1/300 inch. If the earlier width was 1200, a public width of 1016
    // matches it and the caller's private width stays; a public width of 2000 differs, so 2362 is
    // stored.
    if (pub.dmPaperSize == DMPAPER_CUSTOM) {
      // A public size the caller changed outlives the private one it brought.
      if (pub.dmPaperWidth != MulDiv(static_cast<int>(previousWidth), 254, 300))
        record.tz.dmCustomPaperWidth = static_cast<DWORD>(MulDiv(pub.dmPaperWidth, 300, 254));
      if (pub.dmPaperLength != MulDiv(static_cast<int>(previousLength), 254, 300))
        record.tz.dmCustomPaperLength = static_cast<DWORD>(MulDiv(pub.dmPaperLength, 300, 254));
    }
  }
  // Must follow the private copy, which also replaces the quality lists searched here.
  if (both(DM_PRINTQUALITY)) mergeQuality(record, input, driverInput);

  // The private part came whole from the caller: what the job takes of it
  // is checked as the public fields are.
  CheckDevmodeFields(record);
  ValidateDevmode(record);
  // Comes last because validation may still have changed the paper size.
  ComputePageGeometry(record.geometry, PaperRowOf(pub.dmPaperSize), record, pub.dmOrientation, 0);
}

bool GetPrinterDevmode(HANDLE printer, DriverDevmode& output, const WCHAR* printerName, const DEVMODEW* input,
                       DWORD flags) {
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  if (!needed) return false;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterA(printer, 2, buffer.data(), needed, &needed)) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  char driverName[32] = {};
  if (info->pDriverName) std::strncpy(driverName, info->pDriverName, sizeof driverName - 1);

  // The spooler hands out the narrow record; the driver keeps the wide one.
  std::vector<BYTE> kept = platform::spooler::wideDevmode(info->pDevMode);
  // Padding with zeros lets a short stored devmode be read as a full record without running past
  // the buffer.
  if (!kept.empty() && kept.size() < sizeof(DriverDevmode)) kept.resize(sizeof(DriverDevmode), 0);
  const auto* stored = kept.empty() ? nullptr : reinterpret_cast<const DriverDevmode*>(kept.data());
  if (stored && IsOwnDriverDevmode(*stored, driverName)) {
    std::memcpy(&output, stored, kDevmodeSize);
    // A stored record is as good as whoever stored it.
    if (CheckDevmodeFields(output)) {
      ValidateDevmode(output);
      ComputePageGeometry(output.geometry, PaperRowOf(output.pub.dmPaperSize), output, output.pub.dmOrientation, 0);
    }
  } else {
    // The driver name is put in before SetDefaultDevmode runs, so the record already carries it
    // when the defaults are made.
    std::memset(&output, 0, sizeof output);
    std::memcpy(output.dmDriverName, driverName, sizeof output.dmDriverName);
    SetDefaultDevmode(output);
    std::memset(output.pub.dmDeviceName, 0, sizeof output.pub.dmDeviceName);
    // At most 31 characters are copied into the cleared field, so the name stays zero-terminated;
    // a null name leaves it empty.
    for (int i = 0; printerName && printerName[i] && i < 31; ++i) output.pub.dmDeviceName[i] = printerName[i];
    // Every record handed out carries the geometry of its paper.
    ComputePageGeometry(output.geometry, PaperRowOf(output.pub.dmPaperSize), output, output.pub.dmOrientation, 0);
    if (stored) MergeDevmode(output, reinterpret_cast<const DEVMODEW&>(*stored));
  }
  // Merged last, so the caller's accepted settings win over both stored ones and defaults.
  if ((flags & kMergeInput) && input) MergeDevmode(output, *input);
  return true;
}

}  // namespace driver::ui
