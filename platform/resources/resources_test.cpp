// The loader: the test program's own compiled resources (testing/
// resources_test.rc) through every call, resource-only libraries loaded by
// name, and damaged blocks and data that must fail cleanly.
#include "platform/resources/resources.h"

#include "platform/modules/modules.h"
#include "platform/resources/compiler/ResourceCompiler.h"
#include "platform/resources/testing/resource.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::resources::Attachment;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

HMODULE self() { return GetModuleHandleA(nullptr); }

// Failure and an empty string look alike here, since LoadStringA answers 0 for both, so callers
// read GetLastError to tell them apart. The result takes its length from the answer, not from the
// terminator, so a count that is too long shows up as extra characters such as the 'x' filler.
std::string loadString(HINSTANCE module, UINT id, int size = 256) {
  std::vector<char> buffer(size, 'x');
  const int length = LoadStringA(module, id, buffer.data(), size);
  return std::string(buffer.data(), length);
}

// Returns a copy, so the bytes outlive the module. The vector is empty both for a resource that is
// not found and for one of size 0.
std::vector<BYTE> resourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

TEST(ResourcesTest, StringsOfTheProgramLoadByIdAndAreCutToTheBuffer) {
  EXPECT_EQ(loadString(nullptr, IDS_HELLO), "Hello, world");
  // Strings lie in blocks of 16: id 18 is in block 18 / 16 + 1 = 2 at index 18 % 16 = 2.
  EXPECT_EQ(loadString(self(), 18), "Zweite Zeile: \"\xE4\"\n");  // UTF-8 source, ANSI answer
  EXPECT_EQ(loadString(self(), IDS_LAST), "last");
  EXPECT_EQ(loadString(self(), 0), "zero");
  // A size of 6 leaves 5 characters and the terminator, so "Hello, world" is cut after "Hello".
  EXPECT_EQ(loadString(self(), IDS_HELLO, 6), "Hello");
  // A buffer of one has room for the terminator alone: the answer is 0 although the string exists,
  // and the 'x' must be overwritten.
  char one[1] = {'x'};
  EXPECT_EQ(LoadStringA(self(), IDS_HELLO, one, 1), 0);
  EXPECT_EQ(one[0], '\0');
  // A missing string of an existing block, of a missing block.
  SetLastError(0);
  // Id 19 shares block 2 with id 18, so the block is found and only its slot 3 is empty. Id 999
  // would be in block 999 / 16 + 1 = 63, which does not exist. Both must give the same error.
  EXPECT_EQ(loadString(self(), 19), "");
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(loadString(self(), 999), "");
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(LoadStringA(self(), IDS_HELLO, nullptr, 10), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// Strings come in the ANSI code page of the root: a double-byte page's
// characters whole, and cut before a character, never inside one.
TEST(ResourcesTest, StringsAreConvertedToTheRootsCodePage) {
  // Code page 1252 lacks the first two characters, so each becomes one '?'. In 936 each of them
  // takes two bytes.
  EXPECT_EQ(loadString(self(), 20), "?? K470");
  platform::setRootSetting("codepage", "936");
  EXPECT_EQ(loadString(self(), 20), "\xD6\xD0\xD0\xC4 K470");
  // A size of 4 leaves 3 bytes for text: the first character takes 2, and the second does not fit
  // in the 1 left, so it is dropped whole. A size of 2 leaves 1 byte, too little even for the
  // first.
  EXPECT_EQ(loadString(self(), 20, 4), "\xD6\xD0");
  EXPECT_EQ(loadString(self(), 20, 2), "");
  EXPECT_EQ(loadString(self(), IDS_HELLO), "Hello, world");
  // The setting outlasts this test unless it is put back, and other tests here expect 1252 bytes.
  // The checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
  platform::setRootSetting("codepage", "1252");
  EXPECT_EQ(loadString(self(), 18), "Zweite Zeile: \"\xE4\"\n");
}

TEST(ResourcesTest, FindResourceTellsMissingTypesNamesAndModulesApart) {
  // The error column also says whether a handle must come back: ERROR_SUCCESS means found. Dialog
  // 101 fails on its name because the module has other dialogs, while "HTML" fails on its type
  // because nothing of that type exists.
  struct Case {
    HMODULE module;
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  } cases[] = {
      {self(), MAKEINTRESOURCEA(IDD_SETTINGS), RT_DIALOG, ERROR_SUCCESS},
      {self(), "#100", RT_DIALOG, ERROR_SUCCESS},
      {self(), "named", RT_DIALOG, ERROR_SUCCESS},
      {self(), "layout", "xml", ERROR_SUCCESS},
      {self(), MAKEINTRESOURCEA(7), RT_RCDATA, ERROR_SUCCESS},
      {self(), MAKEINTRESOURCEA(101), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {self(), "LAYOUT", "HTML", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {self(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(23), ERROR_RESOURCE_TYPE_NOT_FOUND},  // no HTML here
      {reinterpret_cast<HMODULE>(0x1000), MAKEINTRESOURCEA(1), RT_DIALOG, ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const Case& each : cases) {
    // Cleared for each case, so that an error left by the case before cannot satisfy the check.
    SetLastError(0);
    HRSRC found = FindResourceA(each.module, each.name, each.type);
    EXPECT_EQ(found != nullptr, each.error == ERROR_SUCCESS);
    if (!found) {
      EXPECT_EQ(GetLastError(), each.error);
    }
  }
  // Two missing resources would also compare equal, as two empty vectors; the check of the text
  // below rules that out.
  EXPECT_EQ(resourceBytes(self(), "LAYOUT", "XML"), resourceBytes(self(), MAKEINTRESOURCEA(7), RT_RCDATA));
  const std::vector<BYTE> xml = resourceBytes(self(), "LAYOUT", "XML");
  EXPECT_EQ(std::string(xml.begin(), xml.end()), "<layout><panel id=\"1\"/></layout>\n");
}

TEST(ResourcesTest, ResourceHandlesOfAnotherModuleAreRefused) {
  HRSRC found = FindResourceA(self(), MAKEINTRESOURCEA(IDD_SETTINGS), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  // An address on the stack, which lies in no module's block. LoadResource must refuse it by where
  // it points, without relying on what is stored there.
  BYTE outside[32] = {};
  EXPECT_EQ(LoadResource(self(), reinterpret_cast<HRSRC>(outside)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The reverse case: a genuine resource handle with a module handle that names no module.
  EXPECT_EQ(SizeofResource(reinterpret_cast<HMODULE>(0x1000), found), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ResourcesTest, ADialogTemplateByIdBuildsItsControlsAndIsDriven) {
  // DialogBoxParamA holds this thread until the dialog ends, so the input has to come from a
  // second one. It starts first and waits for the window to appear.
  std::thread driver([] {
    UiDriver ui;
    HWND dialog = ui.waitFor(Query::ofText("Settings"));
    ASSERT_NE(dialog, nullptr);
    HWND edit = ui.child(dialog, IDC_NAME);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ui.className(edit), "Edit");
    EXPECT_EQ(ui.className(ui.child(dialog, IDC_LEVEL)), "msctls_trackbar32");
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_LOUD)), "&Loud");
    ui.type(edit, "Anna");
    ui.click(ui.child(dialog, IDC_LOUD));
    // OK must come last: it makes the dialog procedure read the controls and end the dialog.
    ui.click(ui.child(dialog, IDOK));
  });
  struct Seen {
    std::string name;
    UINT loud = 0;
  } seen;
  // The lambda captures nothing, because only then does it convert to a plain dialog procedure
  // pointer. It reaches `seen` through the last argument of DialogBoxParamA, which arrives as
  // lParam of WM_INITDIALOG and is kept in DWLP_USER for the later WM_COMMAND.
  auto procedure = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      auto* into = reinterpret_cast<Seen*>(GetWindowLongPtrA(dialog, DWLP_USER));
      char text[64] = {};
      GetDlgItemTextA(dialog, IDC_NAME, text, sizeof text);
      into->name = text;
      into->loud = IsDlgButtonChecked(dialog, IDC_LOUD);
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    return FALSE;
  };
  EXPECT_EQ(DialogBoxParamA(self(), MAKEINTRESOURCEA(IDD_SETTINGS), nullptr, procedure,
                            reinterpret_cast<LPARAM>(&seen)),
            IDOK);
  // A std::thread destroyed while still joinable ends the program. Joining also lets the driver
  // finish its own checks before the test goes on.
  driver.join();
  EXPECT_EQ(seen.name, "Anna");
  EXPECT_EQ(seen.loud, static_cast<UINT>(BST_CHECKED));
  // A named template, created modeless.
  HWND named = CreateDialogParamA(self(), "Named", nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_NE(named, nullptr);
  EXPECT_FALSE(GetWindowLongA(GetDlgItem(named, IDOK), GWL_STYLE) & WS_TABSTOP);
  // A modeless dialog has no modal loop that removes it, so the test destroys it itself.
  DestroyWindow(named);
}

TEST(ResourcesTest, MenusAndAcceleratorsLoadWithTheirItemsAndFlags) {
  HMENU menu = LoadMenuA(self(), MAKEINTRESOURCEA(IDR_MAIN));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  char text[64];
  GetMenuStringA(file, ID_FILE_OPEN, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Open...");
  // The separator is asked for by position, as the second entry of the popup; the other items are
  // found by command id.
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(file, ID_FILE_EXIT, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(GetSubMenu(menu, 1), ID_HELP_ABOUT, MF_BYCOMMAND) & MF_CHECKED);
  // This destroys the popups too, so `file` must not be used after it.
  DestroyMenu(menu);

  // The menu and the accelerator table share the id IDR_MAIN; the resource type keeps them apart.
  HACCEL table = LoadAcceleratorsA(self(), MAKEINTRESOURCEA(IDR_MAIN));
  ASSERT_NE(table, nullptr);
  ACCEL entries[3];
  ASSERT_EQ(CopyAcceleratorTableA(table, entries, 3), 3);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(entries[0].key, 'O');
  EXPECT_EQ(entries[0].cmd, ID_FILE_OPEN);
  EXPECT_EQ(entries[1].key, VK_F1);
  // The resource marks its last entry with 0x80; that mark must not show up in the loaded table's
  // flags.
  EXPECT_EQ(entries[2].fVirt, 0);
  // The control code is the letter's code less 64: 'Q' is 81, and 81 - 64 = 17.
  EXPECT_EQ(entries[2].key, 17);  // Ctrl+Q as a character
  DestroyAcceleratorTable(table);

  EXPECT_EQ(LoadMenuA(self(), MAKEINTRESOURCEA(999)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(ResourcesTest, VersionRecordsAnswerTheirStringsAndNumbers) {
  const std::vector<BYTE> record = resourceBytes(self(), MAKEINTRESOURCEA(1), RT_VERSION);
  ASSERT_FALSE(record.empty());
  std::string value;
  ASSERT_TRUE(platform::resources::versionValue(record.data(), record.size(), "CompanyName", value));
  EXPECT_EQ(value, "Test Maker");
  ASSERT_TRUE(platform::resources::versionValue(record.data(), record.size(), "\\", value));
  // The version is held as two DWORDs of two 16-bit parts each: 0x00030001 gives 3.1 and
  // 0x0004000F gives 4.15.
  EXPECT_EQ(value, "3.1.4.15");
  EXPECT_FALSE(platform::resources::versionValue(record.data(), record.size(), "ProductName", value));
}

// Reads one pixel through a memory DC. The old bitmap is selected back before the DC is deleted,
// so the caller's bitmap is free to be selected again or deleted. The caller keeps ownership.
COLORREF pixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return colour;
}

TEST(ResourcesTest, BitmapsAndIconsComeFromTheirFilesBmpOrPng) {
  HBITMAP logo = LoadBitmapA(self(), MAKEINTRESOURCEA(IDB_LOGO));
  ASSERT_NE(logo, nullptr);
  BITMAP size{};
  GetObjectA(logo, sizeof size, &size);
  EXPECT_EQ(size.bmWidth, 4);
  EXPECT_EQ(size.bmHeight, 3);
  // The two pixels are opposite corners of the 4 by 3 picture, (0, 0) and (3, 2), so both the
  // first and the last row are read.
  EXPECT_EQ(pixelOf(logo, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(pixelOf(logo, 3, 2), RGB(0, 0, 255));
  DeleteObject(logo);

  HANDLE yellow = LoadImageA(self(), "yellow", IMAGE_BITMAP, 8, 8, LR_CREATEDIBSECTION);
  ASSERT_NE(yellow, nullptr);
  GetObjectA(yellow, sizeof size, &size);
  EXPECT_EQ(size.bmWidth, 8);
  EXPECT_EQ(pixelOf(static_cast<HBITMAP>(yellow), 5, 5), RGB(255, 255, 0));
  DeleteObject(yellow);

  HICON icon = LoadIconA(self(), MAKEINTRESOURCEA(IDI_MAIN));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(pixelOf(info.hbmColor, 1, 1), RGB(255, 255, 0));
  // GetIconInfo hands out new bitmaps that belong to the caller; DestroyIcon does not free them.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);

  // The id exists as an icon but not as a bitmap. Since the module has other bitmaps, the error is
  // about the name, not the type.
  EXPECT_EQ(LoadBitmapA(self(), MAKEINTRESOURCEA(IDI_MAIN)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(ResourcesTest, AModulesCursorIsItsOwnPictureUntilDestroyedWhileASystemCursorStays) {
  HCURSOR cursor = LoadCursorA(self(), MAKEINTRESOURCEA(IDC_POINTER));
  ASSERT_NE(cursor, nullptr);
  HICON copy = CopyIcon(cursor);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_FALSE(DestroyIcon(cursor));  // gone already
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(copy, &info));  // the copy lives on
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_TRUE(DestroyIcon(copy));

  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // Destroying a shared system cursor reports success but leaves it in place, so loading it again
  // must give the same handle.
  EXPECT_TRUE(DestroyCursor(arrow));
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
}

TEST(ResourcesTest, AResourceOnlyLibraryByNameHasItsStringsInTwoLanguages) {
  HMODULE library = LoadLibraryA("PNQTlang.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(loadString(library, 1), "Print");  // US English before the others
  auto inLanguage = [library](UINT id, WORD language) {
    // FindResourceExA takes the type before the name, the other way round from FindResourceA. The
    // name is the block's number: ids 1 and 2 both give block 1, and id % 16 then picks the string
    // inside it.
    HRSRC block = FindResourceExA(library, RT_STRING, MAKEINTRESOURCEA(static_cast<WORD>(id / 16 + 1)), language);
    if (!block) return std::string("(none)");
    std::u16string text;
    platform::resources::stringOfBlock(LockResource(LoadResource(library, block)), SizeofResource(library, block),
                                       id % 16, text);
    return platform::resources::toAnsi(text);
  };
  EXPECT_EQ(inLanguage(2, 0x0409), "Scan");
  EXPECT_EQ(inLanguage(2, 0x0407), "Scannen");
  // Block 1 exists, only not in this language, so the error is about the language and not the
  // name.
  EXPECT_EQ(inLanguage(1, 0x040C), "(none)");
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_LANG_NOT_FOUND);
  // The program's strings are its own.
  EXPECT_EQ(loadString(library, IDS_HELLO), "");
  EXPECT_TRUE(FreeLibrary(library));
}

TEST(ResourcesTest, ALibraryWithADamagedBlockLoadsButEveryLookupFails) {
  HMODULE library = LoadLibraryA("PNQTbad.dll");
  // Loading succeeds because the block is checked at its first lookup. Its entry claims 64 bytes
  // from offset 32, which ends at 96 in a block of 40.
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(FindResourceA(library, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  EXPECT_EQ(loadString(library, 1), "");
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  // DialogBoxParamA reports failure to create the dialog as -1. The null procedure does not
  // matter, as no dialog is built.
  EXPECT_EQ(DialogBoxParamA(library, MAKEINTRESOURCEA(1), nullptr, nullptr, 0), -1);
  FreeLibrary(library);
}

// A good block, compiled here, for the damage below.
std::vector<BYTE> sampleBlock() {
  // Gives string block 1, dialog 5, menu 6 and accelerator table 7; the tests below look them up
  // by these numbers.
  return platform::resources::compileResourceText(
             "STRINGS\n 1 \"one\"\nEND\nDIALOG 5 0 0 50 50\n TITLE \"T\"\n PUSHBUTTON 1 \"OK\" 1 1 20 10\nEND\n"
             "MENU 6\n ITEM \"a\" 1\nEND\nACCELERATORS 7\n \"a\" 1\nEND\n",
             "/nonexistent/sample.rc")
      .block;
}

// Not a loaded module, just a value to attach blocks to. It differs from the 0x1000 used above,
// which must stay without resources.
const HMODULE kFake = reinterpret_cast<HMODULE>(0x2000);

TEST(ResourcesTest, DamagedBlocksAreRefusedWhole) {
  const std::vector<BYTE> good = sampleBlock();
  // Overwrites one field in a copy, so `good` stays whole for the last check. The entry count is
  // at byte 8 and the block size at 12; the first entry starts at 16 with its type, then name at
  // 20, language at 24, offset at 28 and size at 32.
  auto withDword = [&good](std::size_t at, DWORD value) {
    std::vector<BYTE> bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // Each value is meant to break one rule. 0x10000 is the first number too large for a name, and
  // 0x7FFFFFF8 is a multiple of 8, so it fails on range and not on alignment. The size 0xFFFFFFF0
  // would wrap a 32-bit sum: offset + size comes out as offset - 16, which looks as if it were
  // inside the block.
  const struct {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut short", std::vector<BYTE>(good.begin(), good.begin() + good.size() / 2)},
      {"bad magic", withDword(0, 0x12345678)},
      {"size disagrees", withDword(12, static_cast<DWORD>(good.size() + 8))},
      {"count past the end", withDword(8, 0x10000000)},
      {"type zero", withDword(16, 0)},
      {"name out of range", withDword(20, 0x10000)},
      {"string name outside", withDword(20, 0x80000000u | 0x7FFFFFF0u)},
      {"offset outside", withDword(28, 0x7FFFFFF8u)},
      {"size outside", withDword(32, 0xFFFFFFF0u)},
      {"offset unaligned", withDword(28, 17)},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    // Lives for one round, so the next case attaches to a free handle. Even the empty block counts
    // as damaged, not as a module without resources.
    Attachment attached(kFake, each.bytes.data(), each.bytes.size());
    // The lookup asks for string block 1 whichever entry was damaged, since one bad field must
    // spoil the whole block.
    EXPECT_EQ(FindResourceA(kFake, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(loadString(kFake, 1), "");
  }
  // The same handle with the undamaged block works, so the failures above came from the damage and
  // an earlier refusal is not remembered.
  Attachment attached(kFake, good.data(), good.size());
  EXPECT_EQ(loadString(kFake, 1), "one");
}

TEST(ResourcesTest, DamagedDataOfEachKindFailsItsCall) {
  std::vector<BYTE> bytes = sampleBlock();
  std::vector<platform::resources::Entry> entries;
  // The directory is read before the damage to learn where each entry's data lies. It is left
  // intact, so the block still passes its check and the failures below come from the readers of
  // each kind.
  ASSERT_EQ(platform::resources::readBlock(bytes.data(), bytes.size(), entries), ERROR_SUCCESS);
  // Every entry's data overwritten with 0xFF: lengths and flags that run
  // past the end; the accelerators lose the flag of their last entry.
  for (const auto& entry : entries)
    std::memset(bytes.data() + entry.offset, entry.type.number == 9 ? 0 : 0xFF, entry.size);
  Attachment attached(kFake, bytes.data(), bytes.size());
  // String 1 is reached by stepping over string 0, whose length now reads 0xFFFF, far more than
  // the block holds.
  EXPECT_EQ(loadString(kFake, 1), "");
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  EXPECT_EQ(LoadMenuA(kFake, MAKEINTRESOURCEA(6)), nullptr);
  EXPECT_EQ(LoadAcceleratorsA(kFake, MAKEINTRESOURCEA(7)), nullptr);
  EXPECT_EQ(DialogBoxParamA(kFake, MAKEINTRESOURCEA(5), nullptr, nullptr, 0), -1);
  // A damaged dialog template is reported as a name that was not found, unlike the damaged string
  // block above, which gives ERROR_INVALID_DATA.
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace
