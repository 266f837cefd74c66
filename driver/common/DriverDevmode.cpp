// The driver devmode's rules: the paper table, validity, defaults, the
// model's capabilities and the conversions with the preferences record.
#include "driver/common/DriverDevmode.h"

#include "config/GetConfigData.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace driver {

// Widths and heights are in 1/1200 inch: the first row's 10200 by 13200 is 8.5 by 11 inches. The
// last row's 850 by 1100 does not follow that unit; the ComputePageGeometry that takes a row
// replaces it with the record's custom size. The first row must stay first, because PaperRowOf
// falls back to it for unknown sizes.
const PaperRow kPaperTable[kPaperRows] = {
    {1, 10200, 13200, 80, 600, 301, 301, 0, 116, 5173, 5172, 4371},
    {5, 10200, 16800, 80, 600, 301, 301, 0, 118, 5171, 5168, 4373},
    {6, 6600, 10200, 80, 600, 160, 160, 0, 122, 5299, 5300, 4377},
    {13, 8598, 12141, 80, 600, 160, 160, 0, 119, 5182, 5184, 4374},
    {9, 9921, 14031, 80, 600, 160, 160, 0, 117, 5179, 5180, 4372},
    {7, 8700, 12600, 80, 600, 160, 160, 0, 120, 5175, 5177, 4375},
    {11, 6992, 9921, 80, 600, 160, 160, 0, 121, 5183, 5185, 4376},
    {266, 4960, 6992, 80, 600, 160, 160, 0, 358, 5187, 5189, 4378},
    {258, 4800, 7200, 80, 600, 160, 160, 0, 125, 5181, 5178, 4380},
    {257, 3600, 6000, 80, 600, 160, 160, 0, 124, 5174, 5176, 4379},
    {274, 10200, 13200, 0, 0, 301, 301, PAPER_BANNER, 114, 5173, 5172, 4382},
    {275, 9921, 14031, 0, 0, 160, 160, PAPER_BANNER, 115, 5179, 5180, 4383},
    {37, 4650, 9000, 80, 600, 160, 80, PAPER_ENVELOPE, 132, 5195, 5205, 4391},
    {19, 4650, 10650, 80, 600, 160, 80, PAPER_ENVELOPE, 127, 5169, 5170, 4386},
    {20, 4950, 11400, 80, 600, 160, 80, PAPER_ENVELOPE, 128, 5206, 5207, 4387},
    {27, 5196, 10393, 80, 600, 160, 80, PAPER_ENVELOPE, 129, 5194, 5204, 4388},
    {28, 7653, 10818, 80, 600, 160, 80, PAPER_ENVELOPE, 139, 5201, 5200, 4381},
    {31, 5385, 7653, 80, 600, 160, 80, PAPER_ENVELOPE, 130, 5203, 5202, 4389},
    {34, 8314, 11811, 80, 600, 160, 80, PAPER_ENVELOPE, 131, 5197, 5196, 4390},
    {264, 5248, 6897, 80, 600, 160, 80, PAPER_ENVELOPE, 367, 5199, 5198, 4392},
    {38, 4350, 7800, 80, 600, 160, 80, PAPER_ENVELOPE, 126, 5192, 5193, 4385},
    {284, 5669, 11102, 80, 600, 160, 80, PAPER_ENVELOPE, 404, 5337, 5349, 4393},
    {285, 4251, 9685, 80, 600, 160, 80, PAPER_ENVELOPE, 406, 5339, 5338, 4394},
    {286, 4251, 10629, 80, 600, 160, 80, PAPER_ENVELOPE, 408, 5341, 5340, 4395},
    {287, 10204, 13086, 80, 600, 304, 304, PAPER_ENVELOPE, 411, 5343, 5342, 4396},
    {288, 9307, 12614, 80, 600, 160, 80, PAPER_ENVELOPE, 412, 5345, 5344, 4397},
    {289, 8976, 11338, 80, 600, 160, 80, PAPER_ENVELOPE, 414, 5347, 5346, 4398},
    {290, 7653, 10818, 80, 600, 160, 80, PAPER_ENVELOPE, 416, 5336, 5348, 4399},
    {294, 4205, 6000, 80, 600, 160, 80, 0, 454, 5375, 5374, 4400},
    {295, 6000, 8409, 80, 600, 160, 80, 0, 456, 5372, 5371, 4401},
    {306, 4200, 6000, 80, 600, 160, 80, 0, 498, 5375, 5375, 4402},
    {307, 6000, 8400, 80, 600, 160, 80, 0, 499, 5372, 5372, 4403},
    {296, 10200, 13200, 0, 0, 0, 0, PAPER_BORDERLESS, 463, 5173, 5172, 4405},
    {297, 9921, 14031, 0, 0, 0, 0, PAPER_BORDERLESS, 465, 5179, 5180, 4406},
    {298, 6992, 9921, 0, 0, 0, 0, PAPER_BORDERLESS, 467, 5183, 5185, 4407},
    {299, 4960, 6992, 0, 0, 0, 0, PAPER_BORDERLESS, 469, 5187, 5189, 4408},
    {301, 4800, 7200, 0, 0, 0, 0, PAPER_BORDERLESS, 473, 5181, 5178, 4413},
    {302, 4200, 6000, 0, 0, 0, 0, PAPER_BORDERLESS, 475, 5375, 5375, 4411},
    {303, 6000, 8400, 0, 0, 0, 0, PAPER_BORDERLESS, 477, 5372, 5372, 4412},
    {304, 4205, 6000, 0, 0, 0, 0, PAPER_BORDERLESS, 479, 5375, 5374, 4409},
    {305, 6000, 8409, 0, 0, 0, 0, PAPER_BORDERLESS, 481, 5372, 5371, 4410},
    {256, 850, 1100, 80, 600, 301, 301, PAPER_CUSTOM, 137, 5186, 5188, 4370},
};

