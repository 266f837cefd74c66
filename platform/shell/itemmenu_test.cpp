/*
 * Drives the context menus and icon objects that the desktop folder hands out for items, against
 * real files and folders made for the tests. A path becomes an item list, the desktop's
 * GetUIObjectOf turns that list into a menu or icon object, and the tests compare what the object
 * answers with tables of expected values. The recorded requests and the copied files are shared by
 * the whole process, so the setup clears both before a test body runs. Item lists are freed at
 * teardown, while menus, icon objects, popups and icons are released by the test that obtained
 * them.
 */
#include "platform/files/files.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/IconSize.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::shell::ShellRequest;

namespace {

using platform::user::testing::iconWidth;

// A folder's items as the user's objects of the desktop give them.
class ItemObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creation fails for a folder that already exists, so a test has to start from a file system
    // without these two.
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Inbox", nullptr));
    writeText("C:\\Inbox\\beach.jpg", "beach");
    writeText("C:\\Inbox\\taken.jpg", "new");
    // The same name as the file in Inbox but with other content, so that a paste that replaced it
    // would show.
    writeText("C:\\Photos\\taken.jpg", "kept");
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    platform::shell::clearRequests();
    // Copied files outlive the menu that copied them; left over from an earlier test, they would
    // enable Paste where it is expected grey.
    platform::shell::setCopiedFiles({});
  }
  void TearDown() override {
    for (LPITEMIDLIST list : lists) ILFree(list);
    desktop->Release();
  }
  static void writeText(const char* path, const std::string& text) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
  }
  // Gives at most 63 bytes of the file. A missing file gives a marker instead of an empty string,
  // so it cannot be mistaken for an empty file.
  static std::string contentOf(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(missing)";
    char text[64] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    return std::string(text, read);
  }
  // The fixture keeps the list and frees it at teardown, so callers must not free it.
  LPITEMIDLIST listOf(const char* path) {
    LPITEMIDLIST list = ILCreateFromPathA(path);
    lists.push_back(list);
    return list;
  }
  template <typename Interface>
  HRESULT objectOf(LPCITEMIDLIST list, REFIID riid, Interface** object) {
    return desktop->GetUIObjectOf(nullptr, 1, &list, riid, nullptr, reinterpret_cast<void**>(object));
  }
  // The caller owns the returned reference and must release it. On failure the result is null and
  // the test goes on, so callers check it before use.
  IContextMenu* menuOf(const char* path) {
    IContextMenu* menu = nullptr;
    EXPECT_EQ(objectOf(listOf(path), IID_IContextMenu, &menu), S_OK) << path;
    return menu;
  }
  // Each command as "id text", a separator as "-", the default marked "*".
  static std::vector<std::string> entries(HMENU menu) {
    std::vector<std::string> texts;
    const UINT defaultId = GetMenuDefaultItem(menu, FALSE, 0);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      // Separators are inserted with id 0. The tests therefore query with a first id above 0,
      // otherwise Open, at offset 0, would be listed as a separator.
      const UINT id = GetMenuItemID(menu, i);
      if (id == 0) {
        texts.push_back("-");
        continue;
      }
      char text[64] = {};
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      const bool grey = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED;
      texts.push_back(std::to_string(id) + " " + text + (id == defaultId ? "*" : "") + (grey ? " (grey)" : ""));
    }
    return texts;
  }
  static HRESULT invoke(IContextMenu* menu, LPCSTR verb) {
    // Zeroed, so window, parameters and directory are null; the show value set below is the one
    // expected back in the recorded requests.
    CMINVOKECOMMANDINFO command{};
    command.cbSize = sizeof command;
    command.lpVerb = verb;
    command.nShow = SW_SHOWNORMAL;
    return menu->InvokeCommand(&command);
  }

  IShellFolder* desktop = nullptr;
  std::vector<LPITEMIDLIST> lists;
};

