// The application list built from the fixture "QCTR_APP.INI" beside this
// test program and the root's fixed drives, kept in the center key, and
// handed to the operator panel, as the center program, the application
// controls and the panel tasks use it.
#include "center/util/AppMgr.h"

#include "platform/files/testing/FileHelpers.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::testing::writeText;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::StringEntry;

constexpr const char* kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// The search starts at index 3, past the drive's "C:\", and makes the folder before each later
// backslash, so the last part, the file name, is never made a folder. For "C:\Tools\scanview.exe"
// the backslash at 8 gives "C:\Tools". Results are ignored because a folder may already be there.
void makeFolders(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

// Its ASSERT returns from this helper alone; the calling test goes on with the failure recorded.
void program(const std::string& path) {
  makeFolders(path);
  ASSERT_TRUE(writeText(path, "MZ")) << path;
}

// A null `name` writes the key's default value, which is where App Paths keeps a program's path.
void setText(HKEY root, const std::string& key, const char* name, const std::string& text) {
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
            ERROR_SUCCESS);
  // The size counts the closing NUL, which REG_SZ data has to include.
  RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(opened);
}

void setMachineText(const std::string& key, const char* name, const std::string& text) {
  setText(HKEY_LOCAL_MACHINE, key, name, text);
}

// A value of the center key, or empty when it is missing.
std::vector<BYTE> centerValue(const char* name) {
  // Reads past CAppMgr, straight from the key, so the tests see what was really stored. Opening
  // with KEY_READ makes no key when there is none; a missing key and a missing value both give an
  // empty vector.
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return {};
  std::vector<BYTE> data(4096);
  // Goes in as the buffer's capacity and comes back as the value's length, to which the vector is
  // then cut. 4,096 bytes leave room for a 2,592-byte record.
  DWORD size = static_cast<DWORD>(data.size());
  try {
    registry.Read(data.data(), &size, nullptr, name);
  } catch (CRegistryException* error) {
    error->Delete();
    return {};
  }
  data.resize(size);
  return data;
}

// Writes the key that centerValue reads without going through CAppMgr, so a test can plant records
// of a wrong size or without terminators.
void setCenterValue(const char* name, const void* data, DWORD size, DWORD type) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  registry.Write(name, static_cast<const BYTE*>(data), size, type);
}

DWORD centerNumber(const char* name) {
  const std::vector<BYTE> data = centerValue(name);
  // Returned when the value is missing or not four bytes long, so that neither case passes for a
  // list size of 0.
  DWORD value = 0xFFFFFFFF;
  if (data.size() == sizeof value) std::memcpy(&value, data.data(), sizeof value);
  return value;
}

// A wrong size is recorded as a failure and gives a zeroed record, so the caller's text checks
// compare with empty strings and not with stray bytes.
tagVIEWAPPINFO storedRecord(const char* name) {
  tagVIEWAPPINFO record{};
  const std::vector<BYTE> data = centerValue(name);
  EXPECT_EQ(data.size(), sizeof record) << name;
  if (data.size() == sizeof record) std::memcpy(&record, data.data(), sizeof record);
  return record;
}

tagVIEWAPPINFO named(const char* shortName, const char* path) {
  tagVIEWAPPINFO record{};
  std::strcpy(record.szDisplayName, shortName);
  std::strcpy(record.szShortName, shortName);
  std::strcpy(record.szAppPath, path);
  return record;
}

// Stores three records whose first and third short names are longer than the panel's 14 bytes,
// while "Second" fits. The list holds pointers to the local array, so the records have to be
// stored before this returns.
void storeThree(CAppMgr& manager) {
  tagVIEWAPPINFO records[] = {named("First Program Long", "C:\\a.exe"), named("Second", "C:\\b.exe"),
                              named("Third Program Longer", "C:\\c.exe")};
  CList<tagVIEWAPPINFO*> list;
  for (tagVIEWAPPINFO& record : records) list.AddTail(&record);
  ASSERT_EQ(manager.UpdateAppList(list, 0), 3);
}

