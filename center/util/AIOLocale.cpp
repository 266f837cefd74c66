#include "center/util/AIOLocale.h"

#include "platform/registry/registry.h"
#include "ui/util/UtilityExports.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Identifiers of the locales that measure in inches.
constexpr const char* kInchLocales[] = {"00000409", "00002409", "00002009", "00002C09", "00000C0C", "00001009",
                                        "0000080A", "0000100A", "0000140A", "0000180A", "00001C0A", "0000200A",
                                        "0000240A", "00002C0A", "0000340A", "0000380A", "00003C0A", "0000400A",
                                        "0000440A", "0000480A", "00004C0A", "0000500A"};
static_assert(std::size(kInchLocales) == 22);

// Japanese, Korean (also Johab), Chinese of Hong Kong, the PRC, Singapore,
// Taiwan and Macao.
constexpr const char* kAsianLocales[] = {"00000411", "00000412", "00000812", "00000C04",
                                         "00000804", "00001004", "00000404", "00001404"};

// The buffers Get32CountryLanguage fills are 100 bytes each.
struct CurrentLocale {
  char id[100] = {};
  char language[100] = {};
  int number = 0;
  CurrentLocale() { number = Get32CountryLanguage(id, language); }
};

bool listed(const char* id, const char* const* first, const char* const* last) {
  for (; first != last; ++first)
    if (std::strcmp(id, *first) == 0) return true;
  return false;
}

constexpr UINT kInstalledLanguageString = 8003;

// The sections of an INI file. An existing section counts even when it is
// empty, which a read of its keys cannot tell from a missing one.
std::vector<std::string> sectionNames(const char* iniFile) {
  std::vector<std::string> names;
  std::vector<char> list(4096);
  // A list cut short answers size - 2; the whole one fits a larger buffer.
  constexpr std::size_t kLargest = 1u << 20;
  DWORD length = 0;
  for (;;) {
    length = GetPrivateProfileStringA(nullptr, nullptr, "", list.data(), static_cast<DWORD>(list.size()), iniFile);
    if (length + 2 < list.size() || list.size() >= kLargest) break;
    list.resize(list.size() * 2);
  }
  for (std::size_t at = 0; at < length && list[at];) {
    const std::string name(list.data() + at);
    names.push_back(name);
    at += name.size() + 1;
  }
  return names;
}

}  // namespace

int CAIOLocale::IsInches(char* id) {
  return id && listed(id, std::begin(kInchLocales), std::end(kInchLocales)) ? 1 : 0;
}

int CAIOLocale::GetDefaultUnits() {
  CurrentLocale locale;
  return IsInches(locale.id) ? 1 : 2;
}

int CAIOLocale::IsInches() { return GetDefaultUnits() == 1 ? 1 : 0; }

int CAIOLocale::IsLocalePaperSizeLetter() { return IsInches(); }

int CAIOLocale::IsLocalePaperSizeA4() { return GetDefaultUnits() != 1 ? 1 : 0; }

short CAIOLocale::GetLocalePaperSize() { return IsInches() ? AIO_PAPER_LETTER : AIO_PAPER_A4; }

AIO_SCAN_AREA CAIOLocale::GetLocaleScanSize() {
  AIO_SCAN_AREA area{};
  if (IsInches()) {
    area.width = 8.5f;
    area.height = 11.0f;
  } else {
    // A4's 210 x 297 mm, to four places.
    area.width = 8.2677f;
    area.height = 11.6929f;
  }
  return area;
}

int CAIOLocale::IsCurrCountry(char* id) {
  if (!id) return 0;
  CurrentLocale locale;
  return std::strcmp(id, locale.id) == 0 ? 1 : 0;
}

int CAIOLocale::IsCurrLanguage(int language) {
  CurrentLocale locale;
  return locale.number == language ? 1 : 0;
}

int CAIOLocale::IsAsianCountry() {
  CurrentLocale locale;
  return listed(locale.id, std::begin(kAsianLocales), std::end(kAsianLocales)) ? 1 : 0;
}

CString CAIOLocale::GetRegionalDate() { return GetRegionalDate(CTime::GetCurrentTime()); }

CString CAIOLocale::GetRegionalDate(const CTime& when) {
  char order[2] = {};
  if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ILDATE, order, sizeof order) == 0) return CString();
  const char* format = order[0] == '0' ? "%m-%d-%y" : order[0] == '1' ? "%d-%m-%y" : "%y-%m-%d";
  return when.Format(format).Left(11);
}

int CAIOLocale::IsDriverLangMismatch() {
  CurrentLocale locale;
  CString installed;
  if (!installed.LoadString(kInstalledLanguageString)) return 1;
  return installed.CompareNoCase(locale.language) != 0 ? 1 : 0;
}

int CAIOLocale::GetLanguageSectionName(char* iniFile, char* section) {
  if (!section) return 0;
  const std::vector<std::string> present = sectionNames(iniFile);
  const LCID user = GetUserDefaultLCID();
  const LCID system = GetSystemDefaultLCID();
  // The primary language is the identifier's low ten bits.
  const LCID candidates[] = {user, user & 0x3FF, system, system & 0x3FF};
  for (const LCID candidate : candidates) {
    std::snprintf(section, 14, "Strings.%4.4X", static_cast<unsigned>(candidate & 0xFFFF));
    for (const std::string& name : present)
      if (platform::equalsIgnoreCase(name, section)) return 1;
  }
  return 0;
}