const PaperRow* FindPaper(int paperSize) {
  // Bit 15 may be set as the fast-path mark, and a SHORT holding it arrives here negative. The
  // mask removes both the mark and the sign extension: 0x8001 arrives as -32767 and still finds
  // the row of size 1.
  const int size = paperSize & 0x7FFF;
  for (const PaperRow& row : kPaperTable)
    if (row.paperSize == size) return &row;
  return nullptr;
}

// Never fails: a size the table does not hold gives the first row, paper size 1. Callers that must
// tell an unknown size from that paper need FindPaper and its null result.
const PaperRow& PaperRowOf(int paperSize) {
  const PaperRow* row = FindPaper(paperSize);
  return row ? *row : kPaperTable[0];
}

// Sizes and versions must match exactly, so a record with another layout is refused before its
// private fields are relied on. SetDefaultDevmode writes each value tested here; a change to one
// of these constants makes records stored earlier invalid.
bool IsValidDriverDevmode(const DriverDevmode& record) {
  return record.pub.dmSpecVersion == kSpecVersion && record.pub.dmSize == kPublicSize &&
         record.pub.dmDriverExtra == kPrivateSize && record.dmPrivateVersion == kPrivateVersion &&
         record.dmPrivateSignature == kPrivateSignature && record.dmPrivateSignature2 == kPrivateSignature &&
         record.dmPrivateSignature3 == kPrivateSignature;
}

bool IsOwnDriverDevmode(const DriverDevmode& record, const char* driverName) {
  if (!IsValidDriverDevmode(record) || !driverName) return false;
  // One byte longer than the field and zero-filled, so the name is terminated even when it
  // occupies the whole field.
  char name[sizeof record.dmDriverName + 1] = {};
  std::memcpy(name, record.dmDriverName, sizeof record.dmDriverName);
  return strcasecmp(name, driverName) == 0;
}

namespace {

// The raw data resource `id` of a library as 16-bit values (at most `max`).
std::size_t readWords(WORD id, HMODULE library, WORD* words, std::size_t max) {
  // Each failure below gives 0 words and leaves the caller's buffer as it was, so callers preset
  // their buffers and test the returned count.
  if (!library) return 0;
  HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(id), RT_RCDATA);
  if (!found) return 0;
  // Nothing is released afterwards: resource memory belongs to the loaded module and stays valid
  // as long as the module does.
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(library, found)));
  if (!bytes) return 0;
  // The size is in bytes; halving it drops an odd last byte, so the loop never reads half a word.
  const std::size_t count = std::min<std::size_t>(SizeofResource(library, found) / 2, max);
  // Words are stored low byte first. Putting them together from bytes works at any alignment:
  // 0x34, 0x12 becomes 0x1234.
  for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<WORD>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return count;
}

// Gives null when the library is absent or does not export the function. configText and
// configValue both accept that null, so LoadModelCaps needs no separate path for a model without a
// configuration library.
GetConfigDataFunction configFunction(HMODULE configLibrary) {
  if (!configLibrary) return nullptr;
  return reinterpret_cast<GetConfigDataFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(configLibrary, kGetConfigDataName)));
}

// A text item into a 260-byte field; left empty when missing.
void configText(GetConfigDataFunction get, DWORD item, char (&field)[260]) {
  // Cleared before anything can fail, so text from an earlier load does not survive a missing
  // item. The zeros also terminate the string, which is copied below without its own terminator.
  std::memset(field, 0, sizeof field);
  if (!get) return;
  char text[260] = {};
  DWORD size = sizeof text;
  if (get(0, item, 0, text, &size) == ERROR_CONFIG_SUCCESS) {
    // The answer may fill the whole buffer; forcing the last byte to zero bounds strlen to 259,
    // which leaves the field at least one zero.
    text[sizeof text - 1] = 0;
    std::memcpy(field, text, std::strlen(text));
  }
}

// `value` is written only on success. A caller that ignores the result must set it beforehand, or
// it keeps what it held.
bool configValue(GetConfigDataFunction get, DWORD item, DWORD index, DWORD& value) {
  if (!get) return false;
  DWORD answer = 0;
  DWORD size = sizeof answer;
  if (get(0, item, index, &answer, &size) != ERROR_CONFIG_SUCCESS) return false;
  value = answer;
  return true;
}

}  // namespace

// A missing resource and a stored 0 give the same answer, so 0 has to mean "not offered" or "no
// limit" to the code that uses the value, as dmMaxCopies does in CheckDevmodeFields.
WORD ReadCapsValue(WORD id, HMODULE library) {
  WORD value = 0;
  return readWords(id, library, &value, 1) == 1 ? value : 0;
}

void ReadCapsList(WORD id, HMODULE library, CapsList& list) {
  // Layout of the resource: present flag, default value, entry count, then the entries. The buffer
  // holds the three header words and a full list, which is what keeps the count below within
  // kListEntries.
  WORD words[3 + kListEntries] = {};
  const std::size_t read = readWords(id, library, words, std::size(words));
  // An absent resource leaves the list untouched. A present flag of 0, or a resource too short for
  // its header, changes only the flag, so a reused record keeps its old default and entries.
  if (read < 1) return;
  list.present = static_cast<SHORT>(words[0]);
  if (list.present == 0 || read < 3) return;
  list.defaultValue = words[1];
  // The count comes from the model's data: never more entries than the
  // record holds or the resource has.
  const std::size_t count = std::min<std::size_t>(words[2], read - 3);
  // With six words read and a stored count of 10, only 6 - 3 = 3 entries exist, and 3 is the count
  // kept.
  list.count = static_cast<WORD>(count);
  for (std::size_t i = 0; i < count; ++i) list.entries[i] = words[3 + i];
}

// Fills the record from two sources: numbered resources for most capabilities, and the
// configuration function for the resolutions, quality values and texts. It must run before
// FromTzDevmode, which looks up the print quality in these lists.
void LoadModelCaps(DriverDevmode& record, HMODULE resourceLibrary, HMODULE configLibrary) {
  record.dmCustomPaperItem = ReadCapsValue(10001, resourceLibrary);
  record.dmPageCountEscapes = ReadCapsValue(10002, resourceLibrary);
  record.dmLifePagesLimit = ReadCapsValue(10003, resourceLibrary);
  record.dmSupplyMonitor = ReadCapsValue(10005, resourceLibrary);
  record.dmEdgeDetectCap = ReadCapsValue(10006, resourceLibrary);
  record.dmDuplexCap = ReadCapsValue(10007, resourceLibrary);
  record.dmMaxCopies = ReadCapsValue(10008, resourceLibrary);
  record.dmFirstQualityValue = ReadCapsValue(10010, resourceLibrary);
  record.dmPagesPerMinute = ReadCapsValue(10004, resourceLibrary);
  record.dmCaps10011 = ReadCapsValue(10011, resourceLibrary);
  record.dmHelpTopic = ReadCapsValue(10013, resourceLibrary);
  ReadCapsList(20000, resourceLibrary, record.dmSourceList);
  ReadCapsList(20001, resourceLibrary, record.dmQualityList);

  const GetConfigDataFunction get = configFunction(configLibrary);
  DWORD qualities = 0;
  // A count that is missing or zero leaves both configured lists as they were, including their
  // present flags.
  if (configValue(get, CONFIG_RESOLUTION_COUNT, 1, qualities) && qualities != 0) {
    // Entry 0 repeats entry 2, so n qualities take n + 1 entries: the
    // configuration's count is bounded to what the lists hold.
    const DWORD n = std::min<DWORD>(qualities, kListEntries - 1);
    record.dmResolutionList.present = 1;
    record.dmQualityValueList.present = 1;
    // The configuration numbers its qualities from 1, so index i goes straight to entry i and
    // entry 0 is left for the copy made below. An item that cannot be read keeps the entry's
    // former value.
    for (DWORD i = 1; i <= n; ++i) {
      DWORD value = 0;
      if (configValue(get, CONFIG_RESOLUTION_FIRST, i, value)) record.dmResolutionList.entries[i] = static_cast<WORD>(value);
      value = 0;
      if (configValue(get, CONFIG_RESOLUTION_SECOND, i, value))
        record.dmQualityValueList.entries[i] = static_cast<WORD>(value);
    }
    // Both lists get the same length because they are parallel: FromTzDevmode finds a position in
    // dmQualityList and uses it in these two as well.
    record.dmResolutionList.count = static_cast<WORD>(n + 1);
    record.dmQualityValueList.count = static_cast<WORD>(n + 1);
    // Runs after the loop, since it copies what the loop stored. With three qualities, entries 1
    // to 3 are read, the count is 4, and entry 0 and the default both take entry 2.
    for (CapsList* list : {&record.dmResolutionList, &record.dmQualityValueList}) {
      list->entries[0] = list->entries[2];
      list->defaultValue = list->entries[2];
    }
  }
  ReadCapsList(20004, resourceLibrary, record.dmMediaList);
  ReadCapsList(20005, resourceLibrary, record.dmPrintModeList);
  ReadCapsList(20006, resourceLibrary, record.dmTrayList);
  ReadCapsList(20007, resourceLibrary, record.dmAutoMediaList);
  configText(get, CONFIG_REGISTRY_ROOT, record.dmRegistryRoot);
  configText(get, CONFIG_USAGE_FILE, record.dmUsageLogFile);
  // Depends on the text read just above: without a configured file name the resource is not
  // consulted and dmUsageLog keeps its value.
  if (record.dmUsageLogFile[0]) record.dmUsageLog = ReadCapsValue(10014, resourceLibrary);
}

