// The defaults that follow the user's locale: whether a fresh set of print
// settings starts on Letter or A4 paper and in inches or millimetres, and
// the factory settings record of PPDefaultGenDevMode. The locale text is the
// utility library's (Get32CountryLanguage): an unknown locale reads as
// "0000040C", which is not a letter-size locale.
#pragma once

#include "driver/common/TzDevMode.h"

#include <string>

namespace prefs {

inline constexpr LONG kPaperLetter = 1;
inline constexpr LONG kPaperA4 = 9;
inline constexpr LONG kBannerLetter = 274;
inline constexpr LONG kBannerA4 = 275;
inline constexpr LONG kEnvelopeNo10 = 20;
inline constexpr LONG kEnvelopeDL = 27;
inline constexpr LONG kBorderlessLetter = 296;
inline constexpr LONG kBorderlessA4 = 297;

// The user's locale as the utility library's eight-character text.
std::string UserLocaleText();
// Whether the locale text (compared with its case) starts on Letter paper.
bool IsLetterSizeLocale(const std::string& localeText);

// Writes the factory settings for the locale into the record. The printer
// name, the return state and the fields the defaults do not name (the
// driver's region among them) stay as the caller had them.
void FillDefaultDevMode(TZDEVMODE& record, const std::string& localeText);
// A default record of the library's own (a default settings set): zeros in
// every field the defaults do not name, never what memory held.
TZDEVMODE DefaultDevMode(const std::string& localeText);

}  // namespace prefs
