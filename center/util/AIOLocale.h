// The center's answers that depend on the user's locale: inches or metric,
// letter or A4, the Asian countries whose panel texts need double-byte
// handling, the installed software's language against the system's, the
// region's short date and the localised section of an INI file. The
// controls, the tasks, the program, the task dialogs and the application
// list ask it; every answer is read afresh.
//
// The locale is the eight-digit identifier of the utility library's
// Get32CountryLanguage; comparisons with it are exact. A locale that cannot
// be read answers as an unknown one: metric, A4, not Asian.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "platform/classlib/storage.h"

class CAIOLocale {
 public:
  // 1 inches, 2 metric.
  static int GetDefaultUnits();
  static int IsInches();
  static int IsLocalePaperSizeLetter();
  static int IsLocalePaperSizeA4();
  // 1 letter, 9 A4.
  static short GetLocalePaperSize();
  // Letter (8.5 x 11 in) or A4 (210 x 297 mm, in inches) from the top-left.
  static AIO_SCAN_AREA GetLocaleScanSize();
  static int IsCurrCountry(char* id);
  static int IsCurrLanguage(int language);
  static int IsAsianCountry();
  // Today in the system locale's order: "%m-%d-%y", "%d-%m-%y" or
  // "%y-%m-%d"; empty when the locale cannot be asked.
  static CString GetRegionalDate();
  // The same for a given moment.
  static CString GetRegionalDate(const CTime& when);
  // 1 when the locale's language name differs (without case) from string
  // 8003 of the current resource module, or that string is missing.
  static int IsDriverLangMismatch();
  // The first of "Strings.<user locale>", "Strings.<its language>",
  // "Strings.<system locale>", "Strings.<its language>" (four hexadecimal
  // digits) that the INI file holds, written into `section`; 0 when none,
  // `section` then holding the last name tried.
  static int GetLanguageSectionName(char* iniFile, char* section);

 protected:
  static int IsInches(char* id);
};