// The locale gives the country's telephone code as text, such as "49". No value is returned when
// the query fails or the text does not start with a number, so callers can tell "unknown" from a
// real code.
std::optional<int> UserCountryCode() {
  char text[16] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, sizeof text) <= 0) return std::nullopt;
  char* end = nullptr;
  const long code = std::strtol(text, &end, 10);
  if (end == text) return std::nullopt;
  return static_cast<int>(code);
}

// Codes are telephone country codes: 49 gives 2, 81 gives 3. Whatever is in neither list gives 1,
// including the 0 that SetDefaultDevmode passes for an unknown country.
int RegionGroup(int code) {
  static const int kGroupTwo[] = {7,   20,  27,  30,  31,  32,  33,  34,  36,  39,  40,  41,  43,  44,  45,  46,
                                  47,  48,  49,  90,  212, 213, 216, 218, 254, 263, 298, 351, 352, 353, 354, 355,
                                  358, 359, 370, 371, 372, 375, 380, 381, 385, 386, 389, 420, 421, 673, 961, 962,
                                  963, 964, 965, 966, 967, 968, 971, 972, 973, 974, 981};
  static const int kGroupThree[] = {60, 62, 63, 65, 66, 81, 82, 84, 86, 91, 92, 852, 853, 886};
  if (std::find(std::begin(kGroupTwo), std::end(kGroupTwo), code) != std::end(kGroupTwo)) return 2;
  if (std::find(std::begin(kGroupThree), std::end(kGroupThree), code) != std::end(kGroupThree)) return 3;
  return 1;
}

bool IsLetterCountry() {
  const std::optional<int> code = UserCountryCode();
  if (!code) return false;
  const int c = *code;
  // These four lie inside the ranges accepted below, so they must be ruled out first: 52 passes,
  // while 55 does not. An unknown country has already returned false, which leads callers to A4
  // and metric units.
  if (c == 51 || c == 55 || c == 501 || c == 593) return false;
  return c == 1 || c == 2 || (c >= 50 && c <= 59) || (c >= 500 && c <= 599);
}

