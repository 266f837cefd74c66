#include "ui/util/UtilityExports.h"

#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CFileName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

template <class Function>
Function byOrdinal(HMODULE module, UINT_PTR ordinal) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, reinterpret_cast<LPCSTR>(ordinal))));
}

TEST(UtilityExportsTest, ThePlainFunctionsAreFoundByTheirOrdinals) {
  HMODULE library = LoadLibraryA("pnqtutil.dll");
  ASSERT_NE(library, nullptr);
  const struct {
    UINT_PTR ordinal;
    const char* name;
  } cases[] = {{1, "Get32CountryLanguage"}, {2, "QzvMessageBox"},  {3, "IsDeviceInstallInProgress"},
               {4, "SetUserDefinedData"},   {5, "FindDlgWindow"},  {6, "GetDecimalLangID"},
               {7, "QzvWinHelp"},           {8, "QzvCatsWinHelp"}, {9, "CatsWinHelp"}};
  for (const auto& c : cases) {
    FARPROC byNumber = GetProcAddress(library, reinterpret_cast<LPCSTR>(c.ordinal));
    EXPECT_NE(byNumber, nullptr) << c.ordinal;
    EXPECT_EQ(byNumber, GetProcAddress(library, c.name)) << c.ordinal;
  }
  EXPECT_EQ(GetProcAddress(library, reinterpret_cast<LPCSTR>(10)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(byOrdinal<int (*)()>(library, 3)(), 0);
  FreeLibrary(library);
}

void setLocale(const char* value) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
  RegCloseKey(key);
}

TEST(UtilityExportsTest, TheUsersLocaleGivesTheProductsLanguage) {
  struct {
    const char* value;
    const char* locale;
    const char* language;
    int code;
  } const cases[] = {{"409", "00000409", "ENGLISH", 0},        {"00000c0a", "00000C0A", "SPANISH", 28},
                     {"00000418", "00000418", "ROMANIAN", 32}, {"00000816", "00000816", "PORTBRZL", 10},
                     {"00000416", "00000416", "PORTBRZL", 21}, {"00000C1A", "00000C1A", "SERBIAN_CYRILLIC", 31},
                     {"00000429", "0000040C", "FRENCH", 1},    {"", "0000040C", "FRENCH", 1},
                     {"000000409", "0000040C", "FRENCH", 1}};
  for (const auto& c : cases) {
    setLocale(c.value);
    char locale[9] = {};
    char language[17] = {};
    EXPECT_EQ(Get32CountryLanguage(locale, language), c.code) << c.value;
    EXPECT_STREQ(locale, c.locale) << c.value;
    EXPECT_STREQ(language, c.language) << c.value;
  }
  char decimal[11] = {};
  GetDecimalLangID(const_cast<char*>("0C0A"), decimal);
  EXPECT_STREQ(decimal, "1034");
  GetDecimalLangID(const_cast<char*>("409"), decimal);
  EXPECT_STREQ(decimal, "1033");
}

std::string messageBoxLog() {
  std::ifstream stream(platform::rootPath() + "/user/messageboxes.log");
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

TEST(UtilityExportsTest, MessageBoxesReadRightToLeftOnlyForTheEditionsHebrewOrArabic) {
  platform::setRootSetting("messagebox", "ok");
  struct {
    const char* language;
    const char* type;
  } const cases[] = {
      {"hebrew", "0x00180001"}, {"arabic", "0x00180001"}, {"Hebrew", "0x00000001"}, {"english", "0x00000001"}};
  for (const auto& c : cases) {
    ui::testing::OptionLibrary options("pnqtjswr.dll", {}, {{8003, c.language}});
    EXPECT_EQ(QzvMessageBox(nullptr, c.language, "Caption", MB_OKCANCEL), IDOK);
    EXPECT_NE(messageBoxLog().find(std::string("Caption\t") + c.language + "\t" + c.type), std::string::npos)
        << messageBoxLog();
  }
}

TEST(UtilityExportsTest, DialogTagsAreFoundOnlyInThisLibrarysRecordsAndReplacedTagsAreFreed) {
  HWND dialog = CreateWindowExA(0, "#32770", "Tagged", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND foreign = CreateWindowExA(0, "#32770", "Foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(foreign, nullptr);
  // Another program's user data: never read as a tag.
  SetWindowLongPtrA(foreign, GWLP_USERDATA, 0x1234);
  ASSERT_TRUE(SetUserDefinedData(dialog, "first"));
  ASSERT_TRUE(SetUserDefinedData(dialog, std::string(300, 't').c_str()));  // the first is freed (leak check)
  const auto* tag = reinterpret_cast<const DIALOGTAG*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->hWnd, dialog);
  EXPECT_EQ(tag->nIndex, GWLP_USERDATA);
  EXPECT_EQ(std::string(tag->szUserData), std::string(259, 't'));
  DIALOGTAG wanted{};
  std::memcpy(wanted.szUserData, tag->szUserData, sizeof wanted.szUserData);
  EXPECT_TRUE(FindDlgWindow(&wanted));
  EXPECT_FALSE(FindDlgWindow(nullptr));
  DestroyWindow(foreign);
  DestroyWindow(dialog);
  // A tag made after the window is gone frees the records of gone windows.
  HWND next = CreateWindowExA(0, "#32770", "Next", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(SetUserDefinedData(next, "next"));
  DestroyWindow(next);
}

TEST(UtilityExportsTest, HelpWithoutTheHelpProgramFallsBackToWinHelp) {
  QzvWinHelp(nullptr, "pnqtxku.hlp", HELP_CONTEXT, 305, ">main2");
  CatsWinHelp(nullptr, CString("pnqtdrv.hlp"), HELP_CONTEXT, 12, "SN1");
  // What the layer's WinHelp recorded (no help engine here).
  std::ifstream stream(platform::rootPath() + "/user/help.log");
  std::stringstream text;
  text << stream.rdbuf();
  const std::string log = text.str();
  EXPECT_NE(log.find("pnqtxku.hlp>main2\t1\t305"), std::string::npos) << log;
  EXPECT_NE(log.find("pnqtdrv.hlp\t1\t12"), std::string::npos) << log;
}

TEST(UtilityExportsTest, FileNamesAreTakenApartAndTestedWithoutTheCurrentFolder) {
  CFileName name("C:\\dir\\sub\\file.txt");
  EXPECT_EQ(name.GetDrive(), CString("C:\\"));
  EXPECT_EQ(name.GetFilePath(), CString("\\dir\\sub\\"));
  EXPECT_EQ(name.GetFileName(), CString("file.txt"));
  EXPECT_EQ(name.GetFileTitle(), CString("file"));
  EXPECT_EQ(name.GetFileExtension(), CString(".txt"));
  EXPECT_EQ(name.GetRoot(), CString("C:\\dir\\sub\\"));
  CFileName bare("file.txt");
  EXPECT_EQ(bare.GetDrive(), CString("\\"));
  EXPECT_EQ(bare.GetRoot(), CString(""));
  ASSERT_TRUE(CreateDirectoryA("C:\\Windows2", nullptr));
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof before, before);
  EXPECT_TRUE(CFileName("C:\\").Exist());
  EXPECT_TRUE(CFileName("C:\\Windows2\\").Exist());
  EXPECT_TRUE(CFileName("C:\\Windows2").IsFolder());
  EXPECT_FALSE(CFileName("C:\\Missing").Exist());
  char after[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof after, after);
  EXPECT_STREQ(before, after);
  CString path = "C:\\dir\\";
  EXPECT_FALSE(CFileName::RemoveDirectoryA(path));
  EXPECT_EQ(path, CString("C:\\dir\\"));
  path = "C:\\dir\\a.txt";
  EXPECT_TRUE(CFileName::RemoveDirectoryA(path));
  EXPECT_EQ(path, CString("a.txt"));
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  path = "C:\\x\\report.txt";
  EXPECT_EQ(CFileName::ConvertToUserTempPath(path), strlen(temp));
  EXPECT_EQ(path, CString(temp) + "report.txt");
  EXPECT_FALSE(CFileName("C:\\a?b.txt").IsFilenameValid());
  EXPECT_TRUE(CFileName("C:\\dir\\sub\\x.txt").IsFilepathValid());
  EXPECT_EQ(CFileName("C:\\Windows2").GetDescription(), CString("File Folder"));
}

}  // namespace
