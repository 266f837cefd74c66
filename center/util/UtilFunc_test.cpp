// The utility functions on the root's folders, registry and files, as the
// center's tasks and controls call them.
#include "center/util/UtilFunc.h"

#include "center/util/PathRules.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/shell/shell.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Creates the key when it is missing, and a null `name` writes the key's default value. The ASSERT
// macros need a void function, and a failure leaves only this helper, so the calling test carries
// on.
void setText(HKEY root, const char* key, const char* name, const std::string& text, DWORD type = REG_SZ) {
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(opened, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(opened);
}

// A value of the center's key, written as the center writes its own.
void setCenterText(const char* name, const std::string& text) {
  // InitMode comes before Create because the mode selects the branch under which "AIO" is opened;
  // going through CRegistry spares the tests from spelling out that path. The stored size counts
  // the terminating zero.
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  registry.Write(name, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1), REG_SZ);
}

constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// At most MAX_PATH - 1 bytes are copied into a zeroed buffer, so the text stays terminated.
// ConvertPathName answers 0 whether or not it replaced anything, so only the returned text shows
// what happened.
std::string expanded(const std::string& path) {
  char buffer[MAX_PATH] = {};
  std::memcpy(buffer, path.c_str(), std::min<std::size_t>(path.size(), MAX_PATH - 1));
  EXPECT_EQ(CUtilFunc::ConvertPathName(buffer), 0);
  return buffer;
}

// The last argument, TRUE, makes the shell create the folder when it is missing. Tests compare
// with this answer instead of a fixed path.
std::string picturesFolder() {
  char folder[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, folder, CSIDL_MYPICTURES, TRUE);
  return folder;
}

