/*
 * Builds the factory print settings for a user's locale. The locale text from the utility library
 * is matched exactly against a list to choose the paper, and against a single locale to choose the
 * units. FillDefaultDevMode overwrites just the fields it names in the caller's record, while
 * DefaultDevMode runs it on a zeroed record of its own.
 */
#include "ui/prefs/core/LocaleDefaults.h"

#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <iterator>

namespace prefs {
namespace {

// The locales that start on Letter paper; Peru ("0000280A") and Uruguay
// ("0000300A") use A4.
constexpr const char* kLetterSizeLocales[] = {"00000409", "00002409", "00002009", "00002C09", "00000C0C", "00001009",
                                              "0000080A", "0000100A", "0000140A", "0000180A", "00001C0A", "0000200A",
                                              "0000240A", "00002C0A", "0000340A", "0000380A", "00003C0A", "0000400A",
                                              "0000440A", "0000480A", "00004C0A", "0000500A"};

// The one locale that gets inches (units 1); "00001009" is in the Letter list but still gets
// millimetres (units 2).
constexpr const char* kInchLocale = "00000409";

}  // namespace

std::string UserLocaleText() {
  char locale[12] = {};
  char language[32] = {};
  Get32CountryLanguage(locale, language);
  // Ends the text even if the call filled all twelve bytes, so that the conversion to a string
  // stops inside the array.
  locale[sizeof locale - 1] = '\0';
  return locale;
}

bool IsLetterSizeLocale(const std::string& localeText) {
  return std::any_of(std::begin(kLetterSizeLocales), std::end(kLetterSizeLocales),
                     [&](const char* letter) { return localeText == letter; });
}

void FillDefaultDevMode(TZDEVMODE& record, const std::string& localeText) {
  record.dmAutoMedia = 1;
  record.dmMediaType = 257;
  record.dmMediaType1 = 257;
  record.dmMediaType2 = 257;
  record.dmPrintQuality = -99;
  record.dmDefaultSource = 1;
  record.dmCollate = 1;
  record.dmMirror = 0;
  record.dmCopies = 1;
  record.dmOrientation = 1;
  record.dmPageOrder = 2;
  record.dmColor = 2;
  record.dmDuplex = 1;
  record.dmPaperCategory = 0;
  record.dmUpdateMediaType2 = 0;
  record.dmPrintInstructionSheet = 2;
  record.dmColorMode = 3;
  record.dmJFOption = 0;
  record.dmWebSmoothing = 0;
  record.dmBookletSheetsPerBundle = 8;
  record.dmNupPageBorders = 1;
  record.dmNupPages = 2;
  std::fill(std::begin(record.dmPosterPages), std::end(record.dmPosterPages), 0);
  record.dmPosterCropMarks = 0;
  record.dmPosterRows = 2;
  record.dmPosterColumns = 2;
  record.dmCustomPaperLength = 0;
  record.dmCustomPaperWidth = 0;
  record.dmHalftoning = 5;
  record.dmAutoImageSharpening = 1;
  record.dmClaimPrintMode = 0;
  record.dmManualImageSharpeningValue = 0;
  record.dmPaperSize = IsLetterSizeLocale(localeText) ? kPaperLetter : kPaperA4;
  // Reads back the field set just above, so it must come after it: "00000809" gives 9 in both.
  record.dmSavePaperSize1 = record.dmPaperSize;
  record.dmCustomPaperUnits = localeText == kInchLocale ? 1 : 2;
}

TZDEVMODE DefaultDevMode(const std::string& localeText) {
  TZDEVMODE record{};
  FillDefaultDevMode(record, localeText);
  return record;
}

}  // namespace prefs