// Repairs the record in place and returns how many repairs were made; 0 means it was already
// consistent. For copies and orientation the public field is settled first, because the private
// one may then be copied from it.
int CheckDevmodeFields(DriverDevmode& record) {
  int changed = 0;
  // A model limit of 0 means none was given. The limit is also held to 0x7FFF, the largest value
  // the public SHORT can store.
  const int most = record.dmMaxCopies ? std::min<int>(record.dmMaxCopies, 0x7FFF) : kMostCopies;
  if (record.pub.dmCopies < 1 || record.pub.dmCopies > most) {
    record.pub.dmCopies = static_cast<SHORT>(record.pub.dmCopies < 1 ? 1 : most);
    ++changed;
  }
  // A private count that is too low follows the repaired public one, and one that is too high
  // takes the limit. With a limit of 99 and a public count of 5, a private 0 becomes 5 and 150
  // becomes 99.
  if (record.tz.dmCopies < 1 || record.tz.dmCopies > most) {
    record.tz.dmCopies = record.tz.dmCopies < 1 ? record.pub.dmCopies : most;
    ++changed;
  }
  auto orientation = [](LONG value) { return value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE; };
  if (!orientation(record.pub.dmOrientation)) {
    // A usable private orientation is preferred to plain portrait, so the user's choice survives a
    // damaged public field.
    record.pub.dmOrientation =
        orientation(record.tz.dmOrientation) ? static_cast<SHORT>(record.tz.dmOrientation) : DMORIENT_PORTRAIT;
    ++changed;
  }
  if (!orientation(record.tz.dmOrientation)) {
    record.tz.dmOrientation = record.pub.dmOrientation;
    ++changed;
  }
  // Bit 15 of the size marks a fast-path copy; it stays.
  const SHORT fastPath = static_cast<SHORT>(record.pub.dmPaperSize & 0x8000);
  if ((record.pub.dmPaperSize & 0x7FFF) == DMPAPER_CUSTOM) {
    // The job's size is the private one, in 1/300 inch; a sound public size
    // stands in for a private one that is none.
    auto fits = [](int width, int length) {
      return width >= kMinPaperWidth && width <= kMaxPaperWidth && length >= kMinPaperLength &&
             length <= kMaxPaperLength;
    };
    // Reads the record anew at each call, so the second test below sees the size the first repair
    // may have stored. 254/300 turns 1/300 inch into tenths of a millimetre: 2550 becomes 2159.
    auto privateFits = [&] {
      return fits(MulDiv(static_cast<int>(record.tz.dmCustomPaperWidth), 254, 300),
                  MulDiv(static_cast<int>(record.tz.dmCustomPaperLength), 254, 300));
    };
    if (!privateFits() && fits(record.pub.dmPaperWidth, record.pub.dmPaperLength)) {
      record.tz.dmCustomPaperWidth = MulDiv(record.pub.dmPaperWidth, 300, 254);
      record.tz.dmCustomPaperLength = MulDiv(record.pub.dmPaperLength, 300, 254);
      ++changed;
    }
    // Neither size was usable, so the custom paper is given up for the country's standard one.
    // Both paper sizes change together, but only the public one carries the fast-path bit.
    if (!privateFits()) {
      const SHORT paper = IsLetterCountry() ? DMPAPER_LETTER : DMPAPER_A4;
      const PaperRow& row = PaperRowOf(paper);
      record.pub.dmPaperSize = static_cast<SHORT>(paper | fastPath);
      record.tz.dmPaperSize = paper;
      // From 1/1200 inch to tenths of a millimetre: A4's 9921 by 14031 becomes 2100 by 2970.
      record.pub.dmPaperWidth = static_cast<SHORT>(MulDiv(row.width, 254, 1200));
      record.pub.dmPaperLength = static_cast<SHORT>(MulDiv(row.height, 254, 1200));
      ++changed;
    }
  }
  return changed;
}

// Makes the public fields follow the preferences record. `tz` may be the record's own member, as
// in SetDefaultDevmode: the first assignment then changes nothing, and no later line writes to
// record.tz.
void FromTzDevmode(DriverDevmode& record, const TZDEVMODE& tz) {
  record.tz = tz;
  record.pub.dmOrientation = static_cast<SHORT>(tz.dmOrientation);
  record.pub.dmPaperSize = static_cast<SHORT>(tz.dmPaperSize);
  record.dmMetricDefault = tz.dmCustomPaperUnits == 1 ? 0 : 1;
  // A custom paper has no size of its own in the table, so its dimensions come from the
  // preferences, and the field bits announce that width and length now count.
  if (record.pub.dmPaperSize == DMPAPER_CUSTOM) {
    record.dmCustomPaperFlags = tz.dmPaperCategory | PAPER_CUSTOM;
    record.pub.dmPaperWidth = static_cast<SHORT>(MulDiv(static_cast<int>(tz.dmCustomPaperWidth), 254, 300));
    record.pub.dmPaperLength = static_cast<SHORT>(MulDiv(static_cast<int>(tz.dmCustomPaperLength), 254, 300));
    record.pub.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  } else {
    const PaperRow& row = PaperRowOf(record.pub.dmPaperSize);
    record.pub.dmPaperWidth = static_cast<SHORT>(MulDiv(row.width, 254, 1200));
    record.pub.dmPaperLength = static_cast<SHORT>(MulDiv(row.height, 254, 1200));
  }
  record.pub.dmCopies = static_cast<SHORT>(tz.dmCopies);
  record.pub.dmDefaultSource = static_cast<SHORT>(tz.dmDefaultSource);
  record.pub.dmColor = static_cast<SHORT>(tz.dmColor);
  record.pub.dmDuplex = static_cast<SHORT>(tz.dmDuplex);
  record.pub.dmCollate = static_cast<SHORT>(tz.dmCollate);
  record.pub.dmMediaType = tz.dmMediaType;
  bool matched = false;
  const std::size_t count = std::min<std::size_t>(record.dmQualityList.count, kListEntries);
  // The loop does not stop at a match, so with duplicate ids the last one wins. The position found
  // selects the value and resolution from the parallel lists.
  for (std::size_t k = 0; k < count; ++k) {
    // Quality ids are DMRES values kept in 16 bits: -1 is stored as 0xFFFF.
    if (static_cast<SHORT>(record.dmQualityList.entries[k]) != static_cast<SHORT>(tz.dmPrintQuality)) continue;
    record.pub.dmPrintQuality = static_cast<SHORT>(record.dmQualityValueList.entries[k]);
    record.dmQualityId = record.dmQualityList.entries[k];
    record.dmResolution = record.dmResolutionList.entries[k];
    matched = true;
  }
  // An unknown quality, or an empty list, takes all three defaults together, so the id, value and
  // resolution are not mixed with those of an earlier choice.
  if (!matched) {
    record.pub.dmPrintQuality = static_cast<SHORT>(record.dmQualityValueList.defaultValue);
    record.dmQualityId = record.dmQualityList.defaultValue;
    record.dmResolution = record.dmResolutionList.defaultValue;
  }
}

