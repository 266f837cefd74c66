// The locale rules as the user's and the system's settings of the root
// choose them.
#include "center/util/AIOLocale.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// RegCreateKeyExA opens the key when it already exists, so each call overwrites the same value. A
// failed ASSERT leaves only this helper: the calling test goes on with whatever locale stood there
// before.
void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // The size of a REG_SZ value includes its terminator: 9 bytes for the eight digits of
  // "00000409", 1 byte for the empty locale.
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

TEST(AIOLocaleTest, UnitsPaperScanSizeAndAsianCountriesFollowTheUsersLocale) {
  struct Case {
    const char* locale;
    int units;
    short paper;
    float width;
    float height;
    int asian;
  };
  // EXPECT_EQ compares floats exactly, so these are the floats nearest to 8.2677 and 11.6929.
  // Dividing 210 by 25.4 gives about 8.26772, which is another float and would not pass.
  constexpr float kA4Width = 8.2677001953125f;
  constexpr float kA4Height = 11.692899703979492f;
  const Case cases[] = {
      {"00000409", 1, 1, 8.5f, 11.0f, 0},          // English, United States
      {"00000809", 2, 9, kA4Width, kA4Height, 0},  // English, United Kingdom
      {"0000280A", 2, 9, kA4Width, kA4Height, 0},  // Spanish, Peru: metric like few of its neighbours
      {"0000080A", 1, 1, 8.5f, 11.0f, 0},          // Spanish, Mexico
      {"00000C0C", 1, 1, 8.5f, 11.0f, 0},          // French, Canada
      {"00000c0c", 1, 1, 8.5f, 11.0f, 0},          // the same, as the registry may spell it
      {"00000411", 2, 9, kA4Width, kA4Height, 1},  // Japanese
      {"00001404", 2, 9, kA4Width, kA4Height, 1},  // Chinese, Macao
      {"00001234", 2, 9, kA4Width, kA4Height, 0},  // unknown
      {"", 2, 9, kA4Width, kA4Height, 0},          // none
  };
  for (const Case& c : cases) {
    // The locale changes from pass to pass within one process, so an answer kept from the pass
    // before would fail here.
    setUserLocale(c.locale);
    EXPECT_EQ(CAIOLocale::GetDefaultUnits(), c.units) << c.locale;
    EXPECT_EQ(CAIOLocale::IsInches(), c.units == 1 ? 1 : 0) << c.locale;
    EXPECT_EQ(CAIOLocale::IsLocalePaperSizeLetter(), c.units == 1 ? 1 : 0) << c.locale;
    EXPECT_EQ(CAIOLocale::IsLocalePaperSizeA4(), c.units == 1 ? 0 : 1) << c.locale;
    EXPECT_EQ(CAIOLocale::GetLocalePaperSize(), c.paper) << c.locale;
    const AIO_SCAN_AREA area = CAIOLocale::GetLocaleScanSize();
    EXPECT_EQ(area.left, 0.0f);
    EXPECT_EQ(area.top, 0.0f);
    EXPECT_EQ(area.width, c.width) << c.locale;
    EXPECT_EQ(area.height, c.height) << c.locale;
    EXPECT_EQ(area.memoryHint, 0u);
    EXPECT_EQ(CAIOLocale::IsAsianCountry(), c.asian) << c.locale;
  }
}

TEST(AIOLocaleTest, TheCurrentCountryAndLanguageCompareExactly) {
  setUserLocale("00000c0c");
  // The registry holds small letters, yet only the identifier in capitals matches, because the
  // caller's text is compared as it stands. These are arrays because the parameter is a non-const
  // char*, which does not accept a literal.
  char upper[] = "00000C0C";
  char lower[] = "00000c0c";
  EXPECT_EQ(CAIOLocale::IsCurrCountry(upper), 1);
  EXPECT_EQ(CAIOLocale::IsCurrCountry(lower), 0);
  EXPECT_EQ(CAIOLocale::IsCurrCountry(nullptr), 0);
  EXPECT_EQ(CAIOLocale::IsCurrLanguage(1), 1);  // French
  EXPECT_EQ(CAIOLocale::IsCurrLanguage(0), 0);
}