// What the fixture names, where the drives hold it.
class AppListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to exist before the programs below are written to D:.
    ASSERT_TRUE(std::filesystem::create_directories(platform::rootPath() + "/drive_d"));
    program("C:\\Tools\\scanview.exe");
    program("D:\\Backup\\ScanView.exe");  // a second copy, registered nowhere
    // Walked before the Windows folder: a user's copy of a program of which
    // only a system folder's copy counts.
    program("C:\\Work\\Owner\\textpad.exe");
    program("C:\\WINDOWS\\textpad.exe");
    program("C:\\Apps\\imgtool.exe");
    program("D:\\Graphics\\imgtool.exe");
    // The value is quoted, yet the stored path is expected without quotes. It names the D: copy,
    // which must win over C:\Apps\imgtool.exe although C: holds one too.
    setMachineText(std::string(kAppPaths) + "\\imgtool.exe", nullptr, "\"D:\\Graphics\\imgtool.exe\"");
    // A link on the drive to a folder elsewhere is not walked.
    program("C:\\Elsewhere\\placeholder.txt");
    ASSERT_TRUE(platform::testing::plantLink("C:\\Linked", outside.path()));
    // Following the link would find this copy as one more Scan Viewer, and the list would have
    // five records where the tests expect four.
    std::ofstream(outside.path() + "/scanview.exe") << "MZ";
  }

  platform::testing::OutsideFolder outside;
};

TEST_F(AppListTest, TheListIsBuiltFromTheIniFileAndTheDrivesAndStoredInTheCenterKey) {
  CAppMgr manager;
  // Three programs named by the INI file plus the second ScanView.exe. The textpad.exe under
  // C:\Work and the imgtool.exe under C:\Apps add no records.
  EXPECT_EQ(manager.CreateAppList(0), 4);
  struct Expected {
    const char* display;
    const char* shortName;
    const char* path;
    const char* types;
  };
  const Expected expected[] = {
      {"Scan Viewer", "Scan Viewer Deluxe", "C:\\Tools\\scanview.exe", "JPG,BMP"},
      {"Text Pad", "Text Pad Writer", "C:\\WINDOWS\\textpad.exe", "TXT,RTF"},
      {"Image Tool", "Image Tool Studio", "D:\\Graphics\\imgtool.exe", "PDF,TIF"},   // the registered path
      {"Scan Viewer", "Scan Viewer Deluxe", "D:\\Backup\\ScanView.exe", "JPG,BMP"},  // the copy, named as its first
  };
  EXPECT_EQ(centerNumber("AppListSize"), 4u);
  for (int i = 0; i < 4; ++i) {
    const tagVIEWAPPINFO record = storedRecord(("AppInfo" + std::to_string(i)).c_str());
    // The position is carried by the value's name, "AppInfo<n>", and not by the record, whose
    // index stays 0 even for the fourth.
    EXPECT_EQ(record.nIndex, 0) << i;
    EXPECT_STREQ(record.szDisplayName, expected[i].display) << i;
    EXPECT_STREQ(record.szShortName, expected[i].shortName) << i;
    EXPECT_TRUE(platform::equalsIgnoreCase(record.szAppPath, expected[i].path)) << record.szAppPath;
    EXPECT_STREQ(record.szFileTypes, expected[i].types) << i;
  }
  EXPECT_TRUE(centerValue("AppInfo4").empty());
  EXPECT_STREQ(storedRecord("DefaultApp").szDisplayName, "Scan Viewer");
  EXPECT_EQ(centerNumber("ShowGUIOnButtonPress"), 1u);

  // Read back as the controls read it; the default's position is the last
  // with its path.
  tagVIEWAPPINFO records[10] = {};
  // Starts at -1 so that the 0 expected below must have been written by the call. The copy at
  // position 3 has the same name but another path, so it does not take the default's place.
  int defaultIndex = -1;
  EXPECT_EQ(manager.GetAppList(records, 10, &defaultIndex), 4);
  EXPECT_EQ(defaultIndex, 0);
  // The caller's count caps the copy below the four stored, and a null default index is accepted.
  EXPECT_EQ(manager.GetAppList(records, 2, nullptr), 2);
  tagVIEWAPPINFO record{};
  EXPECT_EQ(manager.GetAppInfo(&record, 2), 1);
  EXPECT_STREQ(record.szDisplayName, "Image Tool");
  // With four records the last valid index is 3; the index equal to the size gives 0.
  EXPECT_EQ(manager.GetAppInfo(&record, 4), 0);

  // Rewritten with cleared short names, the old records go.
  CList<tagVIEWAPPINFO*> list;
  list.AddTail(&records[1]);
  EXPECT_EQ(manager.UpdateAppList(list, 1), 1);
  EXPECT_EQ(centerNumber("AppListSize"), 1u);
  EXPECT_STREQ(storedRecord("AppInfo0").szDisplayName, "Text Pad");
  EXPECT_STREQ(storedRecord("AppInfo0").szShortName, "");
  EXPECT_TRUE(centerValue("AppInfo1").empty());
}