// The opposite direction to FromTzDevmode: it starts from the stored private record, then lets the
// public fields override it, so changes an application made to the public part reach the
// preferences.
void ToTzDevmode(const DriverDevmode& record, const char16_t* printerName, TZDEVMODE& tz) {
  tz = record.tz;
  std::memset(tz.dmPrinterFriendlyName, 0, sizeof tz.dmPrinterFriendlyName);
  if (printerName) {
    const std::string name = platform::resources::toAnsi(printerName);
    // At most the field's size less one byte is copied, so the cleared last byte ends a name that
    // had to be cut.
    std::memcpy(tz.dmPrinterFriendlyName, name.data(), std::min(name.size(), sizeof tz.dmPrinterFriendlyName - 1));
  }
  tz.dmCopies = static_cast<DWORD>(record.pub.dmCopies);
  tz.dmDefaultSource = static_cast<DWORD>(record.pub.dmDefaultSource);
  tz.dmColor = static_cast<DWORD>(record.pub.dmColor);
  tz.dmOrientation = static_cast<DWORD>(record.pub.dmOrientation);
  tz.dmDuplex = static_cast<DWORD>(record.pub.dmDuplex);
  tz.dmCollate = static_cast<DWORD>(record.pub.dmCollate);
  tz.dmPaperSize = static_cast<DWORD>(record.pub.dmPaperSize);
  tz.dmMediaType = record.pub.dmMediaType;
  // Set only when both hold: the model has an automatic media list, and the chosen media type is
  // 257.
  tz.dmAutoMedia = record.dmAutoMediaList.present && record.pub.dmMediaType == 257 ? 1 : 0;
  const DWORD kind =
      record.pub.dmPaperSize == DMPAPER_CUSTOM ? record.dmCustomPaperFlags : PaperRowOf(record.pub.dmPaperSize).kind;
  // Keeps bits 31, 30 and 28 of the paper's kind. FromTzDevmode joins this category with
  // PAPER_CUSTOM again when the paper is a custom one.
  tz.dmPaperCategory = kind & 0xD0000000;
}