TEST(AIOLocaleTest, TheRegionalDateFollowsTheSystemsLongDateOrder) {
  // Month 3, day 5 and year 04 all differ, so any two parts that change places show in the text.
  const CTime day(2004, 3, 5, 12, 0, 0);
  struct Case {
    const char* order;
    const char* date;
  };
  const Case cases[] = {{"0", "03-05-04"}, {"1", "05-03-04"}, {"2", "04-03-05"}};
  for (const Case& c : cases) {
    platform::setRootSetting("ildate", c.order);
    EXPECT_EQ(std::string(CAIOLocale::GetRegionalDate(day)), c.date) << c.order;
  }
  // Today, in the same order (the day asked before and after, should the
  // date change in between).
  const CString before = CAIOLocale::GetRegionalDate(CTime::GetCurrentTime());
  // The order is still "2" here, left by the last pass of the loop.
  const CString today = CAIOLocale::GetRegionalDate();
  const CString after = CAIOLocale::GetRegionalDate(CTime::GetCurrentTime());
  EXPECT_TRUE(today == before || today == after) << today.GetString();
}

TEST(AIOLocaleTest, TheLanguageSectionIsTheFirstOfTheLocalesAndLanguagesTheFileHolds) {
  // A locale's language is its low ten bits: 0x0C0A & 0x3FF is 0x000A, and 0x0409 & 0x3FF is
  // 0x0009. The names are therefore tried in the order 0C0A, 000A, 0409, 0009.
  platform::setRootSetting("userlocale", "0C0A");
  platform::setRootSetting("systemlocale", "0409");
  struct Case {
    const char* contents;
    int found;
    const char* section;
  };
  // In the second file the user's language wins over the system's although its section stands
  // later, and the section is matched without case. The name handed back has the spelling that was
  // tried, not the file's.
  const Case cases[] = {
      {"[Strings.000A]\nName=Nombre\n", 1, "Strings.000A"},
      {"[Strings.0009]\nName=Name\n[strings.000a]\nName=Nombre\n", 1, "Strings.000A"},
      {"[Strings.0C0A]\n[Strings.000A]\nName=Nombre\n", 1, "Strings.0C0A"},  // an empty section counts
      {"[Strings.0409]\nName=Name\n", 1, "Strings.0409"},
      {"[Strings.0407]\nName=Name\n", 0, "Strings.0009"},  // none: the last name tried
  };
  for (const Case& c : cases) {
    // CREATE_ALWAYS empties the file of the pass before, so sections do not pile up from case to
    // case.
    HANDLE file = CreateFileA("C:\\apps.ini", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, c.contents, static_cast<DWORD>(std::strlen(c.contents)), &written, nullptr);
    // The file was opened with share mode 0, which keeps every other open out, so it must be
    // closed before the lookup reads it.
    CloseHandle(file);
    char ini[] = "C:\\apps.ini";
    char section[32] = {};
    EXPECT_EQ(CAIOLocale::GetLanguageSectionName(ini, section), c.found) << c.contents;
    EXPECT_STREQ(section, c.section) << c.contents;
  }
}

TEST(AIOLocaleTest, TheInstalledLanguageIsString8003OfTheCurrentResourceModule) {
  HMODULE language = LoadLibraryA("center_util_test_language.dll");
  ASSERT_NE(language, nullptr);
  // The resource handle outlives this test, so the old one is put back before FreeLibrary;
  // otherwise later string lookups would go to an unloaded module.
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(language);
  setUserLocale("00000409");
  EXPECT_EQ(CAIOLocale::IsDriverLangMismatch(), 0) << "\"english\" names ENGLISH";
  setUserLocale("0000040C");
  EXPECT_EQ(CAIOLocale::IsDriverLangMismatch(), 1);
  // A module without the string: the languages count as different.
  AfxSetResourceHandle(GetModuleHandleA(nullptr));
  // This locale matched above, so only the missing string can turn the answer to 1.
  setUserLocale("00000409");
  EXPECT_EQ(CAIOLocale::IsDriverLangMismatch(), 1);
  AfxSetResourceHandle(previous);
  FreeLibrary(language);
}

}  // namespace
