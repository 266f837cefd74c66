/*
 * Answers questions about the printer and its devmode without showing a sheet: capabilities,
 * devmode conversion and defaults, the upgrade call and the attributes of a job. Capabilities and
 * job attributes accept a caller's devmode only if its sizes match this driver's record and it
 * passes validation; the capability query otherwise falls back to the printer's own record, while
 * the job query refuses. List capabilities return their count and fill the output only if there is
 * one. Names come from the preferences library, which is loaded just for that query.
 */
#include "driver/ui/Queries.h"

#include "driver/common/DriverDevmode.h"
#include "driver/ui/DevmodeOps.h"
#include "driver/ui/Library.h"
#include "driver/ui/Preferences.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace driver::ui {
namespace {

// Kept apart from 0, which is a regular answer meaning none or not supported.
constexpr DWORD kFailure = static_cast<DWORD>(-1);
// A paper name has an entry of 64 characters but fills at most 32 of them. A bin name may fill 23
// of its 24, leaving one for the terminator.
constexpr int kNameEntry = 64;
constexpr int kNameCharacters = 32;
constexpr int kBinNameEntry = 24;

// Two LONGs in a row, the form in which DC_PAPERSIZE fills the caller's array.
struct PointL {
  LONG x;
  LONG y;
};

// Copies a narrow text into a wide entry of `entrySize` characters, cut to
// `limit` characters and terminated.
void putName(WCHAR* entry, int entrySize, int limit, const std::string& text) {
  const std::u16string wide = platform::resources::fromAnsi(text);
  // The shortest of three bounds wins: a text of 40 characters is cut to 32 in a paper entry, one
  // of 30 to 23 in a bin entry. The last bound keeps room for the terminator, which the clearing
  // below supplies.
  const int length = std::min<int>({static_cast<int>(wide.size()), limit, entrySize - 1});
  std::memset(entry, 0, static_cast<std::size_t>(entrySize) * sizeof(WCHAR));
  std::memcpy(entry, wide.data(), static_cast<std::size_t>(length) * sizeof(WCHAR));
}

// The preferences library, loaded for one query and ended after it.
class PreferencesForCall {
 public:
  // A failed load is not reported here; the queries turn a string they cannot get into an empty
  // name.
  PreferencesForCall() { LoadPreferencesLibrary(); }
  ~PreferencesForCall() { TerminatePreferences(); }
  // A copy would end the preferences library a second time.
  PreferencesForCall(const PreferencesForCall&) = delete;
  PreferencesForCall& operator=(const PreferencesForCall&) = delete;
};

DWORD binNames(const DriverDevmode& record, WCHAR* output, TZDEVMODE& tz) {
  const int sources = record.dmSourceList.present ? std::min<int>(record.dmSourceList.count, kListEntries) : 0;
  // A caller that only wants the count gets it before the preferences library is loaded.
  if (!output || sources == 0) return static_cast<DWORD>(sources);
  PreferencesForCall preferences;
  // Clears all entries first, so one that is not named below reads as an empty string.
  std::memset(output, 0, static_cast<std::size_t>(sources) * kBinNameEntry * sizeof(WCHAR));
  auto put = [&](int index, int id) {
    putName(output + index * kBinNameEntry, kBinNameEntry, kBinNameEntry - 1, PreferencesString(id, &tz).value_or(""));
  };
  // A set of three has its own texts for all its bins. One or two bins use 98 for the first and
  // 442 for the second.
  if (sources == 3) {
    put(0, 457);
    put(1, 458);
    put(2, 459);
  } else {
    put(0, 98);
    if (sources == 2) put(1, 442);
  }
  return static_cast<DWORD>(sources);
}

// The output has no size here, so the caller must bring room for the whole list, usually by asking
// for the count with a null output first. Entry i of the paper numbers, sizes and names always
// describes row i of kPaperTable, so the three lists can be read side by side.
DWORD answer(const DriverDevmode& record, WORD capability, void* output) {
  switch (capability) {
    case DC_FIELDS:
      return record.pub.dmFields | DM_PAPERLENGTH | DM_PAPERWIDTH;
    case DC_PAPERS:
      if (output) {
        auto* papers = static_cast<WORD*>(output);
        for (int i = 0; i < kPaperRows; ++i) papers[i] = kPaperTable[i].paperSize;
      }
      return kPaperRows;
    case DC_PAPERSIZE:
      if (output) {
        auto* sizes = static_cast<PointL*>(output);
        for (int i = 0; i < kPaperRows; ++i) {
          const PaperRow& row = kPaperTable[i];
          if (row.kind & PAPER_CUSTOM) {
            // Turns 300ths of an inch into tenths of a millimetre, 254 to the inch: a width of
            // 2550 gives 2159.
            sizes[i] = {MulDiv(static_cast<int>(record.tz.dmCustomPaperWidth), 254, 300),
                        MulDiv(static_cast<int>(record.tz.dmCustomPaperLength), 254, 300)};
          } else {
            PageGeometry geometry{};
            // Always measured upright, whatever the record's orientation, so x is the width.
            // Letter's 10200 by 13200 dots at 1200 dpi become 2159 by 2794.
            ComputePageGeometry(geometry, row, record, DMORIENT_PORTRAIT, 1200);
            sizes[i] = {MulDiv(geometry.cxPaper, 254, 1200), MulDiv(geometry.cyPaper, 254, 1200)};
          }
        }
      }
      return kPaperRows;
    case DC_PAPERNAMES:
    case DC_MEDIAREADY:
      if (output) {
        // PreferencesString takes a pointer it could write through, so it gets a copy and the
        // record stays as it is.
        TZDEVMODE tz = record.tz;
        PreferencesForCall preferences;
        auto* names = static_cast<WCHAR*>(output);
        for (int i = 0; i < kPaperRows; ++i)
          putName(names + i * kNameEntry, kNameEntry, kNameCharacters,
                  PreferencesString(kPaperTable[i].nameString, &tz).value_or(""));
      }
      return kPaperRows;
    case DC_MINEXTENT:
      // The width is in the low word and the length in the high word: 0x02F8 is 760, 0x04F6 is
      // 1270.
      return 0x04F602F8;  // 760 by 1270 tenths of a millimetre
    case DC_MAXEXTENT:
      return 0x10E00870;  // 2160 by 4320
    case DC_BINS: {
      if (!record.dmSourceList.present) return 0;
      const int count = std::min<int>(record.dmSourceList.count, kListEntries);
      if (output) std::memcpy(output, record.dmSourceList.entries, static_cast<std::size_t>(count) * sizeof(WORD));
      return static_cast<DWORD>(count);
    }
    case DC_BINNAMES: {
      TZDEVMODE tz = record.tz;
      return binNames(record, static_cast<WCHAR*>(output), tz);
    }
    case DC_DUPLEX:
      return record.dmDuplexCap ? 1 : 0;
    case DC_SIZE:
      return record.pub.dmSize;
    case DC_EXTRA:
      return record.pub.dmDriverExtra;
    case DC_DRIVER:
      return record.pub.dmDriverVersion;
    case DC_ENUMRESOLUTIONS: {
      const int count = std::min<int>(record.dmQualityValueList.count, kListEntries);
      const int first = record.dmFirstQualityValue;
      // Without this check the difference below could turn negative and come back as a huge count.
      if (count <= first) return 0;
      if (output) {
        auto* pairs = static_cast<LONG*>(output);
        // Skips the entries before the first quality value. With 5 entries and a first of 2,
        // entries 2 to 4 land in pairs 0 to 2, each value written twice, for x and for y.
        for (int k = first; k < count; ++k) {
          pairs[(k - first) * 2] = record.dmQualityValueList.entries[k];
          pairs[(k - first) * 2 + 1] = record.dmQualityValueList.entries[k];
        }
      }
      return static_cast<DWORD>(count - first);
    }
    case DC_FILEDEPENDENCIES:
      if (output) *static_cast<WCHAR*>(output) = 0;
      return 0;
    case DC_ORIENTATION:
      return 270;
    case DC_COPIES:
      return record.dmMaxCopies;
    case DC_COLLATE:
    case DC_COLORDEVICE:
      return 1;
    case DC_PRINTRATEPPM:
      return record.dmPagesPerMinute;
    // An unknown capability is answered with 0; kFailure is left for the case that no record could
    // be had.
    default:
      return 0;
  }
}

}  // namespace