TEST(UtilFuncTest, TheSystem32FolderIsNotNamedTwice) {
  char buffer[MAX_PATH] = {};
  ASSERT_EQ(CUtilFunc::GetSystem32Directory(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\system32");
  // "C:\WINDOWS\system32" is 19 characters and needs 20 bytes with its zero, so 10 bytes must be
  // refused.
  char small[10] = {};
  EXPECT_EQ(CUtilFunc::GetSystem32Directory(small, sizeof small), 0);
  struct Case {
    const char* system;
    const char* system32;
  };
  // "32" is added only when the folder does not already end in it, a closing backslash is dropped,
  // and the letter case is kept: "C:\WINDOWS\SYSTEM\" becomes "C:\WINDOWS\SYSTEM32".
  const Case cases[] = {{"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM32"},
                        {"C:\\WINDOWS\\SYSTEM\\", "C:\\WINDOWS\\SYSTEM32"},
                        {"C:\\WINDOWS\\system32", "C:\\WINDOWS\\system32"},
                        {"C:\\WINNT\\System32\\", "C:\\WINNT\\System32"}};
  for (const Case& c : cases) EXPECT_EQ(center::util::system32Folder(c.system), c.system32) << c.system;
}

TEST(UtilFuncTest, FoldersComeFromTheShellAndTheRegistryAndFitTheirBuffers) {
  char buffer[MAX_PATH] = {};
  EXPECT_EQ(CUtilFunc::GetProgramFilesDirectory(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "C:\\Program Files");
  // "C:\Program Files" needs 17 bytes and fails here, while the initial "c:\" needs 4 and fits. A
  // caller that ignores the 0 therefore still finds a terminated path.
  char small[8] = {};
  EXPECT_EQ(CUtilFunc::GetProgramFilesDirectory(small, sizeof small), 0);
  EXPECT_STREQ(small, "c:\\") << "what the function starts with";
  EXPECT_EQ(CUtilFunc::GetMyPicturesDirectory(buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), picturesFolder());
  EXPECT_EQ(CUtilFunc::GetRootDirectory(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "C:");

  EXPECT_EQ(CUtilFunc::GetAccessoriesDirectory(buffer, sizeof buffer), 0) << "no accessories name yet";
  setText(HKEY_LOCAL_MACHINE, kCurrentVersion, "SM_AccessoriesName", "Accessories");
  EXPECT_EQ(CUtilFunc::GetAccessoriesDirectory(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "C:\\Program Files\\Accessories\\");
  EXPECT_EQ(CUtilFunc::GetAccessories_NTDirectory(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "C:\\Program Files\\Windows NT\\Accessories\\");

  // The marker shows that a missing value writes nothing. It also shows that "ProgramFilesDir"
  // does not exist yet, so the answers above came from the shell and not from the registry
  // fallback.
  std::strcpy(buffer, "untouched");
  CUtilFunc::GetProgramFilesFolderFromRegistry(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "untouched");
  setText(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", "D:\\Programs");
  CUtilFunc::GetProgramFilesFolderFromRegistry(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "D:\\Programs");
  // "D:\Programs" takes 12 bytes and `small` has 8, so it keeps the "c:\" left by the earlier
  // call.
  CUtilFunc::GetProgramFilesFolderFromRegistry(small, sizeof small);
  EXPECT_STREQ(small, "c:\\") << "a value longer than the buffer is not read";
}

TEST(UtilFuncTest, PlaceholdersExpandToTheirFolders) {
  setText(HKEY_LOCAL_MACHINE, kCurrentVersion, "SM_AccessoriesName", "Accessories");
  char programFiles[MAX_PATH] = {};
  // This call is also setup: it makes "C:\Program Files". CreateDirectoryA creates only the last
  // level of a path, so the parents must exist before the two calls below.
  ASSERT_EQ(CUtilFunc::GetProgramFilesDirectory(programFiles, sizeof programFiles), 1) << "made when missing";
  ASSERT_TRUE(CreateDirectoryA("C:\\Program Files\\Windows NT", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\Program Files\\Windows NT\\Accessories", nullptr));
  // %ACCESSORIES% picks its folder by looking for the file, so a real file has to stand there. At
  // this point only the "Windows NT" folder has one, which is why the table expects that folder.
  ASSERT_TRUE(platform::testing::writeText("C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe", "MZ"));
  // The path fills the buffer; "C:\\WINDOWS\\" is two characters longer than the placeholder.
  const std::string longTail(MAX_PATH - 11, 'x');
  struct Case {
    std::string path;
    std::string result;
  };
  // The character after the closing percent sign is dropped and the folder's own backslash takes
  // its place. "%WINDOWS%\notepad.exe" loses its backslash, but "%WINDOWS%notepad.exe" loses the
  // "n". Placeholder names match in any letter case.
  const Case cases[] = {
      {"%WINDOWS%\\notepad.exe", "C:\\WINDOWS\\notepad.exe"},
      {"%windows%\\notepad.exe", "C:\\WINDOWS\\notepad.exe"},
      {"%SystemRoot%\\notepad.exe", "C:\\WINDOWS\\notepad.exe"},
      {"%WINDOWS%notepad.exe", "C:\\WINDOWS\\otepad.exe"},  // the separator is assumed
      {"%ROOT%", "C:\\"},
      {"%SYSTEM%\\shell32.dll", "C:\\WINDOWS\\system32\\shell32.dll"},
      {"%SYSTEM32%\\shell32.dll", "C:\\WINDOWS\\system32\\shell32.dll"},
      {"%PROGRAM FILES%\\Editor\\edit.exe /s", "C:\\Program Files\\Editor\\edit.exe /s"},
      {"%ProgramFiles%\\Editor\\edit.exe", "C:\\Program Files\\Editor\\edit.exe"},
      {"%MY PICTURES%\\a.jpg", picturesFolder() + "\\a.jpg"},
      {"%APPDIR%\\pnqtaiox.exe", "C:\\Program Files\\PNQT\\pnqtaiox.exe"},
      {"%ACCESSORIES%\\wordpad.exe", "C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe"},
      {"%ACCESSORIES_NT%\\wordpad.exe", "C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe"},
      {"run %WINDOWS%\\notepad.exe", "C:\\WINDOWS\\notepad.exe"},  // what precedes the placeholder goes
      {"C:\\Tools\\notepad.exe", "C:\\Tools\\notepad.exe"},
      {"%UNKNOWN%\\a.exe", "%UNKNOWN%\\a.exe"},
      {"%WINDOWS%\\" + longTail, "%WINDOWS%\\" + longTail},  // too long for the buffer: left as it was
  };
  // In the last case the placeholder, a backslash and 249 letters make 259 characters, which with
  // the zero just fill 260 bytes. Expanded, the path would be 260 characters and need 261 bytes,
  // so it is left alone.
  for (const Case& c : cases) EXPECT_EQ(expanded(c.path), c.result) << c.path;
  // The first folder that holds the file is taken.
  ASSERT_TRUE(CreateDirectoryA("C:\\Program Files\\Accessories", nullptr));
  // Must come after the loop: with a second wordpad.exe here, the plain "Accessories" folder wins
  // over the "Windows NT" one, and the table's %ACCESSORIES% case would no longer hold.
  ASSERT_TRUE(platform::testing::writeText("C:\\Program Files\\Accessories\\wordpad.exe", "MZ"));
  EXPECT_EQ(expanded("%ACCESSORIES%\\wordpad.exe"), "C:\\Program Files\\Accessories\\wordpad.exe");
  // A file found in none of them: the last folder, taken without a look.
  EXPECT_EQ(expanded("%ACCESSORIES%\\paint.exe"), "C:\\Program Files\\Windows NT\\Accessories\\paint.exe");
}

TEST(UtilFuncTest, TheDefaultMailProgramsCommandIsExpanded) {
  char name[MAX_PATH] = "none";
  char command[MAX_PATH] = "none";
  CUtilFunc::GetDefaultEmailApplication(name, command);
  EXPECT_STREQ(name, "none");
  // The default value of the Mail key names the client, and that name is then the subkey under
  // which the open command is looked up. Both values have to agree on "Mailer".
  setText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", nullptr, "Mailer");
  setText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Mailer\\shell\\open\\command", nullptr,
          "%PROGRAMFILES%\\Mailer\\mailer.exe /m");
  CUtilFunc::GetDefaultEmailApplication(name, command);
  EXPECT_STREQ(name, "Mailer");
  EXPECT_STREQ(command, "C:\\Program Files\\Mailer\\mailer.exe /m");
  // Both outputs are optional, so this call has nothing to write and passes by returning.
  CUtilFunc::GetDefaultEmailApplication(nullptr, nullptr);
}

TEST(UtilFuncTest, RegistryTextsAreReadWithinTheirBound) {
  const char* key = "SOFTWARE\\Test";
  setText(HKEY_LOCAL_MACHINE, key, "Short", "value");
  // 254 letters and the zero make 255 bytes, the longest value that is accepted. The 300 letters
  // below make 301 and are refused.
  setText(HKEY_LOCAL_MACHINE, key, "Longest", std::string(254, 'a'));
  setText(HKEY_LOCAL_MACHINE, key, "TooLong", std::string(300, 'a'));
  // The REG_EXPAND_SZ type is accepted, but its text comes back as stored; expanding it is a
  // separate step for the caller.
  setText(HKEY_LOCAL_MACHINE, key, "Expand", "%WINDOWS%", REG_EXPAND_SZ);
  // Written by hand because setText stores only texts. A value of another type must fail rather
  // than have its bytes read as characters.
  const DWORD number = 7;
  HKEY opened = nullptr;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &opened);
  RegSetValueExA(opened, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(opened);
  struct Case {
    const char* value;
    int result;
    std::string text;
  };
  const Case cases[] = {{"Short", 1, "value"}, {"Longest", 1, std::string(254, 'a')},
                        {"TooLong", 0, "-"},   {"Expand", 1, "%WINDOWS%"},
                        {"Number", 0, "-"},    {"Missing", 0, "-"}};
  for (const Case& c : cases) {
    // The "-" shows that a failed read leaves the output alone. `out` has the 256 bytes the
    // function expects, and it starts fresh for each case so that no earlier text can pass for a
    // result.
    char out[256] = "-";
    char keyName[] = "SOFTWARE\\Test";
    EXPECT_EQ(CUtilFunc::GetRegValString(HKEY_LOCAL_MACHINE, keyName, const_cast<char*>(c.value), out), c.result)
        << c.value;
    EXPECT_EQ(std::string(out), c.text) << c.value;
  }
}

TEST(UtilFuncTest, PathTextsAreTakenApartInPlace) {
  struct Case {
    const char* path;
    const char* backward;
    const char* name;
    const char* extension;
    int hasPoint;
    const char* withoutExtension;
  };
  // "C:" and "name.tar.gz" both lack a backslash, yet the first gives an empty file name and the
  // second its whole text. Only the last point counts for an extension, so "name.tar.gz" gives
  // ".gz".
  const Case cases[] = {
      {"C:\\a\\b\\", "C:\\a\\", "", "", 0, "C:\\a\\b\\"},
      {"C:\\a\\b.exe", "C:\\a\\", "b.exe", ".exe", 1, "C:\\a\\b"},
      {"C:\\a.d\\b", "C:\\a.d\\", "b", "", 1, "C:\\a"},  // a point in a folder counts for RemoveFileExt only
      {"C:", "C:", "", "", 0, "C:"},
      {"", "", "", "", 0, ""},
      {"name.tar.gz", "", "name.tar.gz", ".gz", 1, "name.tar"},
  };
  for (const Case& c : cases) {
    char path[MAX_PATH] = {};
    std::strcpy(path, c.path);
    CUtilFunc::MovePathBackward(path);
    EXPECT_STREQ(path, c.backward) << c.path;
    // Starting from "x" proves that an empty answer is really written and not just left over.
    char name[MAX_PATH] = "x";
    // MovePathBackward edits the path in place, so it is restored here. GetFileName and GetFileExt
    // must leave it intact, because RemoveFileExt works on the same copy; that one cuts the text
    // and therefore runs last.
    std::strcpy(path, c.path);
    CUtilFunc::GetFileName(path, name);
    EXPECT_STREQ(name, c.name) << c.path;
    char extension[MAX_PATH] = "x";
    CUtilFunc::GetFileExt(path, extension, 0);
    EXPECT_STREQ(extension, c.extension) << c.path;
    EXPECT_EQ(CUtilFunc::RemoveFileExt(path), c.hasPoint) << c.path;
    EXPECT_STREQ(path, c.withoutExtension) << c.path;
  }
  char folder[MAX_PATH] = "C:\\Scans";
  EXPECT_STREQ(CUtilFunc::AddBackSlashToString(folder), "C:\\Scans\\");
  // The first call changed `folder` itself, so this one meets a closing backslash and must not add
  // another.
  EXPECT_STREQ(CUtilFunc::AddBackSlashToString(folder), "C:\\Scans\\");
  char empty[4] = "";
  // An empty text stays empty; a lone backslash would turn "no folder" into the root of the
  // current drive.
  EXPECT_STREQ(CUtilFunc::AddBackSlashToString(empty), "");
  EXPECT_EQ(CUtilFunc::AddBackSlashToString(nullptr), nullptr);
  char text[] = "a-b-c-";
  CUtilFunc::RemoveChar(text, '-');
  EXPECT_STREQ(text, "abc");
}

TEST(UtilFuncTest, AppendsStopAtTheBufferTheCountAndWholeCharacters) {
  struct Case {
    const char* start;
    const char* added;
    unsigned size;
    unsigned count;
    const char* codePage;
    int result;
    const char* text;
  };
  // `size` is the whole buffer, not the room left: with 6 bytes and "abc" present, two more
  // letters fit before the zero. A full buffer still answers 1, so the result does not tell
  // whether text was cut. In code page 936 three usable bytes hold one two-byte character; in 1252
  // the same bytes are single characters and three are copied.
  const Case cases[] = {
      {"abc", "defgh", 6, 0xFFFFFFFFu, "1252", 1, "abcde"},
      {"abc", "defgh", 20, 2, "1252", 1, "abcde"},
      {"abc", "", 20, 0xFFFFFFFFu, "1252", 1, "abc"},
      {"abcde", "f", 6, 0xFFFFFFFFu, "1252", 1, "abcde"},
      {"", "\xB4\xF2\xD3\xA1", 4, 0xFFFFFFFFu, "936", 1, "\xB4\xF2"},  // the second character does not fit whole
      {"", "\xB4\xF2\xD3\xA1", 20, 3, "936", 1, "\xB4\xF2"},
      {"", "\xB4\xF2\xD3\xA1", 4, 0xFFFFFFFFu, "1252", 1, "\xB4\xF2\xD3"},
  };
  for (const Case& c : cases) {
    // Set before each append, since the code page decides which bytes belong together as one
    // character.
    platform::setRootSetting("codepage", c.codePage);
    char buffer[32] = {};
    std::strcpy(buffer, c.start);
    EXPECT_EQ(CUtilFunc::SafeAppend(buffer, c.added, c.size, c.count), c.result) << c.added;
    EXPECT_STREQ(buffer, c.text) << c.start << " + " << c.added;
  }
  char buffer[8] = "a";
  EXPECT_EQ(CUtilFunc::SafeAppend(buffer, nullptr, sizeof buffer, 1), 0);
  EXPECT_EQ(CUtilFunc::SafeAppend(nullptr, "b", sizeof buffer, 1), 0);
}

TEST(UtilFuncTest, OnlyFilesThatOpenForReadingExist) {
  ASSERT_TRUE(platform::testing::writeText("C:\\photo.jpg", "jpeg"));
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  char file[] = "C:\\photo.jpg";
  char folder[] = "C:\\Scans";
  char missing[] = "C:\\none.jpg";
  EXPECT_EQ(CUtilFunc::IsFileExist(file), 1);
  EXPECT_EQ(CUtilFunc::IsFileExist(folder), 0);
  EXPECT_EQ(CUtilFunc::IsFileExist(missing), 0);
  HICON icon = CUtilFunc::GetIcon("C:\\photo.jpg");
  EXPECT_NE(icon, nullptr);
  if (icon) DestroyIcon(icon);
  EXPECT_EQ(CUtilFunc::GetIcon("C:\\none.jpg"), nullptr);
}

TEST(UtilFuncTest, TheLastSaveToFolderMustEndInAValidName) {
  CString dir("kept");
  // A failed read still empties the caller's string, so a previous folder does not survive in it.
  EXPECT_EQ(CUtilFunc::GetSaveToDir(dir), 0) << "nothing stored yet";
  EXPECT_TRUE(dir.IsEmpty());
  struct Case {
    const char* stored;
    const char* dir;
  };
  // Only the last part of the stored path is judged: nothing after the backslash, or an extension
  // without a name, gives an empty folder. The result is still 1 because the value was read, so
  // callers must test the text too.
  const Case cases[] = {{"D:\\Scans\\", ""},
                        {"D:\\Scans\\Batch", "D:\\Scans\\Batch"},
                        {"D:\\Scans\\Batch.2004", "D:\\Scans\\Batch.2004"},
                        {"D:\\Scans\\.jpg", ""}};
  for (const Case& c : cases) {
    setCenterText("LastSaveToDir", c.stored);
    CString read("before");
    EXPECT_EQ(CUtilFunc::GetSaveToDir(read), 1) << c.stored;
    EXPECT_EQ(std::string(read), c.dir) << c.stored;
  }
  setCenterText("LastSaveToDir", std::string(300, 'a'));
  EXPECT_EQ(CUtilFunc::GetSaveToDir(dir), 0) << "a value past 260 bytes is not read";
  CString empty;
  EXPECT_EQ(CUtilFunc::UpdateSaveToDir(empty), 0);
  CString folder("E:\\Pictures\\Holiday");
  // Replaces the overlong value stored above, so the read that follows succeeds again.
  EXPECT_EQ(CUtilFunc::UpdateSaveToDir(folder), 1);
  EXPECT_EQ(CUtilFunc::GetSaveToDir(dir), 1);
  EXPECT_EQ(dir, CString("E:\\Pictures\\Holiday"));
}

TEST(UtilFuncTest, TheDefaultFolderIsTheStoredOneWhenItExistsElseThePictures) {
  CString dir;
  CUtilFunc::GetDefaultDirectory(dir);
  EXPECT_EQ(std::string(dir), picturesFolder());
  // A stored folder that does not exist is passed over without an error, and the caller gets the
  // pictures folder instead.
  setCenterText("DefaultDir", "C:\\Missing");
  CUtilFunc::GetDefaultDirectory(dir);
  EXPECT_EQ(std::string(dir), picturesFolder());
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  // The stored text comes back unchanged, closing backslash included, so callers cannot count on
  // either form.
  setCenterText("DefaultDir", "C:\\Scans\\");
  CUtilFunc::GetDefaultDirectory(dir);
  EXPECT_EQ(dir, CString("C:\\Scans\\"));
}

TEST(UtilFuncTest, TheTestPrinterIsReadWithinItsBuffer) {
  char name[MAX_PATH] = "none";
  EXPECT_EQ(CUtilFunc::GetFriendlyNameFromRegistry(name), 0);
  setCenterText("TestPrinterToUse", "Office Printer");
  EXPECT_EQ(CUtilFunc::GetFriendlyNameFromRegistry(name), 1);
  EXPECT_STREQ(name, "Office Printer");
  // 300 letters do not fit the MAX_PATH buffer. The value is refused whole, not cut, and `name`
  // keeps its text.
  setCenterText("TestPrinterToUse", std::string(300, 'p'));
  std::strcpy(name, "kept");
  EXPECT_EQ(CUtilFunc::GetFriendlyNameFromRegistry(name), 0);
  EXPECT_STREQ(name, "kept");
}

TEST(UtilFuncTest, TheWindowsLineComesFromTheSystemsVersion) {
  const struct {
    const char* os;
    int is9x;
  } cases[] = {{"95", 1}, {"98", 1}, {"me", 1}, {"nt4", 0}, {"2000", 0}, {"xp", 0}};
  for (const auto& c : cases) {
    // The setting changes between calls within one process, so Is9xOS has to ask for the version
    // each time; an answer kept from the first call would fail at "nt4".
    platform::setRootSetting("os", c.os);
    EXPECT_EQ(CUtilFunc::Is9xOS(), c.is9x) << c.os;
  }
}

TEST(UtilFuncTest, TheCenterProgramsFolderIsKnownOnlyInsideIt) {
  CString folder("untouched");
  // The test process is not the center program, so the call answers 0 and, unlike GetSaveToDir,
  // leaves the string as it was.
  EXPECT_EQ(CUtilFunc::GetAIOPath(folder), 0);
  EXPECT_EQ(folder, CString("untouched"));
}

TEST(UtilFuncTest, AScansSizeIsEstimatedInTheLargestFittingUnit) {
  struct Case {
    float width;
    float height;
    AIO_COLOR_INTENT intent;
    int resolution;
    long double bytes;
    double size;
    FILE_SIZE_UNIT unit;
  };
  // Width times height times resolution squared gives the pixels: 8.5 x 11 x 300 x 300 =
  // 8,415,000. Color takes 3 bytes each (25,245,000), grayscale 1, and black and white an eighth.
  // At 75 dpi that last is 525,937.5 / 8 = 65,742.1875, so fractions are kept and not rounded to
  // whole bytes.
  const Case cases[] = {
      {8.5f, 11, AIO_COLOR_COLOR, 300, 25245000.0L, 25245000.0 / 1048576, FILE_SIZE_MEGABYTES},
      {8.5f, 11, AIO_COLOR_GRAYSCALE, 100, 935000.0L, 935000.0 / 1024, FILE_SIZE_KILOBYTES},
      {8.5f, 11, AIO_COLOR_BLACK_WHITE, 75, 65742.1875L, 65742.1875 / 1024, FILE_SIZE_KILOBYTES},
      {8.5f, 11, AIO_COLOR_COLOR, 2400, 1615680000.0L, 1615680000.0 / 1073741824, FILE_SIZE_GIGABYTES},
  };
  for (const Case& c : cases) {
    double size = 0;
    FILE_SIZE_UNIT unit = FILE_SIZE_GIGABYTES;
    EXPECT_EQ(CUtilFunc::CreateFileSize(c.width, c.height, c.intent, c.resolution, size, unit), c.bytes)
        << c.resolution;
    EXPECT_NEAR(size, c.size, 1e-9) << c.resolution;
    EXPECT_EQ(unit, c.unit) << c.resolution;
  }
  double size = 0;
  FILE_SIZE_UNIT unit = FILE_SIZE_GIGABYTES;
  // For an unknown intent `size` is overwritten but `unit` is not, so a caller must check for -1
  // before showing either.
  EXPECT_EQ(CUtilFunc::CreateFileSize(8.5f, 11, AIO_COLOR_NONE, 300, size, unit), -1);
  EXPECT_LT(size, 0) << "the negative count";
  EXPECT_EQ(unit, FILE_SIZE_GIGABYTES) << "untouched";
}

TEST(UtilFuncTest, IntentsAndMemoryStatusesTranslate) {
  // Advanced and no selection give AIO_COLOR_NONE, for which CreateFileSize answers -1. Values
  // outside the enumeration, such as 0 and 9, fall back to color.
  const struct {
    AIO_SCAN_INTENT scan;
    AIO_COLOR_INTENT color;
  } intents[] = {{AIO_SCAN_BW_PHOTO, AIO_COLOR_GRAYSCALE},
                 {AIO_SCAN_BW_DOCUMENT, AIO_COLOR_BLACK_WHITE},
                 {AIO_SCAN_COLOR_PHOTO, AIO_COLOR_COLOR},
                 {AIO_SCAN_COLOR_DOCUMENT, AIO_COLOR_COLOR},
                 {AIO_SCAN_ADVANCED, AIO_COLOR_NONE},
                 {AIO_SCAN_NO_SELECTION, AIO_COLOR_NONE},
                 {static_cast<AIO_SCAN_INTENT>(0), AIO_COLOR_COLOR},
                 {static_cast<AIO_SCAN_INTENT>(9), AIO_COLOR_COLOR}};
  for (const auto& c : intents) EXPECT_EQ(CUtilFunc::ConvertScanIntentToColorIntent(c.scan), c.color) << c.scan;
  // Only -27 to -30 are memory errors, and -27 maps to 9, after the other three, so the results
  // cannot be computed by an offset. The neighbors -26 and -31, and the positive 5, give the
  // general failure 2; only 0 is success.
  const struct {
    long status;
    int result;
    int memoryError;
  } statuses[] = {{0, 1, 0}, {-28, 6, 1}, {-29, 7, 1}, {-30, 8, 1}, {-27, 9, 1}, {-26, 2, 0}, {-31, 2, 0}, {5, 2, 0}};
  for (const auto& c : statuses) {
    // The translated result goes into the second check, so the status and the task result must
    // agree on what counts as a memory error.
    const AIO_TASK_RESULT result = CUtilFunc::TranslateMemoryStatus(c.status);
    EXPECT_EQ(result, c.result) << c.status;
    EXPECT_EQ(CUtilFunc::IsHResultMemErr(c.status), c.memoryError) << c.status;
    EXPECT_EQ(CUtilFunc::IsTaskResultMemErr(result), c.memoryError) << c.status;
  }
  // The block comes from operator new to match how SafeDelete frees it. The first call clears the
  // pointer, which makes the second harmless; a null address is accepted as well.
  void* block = ::operator new(16);
  CUtilFunc::SafeDelete(&block);
  EXPECT_EQ(block, nullptr);
  CUtilFunc::SafeDelete(&block);
  CUtilFunc::SafeDelete(nullptr);
}

TEST(UtilFuncTest, TheClassIsCreatedByItsRuntimeClass) {
  CObject* object = RUNTIME_CLASS(CUtilFunc)->CreateObject();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CUtilFunc)));
  // Deleted through the CObject pointer because the destructor of CUtilFunc is protected; the
  // virtual destructor still runs the derived one.
  delete object;
}

}  // namespace
