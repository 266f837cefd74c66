// The user's language as the product names it: the locale identifier of
// HKCU "Control Panel\International" "Locale" mapped through the product's
// table of 106 locales; anything else counts as French.
#include "platform/registry/registry.h"
#include "ui/util/UtilityExports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

struct LocaleLanguage {
  const char* locale;
  const char* name;
  int code;
};

constexpr LocaleLanguage kLocales[] = {{"00000409", "ENGLISH", 0},        {"00000809", "ENGLISH", 0},
                                       {"00001009", "ENGLISH", 0},        {"00001409", "ENGLISH", 0},
                                       {"00000C09", "ENGLISH", 0},        {"00001C09", "ENGLISH", 0},
                                       {"00002009", "ENGLISH", 0},        {"00002409", "ENGLISH", 0},
                                       {"00002809", "ENGLISH", 0},        {"00002C09", "ENGLISH", 0},
                                       {"00001809", "ENGLISH", 0},        {"0000040C", "FRENCH", 1},
                                       {"0000080C", "FRENCH", 1},         {"0000100C", "FRENCH", 1},
                                       {"00000C0C", "FRENCH", 1},         {"0000140C", "FRENCH", 1},
                                       {"00000407", "GERMAN", 2},         {"00000807", "GERMAN", 2},
                                       {"00000C07", "GERMAN", 2},         {"00001007", "GERMAN", 2},
                                       {"00001407", "GERMAN", 2},         {"00000410", "ITALIAN", 3},
                                       {"00000810", "ITALIAN", 3},        {"0000080A", "SPANISH", 4},
                                       {"0000040A", "SPANISH", 4},        {"0000100A", "SPANISH", 4},
                                       {"0000140A", "SPANISH", 4},        {"0000180A", "SPANISH", 4},
                                       {"00001C0A", "SPANISH", 4},        {"0000200A", "SPANISH", 4},
                                       {"0000240A", "SPANISH", 4},        {"0000280A", "SPANISH", 4},
                                       {"00002C0A", "SPANISH", 4},        {"0000300A", "SPANISH", 4},
                                       {"0000340A", "SPANISH", 4},        {"0000380A", "SPANISH", 4},
                                       {"00003C0A", "SPANISH", 4},        {"0000400A", "SPANISH", 4},
                                       {"0000440A", "SPANISH", 4},        {"0000480A", "SPANISH", 4},
                                       {"00004C0A", "SPANISH", 4},        {"0000500A", "SPANISH", 4},
                                       {"00000406", "DANISH", 5},         {"00000414", "NORWEGAN", 6},
                                       {"00000413", "DUTCH", 7},          {"00000813", "DUTCH", 7},
                                       {"0000041D", "SWEDISH", 8},        {"0000081D", "SWEDISH", 8},
                                       {"0000040B", "FINNISH", 9},        {"00000816", "PORTBRZL", 10},
                                       {"00000411", "JAPANESE", 12},      {"00000804", "CHI_SIMP", 13},
                                       {"00001004", "CHI_SIMP", 13},      {"00000C04", "CHI_TRAD", 14},
                                       {"00000404", "CHI_TRAD", 14},      {"00001404", "CHI_TRAD", 14},
                                       {"00000405", "CZECH", 15},         {"00000408", "GREEK", 16},
                                       {"0000040E", "HUNGARAN", 17},      {"0000040F", "ICELANDIC", 18},
                                       {"00000412", "KOREAN", 19},        {"00000812", "KOREAN", 19},
                                       {"00000415", "POLISH", 20},        {"00000416", "PORTBRZL", 21},
                                       {"00000419", "RUSSIAN", 22},       {"0000041B", "SLOVAK", 23},
                                       {"0000041F", "TURKISH", 24},       {"0000042A", "VIETNAMESE", 25},
                                       {"00000422", "UKRAINIAN", 26},     {"0000041E", "THAI", 27},
                                       {"00000C0A", "SPANISH", 28},       {"00000424", "SLOVENIAN", 29},
                                       {"0000081A", "SERBIAN_LATIN", 30}, {"00000C1A", "SERBIAN_CYRILLIC", 31},
                                       {"00000418", "ROMANIAN", 32},      {"00000427", "LITHUANIAN", 33},
                                       {"00000426", "LATVIAN", 34},       {"00000421", "INDONESIAN", 35},
                                       {"00000438", "FAEROESE", 36},      {"00000425", "ESTONIAN", 37},
                                       {"0000041A", "CROATIAN", 38},      {"00000403", "CATALAN", 39},
                                       {"00000402", "BULGARIAN", 40},     {"00000423", "BELARUSIAN", 41},
                                       {"0000042D", "BASQUE", 42},        {"0000041C", "ALBANIAN", 43},
                                       {"00000436", "AFRIKAANS", 44},     {"00000814", "NORWEGAN", 45},
                                       {"0000040D", "HEBREW", 46},        {"00000401", "ARABIC", 47},
                                       {"00000801", "ARABIC", 47},        {"00000C01", "ARABIC", 47},
                                       {"00001001", "ARABIC", 47},        {"00001401", "ARABIC", 47},
                                       {"00001801", "ARABIC", 47},        {"00001C01", "ARABIC", 47},
                                       {"00002001", "ARABIC", 47},        {"00002401", "ARABIC", 47},
                                       {"00002801", "ARABIC", 47},        {"00002C01", "ARABIC", 47},
                                       {"00003001", "ARABIC", 47},        {"00003401", "ARABIC", 47},
                                       {"00003801", "ARABIC", 47},        {"00003C01", "ARABIC", 47},
                                       {"00004001", "ARABIC", 47},        {"0000042F", "MACEDONIA", 48}};
static_assert(std::size(kLocales) == 106);

constexpr LocaleLanguage kFallback = {"0000040C", "FRENCH", 1};

// The user's "Locale" text, or empty.
std::string userLocale() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char text[256] = {};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  const LONG error = RegQueryValueExA(key, "Locale", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (error != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return std::string(text, strnlen(text, size));
}

// Eight characters: short texts get leading zeros, others eight zeros in front.
std::string eightDigits(const std::string& locale) {
  if (locale.size() >= 1 && locale.size() <= 8) return std::string(8 - locale.size(), '0') + locale;
  return "00000000" + locale;
}

}  // namespace

extern "C" int Get32CountryLanguage(char* localeOut, char* languageOut) {
  const std::string locale = eightDigits(userLocale());
  const LocaleLanguage* match = &kFallback;
  for (const auto& entry : kLocales) {
    if (platform::equalsIgnoreCase(locale, entry.locale)) {
      match = &entry;
      break;
    }
  }
  if (localeOut) std::memcpy(localeOut, match->locale, 9);
  if (languageOut) std::snprintf(languageOut, 17, "%s", match->name);
  return match->code;
}

extern "C" int GetDecimalLangID(char* hexLocale, char* decimalOut) {
  if (!decimalOut) return 0;
  const unsigned long id = hexLocale ? std::strtoul(hexLocale, nullptr, 16) & 0xFFFFFFFFul : 0;
  // Spanish with modern sorting is shown as traditional Spanish.
  std::snprintf(decimalOut, 11, "%lu", id == 3082 ? 1034ul : id);
  return 0;
}