void SetDefaultDevmode(DriverDevmode& record, HMODULE resourceLibrary, HMODULE configLibrary,
                       PPDefaultGenDevModeFunction preferencesDefaults) {
  std::memset(record.pub.dmDeviceName, 0, 4);
  const std::optional<int> country = UserCountryCode();
  // The region and capabilities come before the preferences callback: the callback receives a
  // private record with its region already set, and FromTzDevmode needs the lists loaded.
  record.tz.dmRegion = static_cast<DWORD>(RegionGroup(country.value_or(0)));
  LoadModelCaps(record, resourceLibrary, configLibrary);
  if (preferencesDefaults) {
    // The callback and the conversion work on a copy, which replaces the record once both are
    // done. Without a callback, the private values already in the record supply the defaults
    // below.
    DriverDevmode working = record;
    preferencesDefaults(&working.tz);
    FromTzDevmode(working, working.tz);
    record = working;
  }
  // Written after the callback's copy has been taken over, so the header always ends with this
  // driver's own versions and sizes.
  record.pub.dmSpecVersion = kSpecVersion;
  record.pub.dmDriverVersion = kDriverVersion;
  record.pub.dmSize = kPublicSize;
  record.pub.dmDriverExtra = kPrivateSize;
  record.pub.dmFields = record.dmDuplexCap ? kDuplexFields : kDefaultFields;
  record.pub.dmScale = 0;
  record.pub.dmColor = static_cast<SHORT>(record.tz.dmColor);
  const PaperRow& row = PaperRowOf(static_cast<int>(record.tz.dmPaperSize));
  record.pub.dmPaperWidth = static_cast<SHORT>(MulDiv(row.width, 254, 1200));
  record.pub.dmPaperLength = static_cast<SHORT>(MulDiv(row.height, 254, 1200));
  record.pub.dmDefaultSource = static_cast<SHORT>(record.tz.dmDefaultSource);
  record.pub.dmOrientation = static_cast<SHORT>(record.tz.dmOrientation);
  record.pub.dmPaperSize = static_cast<SHORT>(record.tz.dmPaperSize);
  record.pub.dmCopies = static_cast<SHORT>(record.tz.dmCopies);
  record.pub.dmDuplex = static_cast<SHORT>(record.tz.dmDuplex);
  // The default quality value and resolution replace whatever FromTzDevmode selected, while the
  // quality id is taken from the private record.
  record.pub.dmPrintQuality = static_cast<SHORT>(record.dmQualityValueList.defaultValue);
  record.dmResolution = record.dmResolutionList.defaultValue;
  record.dmQualityId = static_cast<WORD>(record.tz.dmPrintQuality);
  record.pub.dmDitherType = 1;
  record.pub.dmTTOption = 1;
  record.dmPrivateSignature = kPrivateSignature;
  record.dmPrivateSignature2 = kPrivateSignature;
  record.dmPrivateSignature3 = kPrivateSignature;
  record.dmPrivateVersion = kPrivateVersion;
  record.dmPageContent = 0xFFFF;
  // In 1/300 inch this is 8.5 by 11 inches. The starting custom size is the same in each country;
  // only the units below differ.
  record.tz.dmCustomPaperWidth = 2550;
  record.tz.dmCustomPaperLength = 3300;
  // The flag and the unit must agree, with the same pairing FromTzDevmode uses: unit 1 goes with
  // 0, unit 2 with 1.
  if (IsLetterCountry()) {
    record.dmMetricDefault = 0;
    record.tz.dmCustomPaperUnits = 1;
  } else {
    record.dmMetricDefault = 1;
    record.tz.dmCustomPaperUnits = 2;
  }
  record.pub.dmCollate = static_cast<SHORT>(record.tz.dmCollate);
  record.reserved2 = 0;
  record.dmSpoolMode = 0;
  record.dmPageEndRecord = 0;
  record.dmCustomPaperFlags = PAPER_CUSTOM;
  record.pub.dmMediaType = record.tz.dmMediaType;
}

// Works from the public fields alone, with the result in pixels at the record's resolution, or at
// 600 dpi when none is set. The other overload takes its custom size from the private record
// instead.
void ComputePageGeometry(DriverDevmode& record) {
  const PaperRow& row = PaperRowOf(record.pub.dmPaperSize);
  const int dpi = record.dmResolution ? record.dmResolution : 600;
  LONG width = row.width;
  LONG height = row.height;
  if (record.pub.dmPaperSize == DMPAPER_CUSTOM) {
    // The public size is in tenths of a millimetre and the margins in 1/1200 inch, so it is
    // converted before they are subtracted: 2159 becomes 10200.
    width = MulDiv(record.pub.dmPaperWidth, 1200, 254);
    height = MulDiv(record.pub.dmPaperLength, 1200, 254);
  }
  // The product is formed in 64 bits so that it cannot overflow, and the division drops the
  // fraction. At 600 dpi, 10200 gives 5100 pixels.
  auto px = [dpi](LONG length) { return static_cast<LONG>(static_cast<long long>(length) * dpi / 1200); };
  PageGeometry& g = record.geometry;
  // Landscape swaps the axes: the paper's height runs across the page, so the top margin becomes
  // the x offset and the left margin the y offset.
  if (record.pub.dmOrientation == DMORIENT_LANDSCAPE) {
    g.cxPaper = px(height);
    g.cyPaper = px(width);
    g.cxPrintable = px(height - row.top - row.bottom);
    g.cyPrintable = px(width - row.left - row.right);
    g.xOffset = px(row.top);
    g.yOffset = px(row.left);
    g.xOffsetLandscape = px(row.bottom);
  } else {
    g.cxPaper = px(width);
    g.cyPaper = px(height);
    g.cxPrintable = px(width - row.left - row.right);
    g.cyPrintable = px(height - row.top - row.bottom);
    g.xOffset = px(row.left);
    g.yOffset = px(row.top);
    g.xOffsetLandscape = px(row.bottom);
  }
  g.ulPaperReserved = 0;
  g.bEnvelope = (row.kind & PAPER_ENVELOPE) ? 1 : 0;
  g.flPaper = row.kind;
  g.ulPaperCode = row.code;
}