TEST_F(ItemObjectsTest, AFolderOffersItsCommandsAtTheSystemsOffsetsAndAFileOnlyThoseOfAFile) {
  // With a first id of 1, an entry's id is its offset plus 1: Paste, at offset 26, gets 27. The
  // answer is the largest offset used plus 1, whatever the order in the menu. For a file that is
  // Copy, 25 + 1 = 26, although Properties comes last with offset 19.
  const struct {
    const char* path;
    UINT flags;
    std::vector<std::string> entries;
    HRESULT answer;
  } cases[] = {
      {"C:\\Photos",
       CMF_NORMAL,
       {"1 &Open*", "2 E&xplore", "-", "26 &Copy", "27 &Paste (grey)", "-", "20 P&roperties"},
       27},
      {"C:\\Photos",
       CMF_EXPLORE,
       {"1 &Open", "2 E&xplore*", "-", "26 &Copy", "27 &Paste (grey)", "-", "20 P&roperties"},
       27},
      {"C:\\Photos", CMF_DEFAULTONLY, {"1 &Open*"}, 1},
      {"C:\\", CMF_EXPLORE | CMF_DEFAULTONLY, {"2 E&xplore*"}, 2},
      {"C:\\Inbox\\beach.jpg", CMF_EXPLORE, {"1 &Open*", "-", "26 &Copy", "-", "20 P&roperties"}, 26},
  };
  for (const auto& each : cases) {
    IContextMenu* menu = menuOf(each.path);
    ASSERT_NE(menu, nullptr);
    HMENU popup = CreatePopupMenu();
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, each.flags), each.answer) << each.path;
    EXPECT_EQ(entries(popup), each.entries) << each.path << " flags " << each.flags;
    DestroyMenu(popup);
    menu->Release();
  }
  // Commands past the last id are left out.
  IContextMenu* menu = menuOf("C:\\Photos");
  HMENU popup = CreatePopupMenu();
  // The range 100 to 101 leaves room for offsets 0 and 1 only. Copy at 25 is skipped before its
  // separator would be inserted, so no stray separator ends the menu, and the answer is 1 + 1 = 2.
  EXPECT_EQ(menu->QueryContextMenu(popup, 0, 100, 101, CMF_NORMAL), 2);
  EXPECT_EQ(entries(popup), (std::vector<std::string>{"100 &Open*", "101 E&xplore"}));
  DestroyMenu(popup);
  char verb[16] = {};
  // Takes the offset, not the menu id: 26 is Paste here, whatever first id the menu was filled
  // with.
  EXPECT_EQ(menu->GetCommandString(26, GCS_VERBA, nullptr, verb, sizeof verb), S_OK);
  EXPECT_STREQ(verb, "paste");
  EXPECT_EQ(menu->GetCommandString(5, GCS_VERBA, nullptr, verb, sizeof verb), E_INVALIDARG);
  menu->Release();
}

TEST_F(ItemObjectsTest, OpenExploreAndPropertiesReachTheOpenerAndCopyThenPasteCopiesTheFiles) {
  IContextMenu* photos = menuOf("C:\\Photos");
  IContextMenu* beach = menuOf("C:\\Inbox\\beach.jpg");
  IContextMenu* taken = menuOf("C:\\Inbox\\taken.jpg");
  ASSERT_TRUE(photos && beach && taken);

  EXPECT_EQ(invoke(photos, MAKEINTRESOURCEA(0)), S_OK);
  // Verb names match without regard to case, and the request records the command's own lowercase
  // verb.
  EXPECT_EQ(invoke(photos, "Explore"), S_OK);
  EXPECT_EQ(invoke(beach, MAKEINTRESOURCEA(19)), S_OK);
  EXPECT_EQ(platform::shell::requests(),
            (std::vector<ShellRequest>{{"open", "C:\\Photos", "", "", SW_SHOWNORMAL},
                                       {"explore", "C:\\Photos", "", "", SW_SHOWNORMAL},
                                       {"properties", "C:\\Inbox\\beach.jpg", "", "", SW_SHOWNORMAL}}));

  // Nothing copied: Paste does nothing. A file has no Explore nor Paste.
  EXPECT_EQ(invoke(photos, MAKEINTRESOURCEA(26)), E_FAIL);
  // The lookup skips folder commands for a file, so Paste is an unknown verb here and gives
  // E_INVALIDARG, unlike the E_FAIL of a folder with nothing to paste.
  EXPECT_EQ(invoke(beach, "paste"), E_INVALIDARG);
  EXPECT_EQ(invoke(beach, MAKEINTRESOURCEA(1)), E_INVALIDARG);
  EXPECT_EQ(invoke(beach, "print"), E_INVALIDARG);

  EXPECT_EQ(invoke(beach, "copy"), S_OK);
  EXPECT_EQ(platform::shell::copiedFiles(), std::vector<std::string>{"C:\\Inbox\\beach.jpg"});
  EXPECT_EQ(invoke(photos, "paste"), S_OK);
  EXPECT_EQ(contentOf("C:\\Photos\\beach.jpg"), "beach");
  // A name already there is kept.
  EXPECT_EQ(invoke(taken, MAKEINTRESOURCEA(25)), S_OK);
  // Copying taken.jpg replaced beach.jpg as the copied file. The paste meets the existing name,
  // and that one error is not counted as a failure, hence S_OK with the old content kept.
  EXPECT_EQ(invoke(photos, MAKEINTRESOURCEA(26)), S_OK);
  EXPECT_EQ(contentOf("C:\\Photos\\taken.jpg"), "kept");
  EXPECT_EQ(contentOf("C:\\Inbox\\beach.jpg"), "beach");

  CMINVOKECOMMANDINFO tooShort{};
  // One byte short of the structure is refused before the verb is looked at, so even a valid verb
  // does not run.
  tooShort.cbSize = sizeof tooShort - 1;
  tooShort.lpVerb = "open";
  EXPECT_EQ(photos->InvokeCommand(&tooShort), E_INVALIDARG);
  for (IContextMenu* menu : {photos, beach, taken}) menu->Release();
}