// A user who may not write the machine's settings reads the machine's list;
// what he rewrites is his own and the machine's stays. (The records beyond
// his own list's size are still read from the machine's key, as every value
// his copy lacks.)
TEST_F(AppListTest, APlainUserReadsTheMachinesListAndHisRewriteIsHisOwn) {
  {
    // The machine's list is made while the user is still an administrator, and this manager is
    // gone before that changes, so the next one starts out as a plain user.
    CAppMgr manager;
    ASSERT_EQ(manager.CreateAppList(0), 4);
  }
  platform::setRootSetting("administrator", "0");
  // Counts the keys directly under the user's root, to show whether a call made one there.
  const auto userKeys = [] {
    DWORD count = 0;
    RegQueryInfoKeyA(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    return count;
  };
  const DWORD before = userKeys();
  tagVIEWAPPINFO records[10] = {};
  {
    CAppMgr manager;
    ASSERT_EQ(manager.GetAppList(records, 10, nullptr), 4);
    EXPECT_EQ(manager.GetAppListCount(0), 4);
    EXPECT_EQ(userKeys(), before) << "reading made no key of the user's";
    CList<tagVIEWAPPINFO*> list;
    list.AddTail(&records[1]);
    EXPECT_EQ(manager.UpdateAppList(list, 0), 1);
    // Position 0 is Scan Viewer in the machine's list and Text Pad in the user's, so the name
    // tells which of the two was read.
    EXPECT_EQ(manager.GetAppInfo(records, 0), 1);
    EXPECT_STREQ(records[0].szDisplayName, "Text Pad");
  }
  // A new manager still finds the user's one record, so it was stored and not just remembered. As
  // administrator the same call finds the machine's four.
  EXPECT_EQ(CAppMgr().GetAppListCount(0), 1);
  platform::setRootSetting("administrator", "1");
  EXPECT_EQ(CAppMgr().GetAppListCount(0), 4);
  EXPECT_EQ(centerNumber("AppListSize"), 4u);
}

TEST_F(AppListTest, NamesComeFromTheLanguageSectionWhenTheCenterIsNotEnglish) {
  OptionLibrary language("center_util_test_language.dll", {}, {{8003, "french"}});
  const HINSTANCE previous = AfxGetResourceHandle();
  // The language name comes from string 8003 of the current resource module, so the handle and the
  // locale are set before the list is built. The handle is put back before `language` goes out of
  // scope.
  AfxSetResourceHandle(language.module());
  platform::setRootSetting("userlocale", "040C");
  CAppMgr manager;
  EXPECT_EQ(manager.CreateAppList(0), 4);
  AfxSetResourceHandle(previous);
  EXPECT_STREQ(storedRecord("AppInfo0").szDisplayName, "Visionneuse");
  EXPECT_STREQ(storedRecord("AppInfo1").szDisplayName, "Text Pad");  // none in the section
  EXPECT_STREQ(storedRecord("AppInfo2").szDisplayName, "Outil image");
  // The second copy takes the translated name too, as its first does.
  EXPECT_STREQ(storedRecord("AppInfo3").szDisplayName, "Visionneuse");
}

TEST_F(AppListTest, TheCountCreatesAMissingListAndAddsThePanelsFixedEntries) {
  {
    CAppMgr manager;
    // Nothing is stored yet, so this call builds the four records and adds the four fixed entries.
    // The next call, without the defaults, reads back the stored size alone.
    EXPECT_EQ(manager.GetAppListCount(1), 4 + 4);
    EXPECT_EQ(manager.GetAppListCount(0), 4);
  }
  // With this option set the panel has no fax program entry, which leaves three fixed entries.
  OptionLibrary options("pnqtjswr.dll", {number("IDO_STANDALONEFAX", 1)});
  CAppMgr manager;
  EXPECT_EQ(manager.GetAppListCount(1), 4 + 3);
}

// The panel's strings, from the center's resource module.
std::vector<StringEntry> panelStrings() {
  std::vector<StringEntry> strings = {
      {8003, "english"}, {4037, "Clipboard Copy"}, {4038, "E-mail"}, {4039, "File"}, {4040, "Fax Program"}};
  // Each text carries its own id, so a test can tell which string was loaded. The range makes 15
  // strings, of which the double-byte list uses 12.
  for (UINT id = 3787; id <= 3801; ++id) strings.push_back({id, "DB" + std::to_string(id)});
  return strings;
}

class PanelListTest : public ::testing::Test {
 protected:
  // `resources` is built before SetUp and destroyed after TearDown, so the handle points to a
  // loaded module for the whole test.
  void SetUp() override {
    previous = AfxGetResourceHandle();
    AfxSetResourceHandle(resources.module());
  }
  void TearDown() override { AfxSetResourceHandle(previous); }

  OptionLibrary resources{"center_util_test_language.dll", {}, panelStrings()};
  HINSTANCE previous = nullptr;
};

// Copies the packed list, closing NULs included, so that it can be compared whole. It stops at a
// NUL that is the first byte or follows another: "A\0\0" gives three bytes, a lone "\0" gives one.
// A null buffer gives "<null>", distinct from an empty list.
std::string packed(const BYTE* buffer) {
  std::string bytes;
  if (!buffer) return "<null>";
  // Names end with NULs; an empty name closes the list.
  for (const BYTE* at = buffer;; ++at) {
    bytes += static_cast<char>(*at);
    if (*at == 0 && (at == buffer || at[-1] == 0)) break;
  }
  return bytes;
}

TEST_F(PanelListTest, ThePanelGetsTheFixedEntriesAndTheShortNamesCutTo14Bytes) {
  CAppMgr manager;
  storeThree(manager);
  using namespace std::string_literals;
  // The `s` suffix keeps the embedded NULs; as a plain C string the text would end after "E-mail".
  const std::string fixed = "E-mail\0File\0Clipboard Copy\0Fax Program\0"s;
  EXPECT_EQ(packed(manager.GetAppList(0, 0)), fixed + "First Program \0Second\0Third Program \0\0"s);
  // The count includes the fixed entries: 5 leaves room for four of them and one application,
  // while 0 above gives the whole list.
  EXPECT_EQ(packed(manager.GetAppList(0, 5)), fixed + "First Program \0\0"s);
  EXPECT_EQ(packed(manager.GetAppList(1, 0)), "\0"s) << "a double-byte panel shows its own list";
  // Set up after the first calls on the same manager, so the option must be looked up anew when
  // the list is packed.
  OptionLibrary options("pnqtjswr.dll", {number("IDO_STANDALONEFAX", 1)});
  EXPECT_EQ(packed(manager.GetAppList(0, 0)),
            "E-mail\0File\0Clipboard Copy\0First Program \0Second\0Third Program \0\0"s);
}

TEST_F(PanelListTest, PanelPositionsMapToStoredApplications) {
  CAppMgr manager;
  storeThree(manager);
  struct Case {
    int dbcs;
    int panelIndex;
    int position;
  };
  // On a single-byte panel the four fixed entries come first, so the position is the index less 4:
  // 6 gives 2, and 7 lies past the three stored records. On a double-byte panel it is the index
  // less 3, over twelve entries whatever is stored: 14 gives 11, and 15 is refused. -1 means no
  // application.
  const Case cases[] = {{0, 4, 0},   {0, 6, 2}, {0, 3, -1},  {0, 0, -1},  {0, 7, -1},
                        {0, -1, -1}, {1, 3, 0}, {1, 14, 11}, {1, 15, -1}, {1, 2, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(manager.MapAppIndex(c.dbcs, c.panelIndex), c.position) << c.dbcs << " " << c.panelIndex;

  tagVIEWAPPINFO record{};
  // Panel index 5 less the four fixed entries is position 1, the second stored record.
  EXPECT_EQ(manager.GetAppInfoFromPanelIndex(&record, 0, 5), 1);
  EXPECT_STREQ(record.szAppPath, "C:\\b.exe");
  EXPECT_EQ(manager.GetAppInfoFromPanelIndex(&record, 0, 1), 0);
  EXPECT_EQ(manager.GetAppInfoFromPanelIndex(nullptr, 0, 5), 0);
  // The ids have gaps: 3792, 3795 and 3796 are not in the double-byte list, so a name cannot be
  // found by adding the position to 3787.
  const UINT doubleByteNames[] = {3787, 3788, 3789, 3790, 3791, 3793, 3794, 3797, 3798, 3799, 3800, 3801};
  for (int position = 0; position < 12; ++position) {
    // Filled with 'x' so that the empty path checked below must have been set by the call.
    std::memset(&record, 'x', sizeof record);
    ASSERT_EQ(manager.GetAppInfoFromPanelIndex(&record, 1, position + 3), 1) << position;
    EXPECT_EQ(std::string(record.szShortName), "DB" + std::to_string(doubleByteNames[position]));
    EXPECT_STREQ(record.szAppPath, "");
  }
  EXPECT_EQ(manager.GetAppInfoFromPanelIndex(&record, 1, 0), 0);
}

TEST(AppRecordTest, AStoredRecordIsReadOnlyAtItsSizeAndItsTextsAreTerminated) {
  CAppMgr manager;
  // One record too short and one 8 bytes too long; both are refused outright, not padded or cut.
  std::vector<BYTE> shortRecord(100, 'A');
  std::vector<BYTE> longRecord(sizeof(tagVIEWAPPINFO) + 8, 'A');
  setCenterValue("AppInfo0", shortRecord.data(), static_cast<DWORD>(shortRecord.size()), REG_BINARY);
  setCenterValue("AppInfo1", longRecord.data(), static_cast<DWORD>(longRecord.size()), REG_BINARY);
  tagVIEWAPPINFO record{};
  EXPECT_EQ(manager.GetAppInfo(&record, 0), 0);
  EXPECT_EQ(manager.GetAppInfo(&record, 1), 0);
  // Exactly the right size but without a single NUL, so the record is accepted and its texts end
  // only where the reader closes them.
  std::vector<BYTE> unterminated(sizeof(tagVIEWAPPINFO), 'A');
  setCenterValue("AppInfo2", unterminated.data(), static_cast<DWORD>(unterminated.size()), REG_BINARY);
  setCenterValue("DefaultApp", unterminated.data(), static_cast<DWORD>(unterminated.size()), REG_BINARY);
  ASSERT_EQ(manager.GetAppInfo(&record, 2), 1);
  // The last byte of a field gives way to the NUL: 99 characters remain of a 100-byte field, 259
  // of a 260-byte one.
  EXPECT_EQ(std::strlen(record.szDisplayName), 99u);
  EXPECT_EQ(std::strlen(record.szShortName), 99u);
  EXPECT_EQ(std::strlen(record.szAppPath), 259u);
  EXPECT_EQ(std::strlen(record.szFileTypes), 999u);
  EXPECT_EQ(std::strlen(record.szText), 1123u);
  ASSERT_EQ(manager.GetDefaultAppInfo(&record), 1);
  EXPECT_EQ(std::strlen(record.szAppPath), 259u);
  // The panel reads the unterminated short name within its field.
  const DWORD three = 3;
  // Planted by hand, as the records were. A size of 3 brings AppInfo2 into the panel's list
  // although the two records before it cannot be read.
  setCenterValue("AppListSize", &three, sizeof three, REG_DWORD);
  OptionLibrary resources("center_util_test_language.dll", {}, panelStrings());
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(resources.module());
  // The buffer belongs to `manager`, which outlives the checks below, so it is not freed here.
  const BYTE* panel = manager.GetAppList(0, 0);
  AfxSetResourceHandle(previous);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(packed(panel).find("AAAAAAAAAAAAAA"), std::string::npos);
}

TEST(RegisteredProgramsTest, AppPathsGiveExistingProgramsWithTheirNamesAndStatuses) {
  program("C:\\WINDOWS\\one.exe");
  program("C:\\Programs\\two.exe");
  program("C:\\Programs\\readme.txt");
  const std::string key = kAppPaths;
  // Both the quotes and the %WINDOWS% variable have to be resolved before the file can be found as
  // C:\WINDOWS\one.exe.
  setMachineText(key + "\\one.exe", nullptr, "\"%WINDOWS%\\one.exe\"");
  setMachineText(key + "\\two.exe", nullptr, "C:\\Programs\\two.exe");
  // Gives two.exe its display name. one.exe has no such value and is listed by its file name
  // without the extension.
  setText(HKEY_CLASSES_ROOT, "Applications\\two.exe\\shell", "FriendlyCache", "Program Two");
  // This and the next two entries must not be counted: an empty value, a path with no file, and a
  // file that exists but is not an .exe.
  setMachineText(key + "\\empty.exe", nullptr, "");
  setMachineText(key + "\\missing.exe", nullptr, "C:\\Programs\\missing.exe");
  setMachineText(key + "\\readme.txt", nullptr, "C:\\Programs\\readme.txt");
  CAppMgr manager;
  EXPECT_EQ(manager.GetRegistryAppListCount(), 2);
  tagVIEWAPPINFO records[5] = {};
  int got = -1;
  // There is room for five records, so the walk runs to its end and answers 0 even though it met
  // the unreadable empty value on the way.
  EXPECT_EQ(manager.GetRegistryAppList(records, 5, &got), 0) << "the end reached";
  ASSERT_EQ(got, 2);
  EXPECT_STREQ(records[0].szDisplayName, "one");
  EXPECT_STREQ(records[0].szShortName, "one");
  EXPECT_STREQ(records[0].szAppPath, "C:\\WINDOWS\\one.exe");
  EXPECT_STREQ(records[0].szFileTypes, "");
  EXPECT_STREQ(records[1].szDisplayName, "Program Two");
  EXPECT_STREQ(records[1].szAppPath, "C:\\Programs\\two.exe");
  // Stopped by the count: the failure met on the way (the empty value).
  EXPECT_EQ(manager.GetRegistryAppList(records, 1, &got), CAppMgr::kValueUnreadable);
  EXPECT_EQ(got, 1);
}

}  // namespace