// The caller chooses row, orientation and resolution, which may differ from the record's. Lengths
// stay in 1/1200 inch until the last step, so the margin and width rules are the same at each
// resolution.
void ComputePageGeometry(PageGeometry& geometry, const PaperRow& row, const DriverDevmode& record, int orientation,
                         int resolution) {
  LONG width = row.width;
  LONG height = row.height;
  LONG top = row.top;
  LONG bottom = row.bottom;
  LONG left = row.left;
  LONG right = row.right;
  DWORD flags = row.kind;
  // The row only says that the paper is custom; its real kind and size are in the record. Times 4
  // turns 1/300 inch into 1/1200, so 2550 becomes 10200.
  if (flags & PAPER_CUSTOM) {
    flags = record.dmCustomPaperFlags;
    // A record from elsewhere may hold any size: beyond 65535 (1/300 inch,
    // eighteen feet) no paper goes, and the lengths stay computable.
    constexpr DWORD kLongestCustom = 65535;
    width = static_cast<LONG>(std::min(static_cast<DWORD>(record.tz.dmCustomPaperWidth), kLongestCustom)) * 4;
    height = static_cast<LONG>(std::min(static_cast<DWORD>(record.tz.dmCustomPaperLength), kLongestCustom)) * 4;
  }
  geometry.ulPaperReserved = 0;
  geometry.bEnvelope = (flags & PAPER_ENVELOPE) ? 1 : 0;
  // Opposite margins change places only when the model has a custom paper item, the paper asks for
  // it and the job is in one of these two spool modes. It comes before any margin is used, so
  // sizes and offsets agree.
  if (record.dmCustomPaperItem != 0 && (flags & PAPER_MIRRORED_MARGINS) &&
      (record.dmSpoolMode == SPOOL_JOURNAL || record.dmSpoolMode == SPOOL_REPLAY)) {
    std::swap(top, bottom);
    std::swap(left, right);
  }
  constexpr LONG kWidestPrintable = 9600;
  // At most 8 inches are printable across the paper unless it is borderless. The paper width
  // itself is reduced: 10204 with margins of 100 on each side would print 10004, so the width
  // becomes 9800 and cxPaper or cyPaper shrinks too.
  if (!(flags & PAPER_BORDERLESS) && width - left - right > kWidestPrintable) width = kWidestPrintable + left + right;
  if (orientation == DMORIENT_LANDSCAPE) {
    geometry.cyPrintable = width - left - right;
    geometry.cxPrintable = height - bottom - top;
    const int paper = record.pub.dmPaperSize;
    // Must follow the printable size, which needs both original margins, because it overwrites top
    // and right. A mirrored page is then offset by the opposite margins; papers 274 and 275 are
    // exempt.
    if (record.tz.dmMirror == 1 && paper != 274 && paper != 275) {
      top = bottom;
      right = left;
    }
    geometry.xOffset = top;
    // The y offset is the right margin here, whereas the other overload uses the left one; the two
    // differ for a paper whose side margins are unequal.
    geometry.yOffset = right;
    geometry.xOffsetLandscape = top;
    geometry.cxPaper = height;
    geometry.cyPaper = width;
  } else {
    geometry.cxPrintable = width - left - right;
    geometry.cyPrintable = height - top - bottom;
    geometry.xOffset = left;
    geometry.yOffset = top;
    geometry.xOffsetLandscape = bottom;
    geometry.cxPaper = width;
    geometry.cyPaper = height;
  }
  if (resolution <= 0) resolution = record.dmResolution;
  // Halving gives 600 dpi and quartering 300 dpi: 10200 becomes 5100 or 2550. Any other resolution
  // leaves the lengths in 1/1200 inch.
  const int shift = resolution == 600 ? 1 : resolution == 300 ? 2 : 0;
  for (LONG* length : {&geometry.cxPaper, &geometry.cyPaper, &geometry.cxPrintable, &geometry.cyPrintable,
                       &geometry.xOffset, &geometry.yOffset, &geometry.xOffsetLandscape})
    *length >>= shift;
  geometry.flPaper = flags;
  geometry.ulPaperCode = row.code;
}

// Asks the local spooler for the 32-bit driver directory and appends the subfolder of version 3
// drivers. The result ends in a backslash, so a file name can follow directly; on failure it is
// empty, which callers must test before adding one.
std::string DriverFolder() {
  char directory[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, const_cast<LPSTR>("Windows NT x86"), 1, reinterpret_cast<LPBYTE>(directory),
                                  sizeof directory, &needed))
    return std::string();
  return std::string(directory) + "\\3\\";
}

}  // namespace driver