TEST_F(ItemObjectsTest, OnlyItemsOfTheFileSystemThatExistHaveAMenu) {
  LPITEMIDLIST printers = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &printers), S_OK);
  lists.push_back(printers);
  IContextMenu* menu = nullptr;
  EXPECT_EQ(objectOf(printers, IID_IContextMenu, &menu), E_NOINTERFACE);
  EXPECT_EQ(menu, nullptr);
  // The list is made while the file still exists. The menu reads the file's attributes when it is
  // asked for, so the deletion in between is what makes the request fail.
  LPITEMIDLIST gone = listOf("C:\\Inbox\\taken.jpg");
  ASSERT_TRUE(DeleteFileA("C:\\Inbox\\taken.jpg"));
  EXPECT_EQ(objectOf(gone, IID_IContextMenu, &menu), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // Both folders would have a menu on their own; it is asking for two items at once that is
  // refused.
  LPCITEMIDLIST two[] = {listOf("C:\\Photos"), listOf("C:\\Inbox")};
  EXPECT_EQ(desktop->GetUIObjectOf(nullptr, 2, two, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu)),
            E_INVALIDARG);
}

TEST_F(ItemObjectsTest, EachKindOfItemHasTheSystemsPictureClosedOrOpenAtBothSizes) {
  // The drives' folders are made and their types set before the table below builds item lists from
  // D:, E: and F:.
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_d").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_e").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_f").c_str(), 0700), 0);
  platform::setRootSetting("drivetypes", "d=cdrom,e=removable,f=remote");
  LPITEMIDLIST bin = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin), S_OK);
  lists.push_back(bin);
  // The open flag changes the picture of a folder but not that of a file, which is why beach.jpg
  // is asked for with it.
  const struct {
    LPCITEMIDLIST list;
    const char* path;  // null: no path
    UINT flags;
    int picture;
  } cases[] = {
      {listOf("C:\\Photos"), "C:\\Photos", 0, SIID_FOLDER},
      {listOf("C:\\Photos"), "C:\\Photos", GIL_OPENICON, SIID_FOLDEROPEN},
      {listOf("C:\\Inbox\\beach.jpg"), "C:\\Inbox\\beach.jpg", GIL_OPENICON, SIID_DOCNOASSOC},
      {listOf("C:\\"), "C:\\", 0, SIID_DRIVEFIXED},
      {listOf("D:\\"), "D:\\", 0, SIID_DRIVECD},
      {listOf("E:\\"), "E:\\", 0, SIID_DRIVEREMOVE},
      {listOf("F:\\"), "F:\\", 0, SIID_DRIVENET},
      {bin, nullptr, 0, SIID_RECYCLER},
  };
  for (const auto& each : cases) {
    IExtractIconA* icons = nullptr;
    ASSERT_EQ(objectOf(each.list, IID_IExtractIconA, &icons), S_OK) << each.picture;
    char file[MAX_PATH] = {};
    // Starts at a value that no expected picture has, since SIID_DOCNOASSOC is 0 and an index left
    // unset would otherwise pass for it.
    int index = -1;
    UINT flags = 0;
    ASSERT_EQ(icons->GetIconLocation(each.flags, file, sizeof file, &index, &flags), S_OK);
    EXPECT_EQ(index, each.picture) << (each.path ? each.path : "bin");
    if (each.path) {
      // The file information names the same picture.
      SHFILEINFOA info{};
      const UINT open = (each.flags & GIL_OPENICON) ? SHGFI_OPENICON : 0;
      SHGetFileInfoA(each.path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | open);
      EXPECT_EQ(info.iIcon, each.picture) << each.path;
    }
    HICON large = nullptr, small = nullptr;
    // The low word is the size of the large icon and the high word that of the small one. Both
    // handles belong to the caller, who destroys them.
    ASSERT_EQ(icons->Extract(file, static_cast<UINT>(index), &large, &small, MAKELONG(32, 16)), S_OK);
    EXPECT_EQ(iconWidth(large), 32);
    EXPECT_EQ(iconWidth(small), 16);
    DestroyIcon(large);
    DestroyIcon(small);
    // Another file is the caller's to read; an index past the pictures none.
    EXPECT_EQ(icons->Extract("C:\\Program Files\\Other\\other.exe", 0, &large, &small, MAKELONG(32, 16)), S_FALSE);
    EXPECT_EQ(icons->Extract(file, 4000, &large, &small, MAKELONG(32, 16)), E_INVALIDARG);
    icons->Release();
  }
}

}  // namespace
