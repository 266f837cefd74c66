// Shortcuts: made through the shell link object, saved to a file of our
// own format, read back whole; bad files and texts are refused.
#include "platform/files/files.h"
#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer holds MAX_PATH characters with the NUL, so the test paths must stay below that
// length. The tests expect byte 0xE9 to become U+00E9.
std::u16string wide(const std::string& text) {
  WCHAR out[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, MAX_PATH);
  return out;
}

// An ASSERT in a helper leaves only the helper: the test that called it goes on after the failure.
// An existing file is replaced, so one name serves several cases.
void writeFile(const char* path, const std::string& bytes) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // The file was opened without sharing, so it has to be closed before Load can open it.
  CloseHandle(file);
}

class ShellLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(CoInitialize(nullptr), 0);
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    // A second interface of the same object, with a reference of its own. What the tests set
    // through `link` is therefore what `file` saves.
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  }
  void TearDown() override {
    // googletest calls TearDown even after SetUp failed, so either pointer may still be null. Both
    // references go before COM is closed.
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
  }
  // A second object that reads the file back.
  static IShellLinkA* readBack(const std::string& path, HRESULT& result) {
    IShellLinkA* other = nullptr;
    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, reinterpret_cast<void**>(&other));
    IPersistFile* persist = nullptr;
    other->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
    result = persist->Load(wide(path).c_str(), 0);
    // Only this reference ends here; the object lives on through `other`, which the caller must
    // release.
    persist->Release();
    return other;
  }

  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
};

TEST_F(ShellLinkTest, ASavedShortcutReadsBackWhole) {
  // The byte 0xE9 lies outside ASCII, and the arguments below hold quotes and a blank: both must
  // come back unchanged from the file.
  ASSERT_EQ(link->SetPath("C:\\Program Files\\Caf\xE9\\app.exe"), S_OK);
  ASSERT_EQ(link->SetArguments("/scan \"C:\\My Scans\""), S_OK);
  ASSERT_EQ(link->SetWorkingDirectory("C:\\Program Files\\Caf\xE9"), S_OK);
  ASSERT_EQ(link->SetDescription("Scans pictures"), S_OK);
  // A negative index shows that the sign survives the file.
  ASSERT_EQ(link->SetIconLocation("C:\\icons.dll", -3), S_OK);
  EXPECT_EQ(file->IsDirty(), S_OK);
  ASSERT_EQ(file->Save(wide("C:\\Caf\xE9.lnk").c_str(), TRUE), S_OK);
  EXPECT_EQ(file->IsDirty(), S_FALSE);
  LPOLESTR current = nullptr;
  ASSERT_EQ(file->GetCurFile(&current), S_OK);
  EXPECT_EQ(std::u16string(current), u"C:\\Caf\u00E9.lnk");
  CoTaskMemFree(current);

  HRESULT result = E_FAIL;
  IShellLinkA* other = readBack("C:\\Caf\xE9.lnk", result);
  ASSERT_EQ(result, S_OK);
  char text[MAX_PATH] = {};
  int index = 0;
  other->GetPath(text, MAX_PATH, nullptr, 0);
  EXPECT_STREQ(text, "C:\\Program Files\\Caf\xE9\\app.exe");
  other->GetArguments(text, MAX_PATH);
  EXPECT_STREQ(text, "/scan \"C:\\My Scans\"");
  other->GetWorkingDirectory(text, MAX_PATH);
  EXPECT_STREQ(text, "C:\\Program Files\\Caf\xE9");
  other->GetDescription(text, MAX_PATH);
  EXPECT_STREQ(text, "Scans pictures");
  other->GetIconLocation(text, MAX_PATH, &index);
  EXPECT_STREQ(text, "C:\\icons.dll");
  EXPECT_EQ(index, -3);
  // Size 8 leaves room for seven characters and the NUL.
  other->GetPath(text, 8, nullptr, 0);  // cut to the buffer
  EXPECT_STREQ(text, "C:\\Prog");
  other->Release();
}

TEST_F(ShellLinkTest, BadFilesAreRefusedAndLeaveTheObjectAsItWas) {
  ASSERT_EQ(link->SetPath("C:\\kept.exe"), S_OK);
  // One character more than the longest text accepted, which is MAX_PATH - 1.
  const std::string tooLong(MAX_PATH, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    HRESULT result;
  } cases[] = {
      {"no header", "Target=C:\\a.exe\r\n", E_FAIL},
      {"long value", "[Shortcut]\r\nTarget=C:\\a.exe\r\nArguments=" + tooLong + "\r\n", E_FAIL},
      {"bad index", "[Shortcut]\r\nIconIndex=7x\r\n", E_FAIL},
      {"too big", "[Shortcut]\r\n" + std::string(20000, ' '), E_FAIL},
  };
  // Two of the bad files name C:\a.exe as a target before or without the flaw's own line, so
  // finding kept.exe afterwards shows that nothing is taken from a refused file. "7x" starts as a
  // number but is none as a whole. The last file has 12 + 20000 bytes, over the limit of 16 KB,
  // and is refused by its size before it is read.
  for (const Case& each : cases) {
    writeFile("C:\\bad.lnk", each.bytes);
    EXPECT_EQ(file->Load(wide("C:\\bad.lnk").c_str(), 0), each.result) << each.name;
    char text[MAX_PATH] = {};
    link->GetPath(text, MAX_PATH, nullptr, 0);
    EXPECT_STREQ(text, "C:\\kept.exe") << each.name;
  }
  EXPECT_EQ(file->Load(wide("C:\\missing.lnk").c_str(), 0), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(link->SetPath(tooLong.c_str()), E_INVALIDARG);
  EXPECT_EQ(link->SetArguments(nullptr), E_INVALIDARG);
  // A line break would put a line of its own, another target, in the file.
  EXPECT_EQ(link->SetDescription("Scans\r\nTarget=C:\\other.exe"), E_INVALIDARG);
  // A lone line feed is refused just as the pair above is.
  EXPECT_EQ(link->SetArguments("/a\n/b"), E_INVALIDARG);
  // Unknown keys of a later version are passed over.
  writeFile("C:\\later.lnk", "[Shortcut]\r\nTarget=C:\\b.exe\r\nHotkey=577\r\n");
  // This Load succeeds and replaces the target, so the refusals before it left the object usable.
  EXPECT_EQ(file->Load(wide("C:\\later.lnk").c_str(), 0), S_OK);
  char text[MAX_PATH] = {};
  link->GetPath(text, MAX_PATH, nullptr, 0);
  EXPECT_STREQ(text, "C:\\b.exe");
}

TEST_F(ShellLinkTest, SavingIntoAMissingFolderFailsWithTheFilesError) {
  link->SetPath("C:\\a.exe");
  EXPECT_EQ(file->Save(wide("C:\\No Such Folder\\a.lnk").c_str(), TRUE), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  LPOLESTR current = nullptr;
  // Although TRUE was passed, the name does not become the current file, because Save returns
  // before it stores it.
  EXPECT_EQ(file->GetCurFile(&current), S_FALSE);
}

}  // namespace