DWORD DeviceCapabilities(HANDLE printer, const WCHAR* deviceName, WORD capability, void* output,
                         const DEVMODEW* devmode) {
  // Answered before a record is looked for, so it works without a usable printer or devmode.
  if (capability == DC_VERSION) return kSpecVersion;
  DriverDevmode record{};
  const auto* given = reinterpret_cast<const DriverDevmode*>(devmode);
  // The sizes are compared before validation, so a shorter record is never read as a full one. A
  // record that does not fit is not an error: the printer's own devmode takes its place.
  if (given && given->pub.dmSize == kPublicSize && given->pub.dmDriverExtra == kPrivateSize &&
      IsValidDriverDevmode(*given)) {
    std::memcpy(&record, given, kDevmodeSize);
  } else if (!GetPrinterDevmode(printer, record, deviceName, nullptr, 0)) {
    return kFailure;
  }
  return answer(record, capability, output);
}

BOOL ConvertDevMode(const WCHAR* printerName, const DEVMODEW* input, DEVMODEW* output, LONG* size, DWORD mode) {
  if (mode == CDM_CONVERT) {
    // For a conversion the output must already state its sizes and driver version, as they
    // describe the wanted form. The buffer has to hold both of its parts.
    if (!input || !output || !size || *size < static_cast<LONG>(output->dmSize) + output->dmDriverExtra) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Kept aside because the copy below overwrites the header they stand in.
    const WORD outSize = output->dmSize;
    const WORD outExtra = output->dmDriverExtra;
    const WORD outDriverVersion = output->dmDriverVersion;
    WORD specVersion = output->dmSpecVersion;
    // These two public sizes fix the version; with any other size the output keeps the one it came
    // with.
    if (outSize == 212) specVersion = 0x400;
    if (outSize == 220) specVersion = 0x401;
    const WORD inSize = input->dmSize;
    const WORD inExtra = input->dmDriverExtra;
    auto* to = reinterpret_cast<BYTE*>(output);
    const auto* from = reinterpret_cast<const BYTE*>(input);
    // Both records are read and written only within their own sizes.
    std::memmove(to, from, std::min(inSize, outSize));
    // The private part starts behind each record's own public part. From 220 to 212 public bytes
    // it moves from offset 220 to 212. Where the output's part is longer, the rest keeps what it
    // held.
    std::memmove(to + outSize, from + inSize, std::min(inExtra, outExtra));
    output->dmSpecVersion = specVersion;
    output->dmDriverVersion = outDriverVersion;
    output->dmSize = outSize;
    output->dmDriverExtra = outExtra;
    *size = outSize + outExtra;
    return TRUE;
  }
  if (mode == CDM_DRIVER_DEFAULT) {
    if (!size) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // A null output counts as too small, so a caller can ask for the needed size first and call
    // again.
    if (*size < static_cast<LONG>(kDevmodeSize) || !output) {
      *size = kDevmodeSize;
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    *size = kDevmodeSize;
    HANDLE printer = nullptr;
    if (!printerName || !OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    DriverDevmode record{};
    const bool made = GetPrinterDevmode(printer, record, printerName, nullptr, 0);
    // Closed before the result is looked at, so the handle is released on success and on failure.
    ClosePrinter(printer);
    if (!made) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    std::memcpy(output, &record, kDevmodeSize);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL UpgradePrinter(DWORD level, const BYTE* information) {
  const auto* upgrade = reinterpret_cast<const DRIVER_UPGRADE_INFO_1*>(information);
  HANDLE printer = nullptr;
  // The order matters: the pointer is tested before its field is read, and the printer is opened
  // last, so no refusal leaves a handle open.
  if (level != 1 || !upgrade || !upgrade->pPrinterName || !OpenPrinterW(upgrade->pPrinterName, &printer, nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool made = false;
  {
    // Held only while the record is made and released before the printer is closed.
    LibraryLock lock;
    DriverDevmode record{};
    made = GetPrinterDevmode(printer, record, upgrade->pPrinterName, nullptr, 0);
  }
  ClosePrinter(printer);
  return made ? TRUE : FALSE;
}

BOOL QueryJobAttributes(HANDLE /*printer*/, const DEVMODEW* devmode, DWORD level, BYTE* information) {
  if (level != 3) return FALSE;
  const auto* record = reinterpret_cast<const DriverDevmode*>(devmode);
  if (!information || !record || record->pub.dmSize != kPublicSize || record->pub.dmDriverExtra != kPrivateSize ||
      !IsValidDriverDevmode(*record)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ATTRIBUTE_INFO_3 attributes{};
  attributes.dwJobNumberOfPagesPerSide = 1;
  attributes.dwDrvNumberOfPagesPerSide = 1;
  // The flag starts at 1 and is cleared only for a job with several pages per side whose border
  // setting is 1.
  attributes.dwNupBorderFlags = 1;
  if (record->tz.dmJFOption == 1) {
    attributes.dwJobNumberOfPagesPerSide = record->tz.dmNupPages;
    if (record->tz.dmNupPageBorders == 1) attributes.dwNupBorderFlags = 0;
  }
  attributes.dwDrvPageOrderFlags = 0;
  // Option 2 wins over the page order. Otherwise a page order of 1 gives 1 and any other gives 0.
  attributes.dwJobPageOrderFlags = record->tz.dmJFOption == 2 ? 2 : record->tz.dmPageOrder == 1 ? 1 : 0;
  attributes.dwJobNumberOfCopies = static_cast<DWORD>(record->pub.dmCopies);
  attributes.dwDrvNumberOfCopies = 1;
  attributes.dwColorOptimization = 0;
  // Takes the driver's own quality id, not the quality field of the public part.
  attributes.dmPrintQuality = static_cast<SHORT>(record->dmQualityId);
  attributes.dmYResolution = record->pub.dmYResolution;
  // The size of the buffer is not passed in, so the caller must provide a whole ATTRIBUTE_INFO_3.
  std::memcpy(information, &attributes, sizeof attributes);
  return TRUE;
}

}  // namespace driver::ui
