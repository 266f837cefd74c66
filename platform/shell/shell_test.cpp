#include "platform/shell/shell.h"

#include "platform/files/files.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using platform::shell::ShellRequest;

namespace {

TEST(ShellTest, AnOpenRequestIsRecordedAsGiven) {
  platform::shell::clearRequests();
  const HINSTANCE result = ShellExecuteA(nullptr, "open", "iexplore.exe", "http://10.0.0.5", nullptr, 1);
  EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
  ASSERT_EQ(platform::shell::requests().size(), 1u);
  EXPECT_EQ(platform::shell::requests()[0], (ShellRequest{"open", "iexplore.exe", "http://10.0.0.5", "", 1}));
}

TEST(ShellTest, RefusalsRecordNothing) {
  platform::shell::clearRequests();
  const struct {
    LPCSTR verb;
    LPCSTR file;
    INT_PTR answer;
    DWORD error;
  } cases[] = {
      {"open", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"open", "", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"print", "page.htm", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
  };
  for (const auto& each : cases) {
    SetLastError(0);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, each.verb, each.file, nullptr, nullptr, 1)),
              each.answer);
    EXPECT_EQ(GetLastError(), each.error);
  }
  EXPECT_TRUE(platform::shell::requests().empty());
  // No verb means open; the verb compares without case.
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, "a.htm", nullptr, nullptr, 1)), 32);
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "OPEN", "b.htm", nullptr, "C:\\", 1)), 32);
  ASSERT_EQ(platform::shell::requests().size(), 2u);
  EXPECT_EQ(platform::shell::requests()[1].directory, "C:\\");
}

TEST(ShellTest, OnlyTheLatestRequestsAreKept) {
  platform::shell::clearRequests();
  for (int i = 0; i < 300; ++i) ShellExecuteA(nullptr, "open", std::to_string(i).c_str(), nullptr, nullptr, 1);
  const auto list = platform::shell::requests();
  ASSERT_EQ(list.size(), 256u);
  EXPECT_EQ(list.front().file, "44");
  EXPECT_EQ(list.back().file, "299");
}

TEST(ShellTest, ARecordedOpenRequestIsAlsoInTheRootsLog) {
  platform::shell::clearRequests();
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "open";
  info.lpFile = "C:\\Program Files\\PNQT\\nuvelpe.exe";
  info.lpParameters = "\"C:\\Scans\\a\tb.jpg\"";
  info.nShow = 5;
  info.hProcess = reinterpret_cast<HANDLE>(1);
  ASSERT_TRUE(ShellExecuteExA(&info));
  EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  EXPECT_EQ(info.hProcess, nullptr);
  ASSERT_EQ(platform::shell::requests().size(), 1u);
  EXPECT_EQ(platform::shell::requests()[0],
            (ShellRequest{"open", "C:\\Program Files\\PNQT\\nuvelpe.exe", "\"C:\\Scans\\a\tb.jpg\"", "", 5}));
  // A file given as an item list.
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  SHELLEXECUTEINFOA byList{};
  byList.cbSize = sizeof byList;
  byList.fMask = SEE_MASK_IDLIST;
  byList.lpIDList = ILCreateFromPathA("C:\\Scans");
  byList.nShow = 1;
  ASSERT_TRUE(ShellExecuteExA(&byList));
  ILFree(static_cast<LPITEMIDLIST>(byList.lpIDList));
  // Refusals: the shell's number in hInstApp, the error as last error.
  SHELLEXECUTEINFOA refused{};
  refused.cbSize = sizeof refused;
  refused.lpVerb = "print";
  refused.lpFile = "a.htm";
  EXPECT_FALSE(ShellExecuteExA(&refused));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(refused.hInstApp), SE_ERR_NOASSOC);
  EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
  refused.cbSize = 12;
  EXPECT_FALSE(ShellExecuteExA(&refused));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The log of the root: one line a request, its texts kept on it.
  std::ifstream log(platform::rootPath() + "/shell/opened.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "open\tC:\\Program Files\\PNQT\\nuvelpe.exe\t\"C:\\Scans\\a b.jpg\"\t\t5",
                       "open\tC:\\Scans\t\t\t1"}));
}

// ------------------------------------------------------------- taskbar

TEST(TaskbarTest, ThePlaceAndStateComeFromTheSettingsAndTheWorkAreaLeavesItsRoom) {
  const struct {
    const char* setting;
    UINT edge;
    RECT taskbar;
    UINT_PTR state;
    RECT workArea;
  } cases[] = {
      {nullptr, ABE_BOTTOM, {0, 738, 1024, 768}, ABS_ALWAYSONTOP, {0, 0, 1024, 738}},
      {"top,40", ABE_TOP, {0, 0, 1024, 40}, 0, {0, 40, 1024, 768}},
      {"left,60,ontop", ABE_LEFT, {0, 0, 60, 768}, ABS_ALWAYSONTOP, {60, 0, 1024, 768}},
      {"right, 50", ABE_RIGHT, {974, 0, 1024, 768}, 0, {0, 0, 974, 768}},
      // A taskbar that hides itself leaves the whole screen to windows.
      {"bottom,30,autohide,ontop", ABE_BOTTOM, {0, 738, 1024, 768}, ABS_AUTOHIDE | ABS_ALWAYSONTOP, {0, 0, 1024, 768}},
  };
  for (const auto& each : cases) {
    if (each.setting) platform::setRootSetting("taskbar", each.setting);
    APPBARDATA bar{};
    bar.cbSize = sizeof bar;
    EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, &bar), static_cast<UINT_PTR>(TRUE));
    EXPECT_EQ(bar.uEdge, each.edge) << (each.setting ? each.setting : "default");
    EXPECT_EQ(bar.rc.left, each.taskbar.left);
    EXPECT_EQ(bar.rc.top, each.taskbar.top);
    EXPECT_EQ(bar.rc.right, each.taskbar.right);
    EXPECT_EQ(bar.rc.bottom, each.taskbar.bottom);
    EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &bar), each.state);
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.left, each.workArea.left);
    EXPECT_EQ(area.top, each.workArea.top);
    EXPECT_EQ(area.right, each.workArea.right);
    EXPECT_EQ(area.bottom, each.workArea.bottom);
  }
  EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, nullptr), 0u);
  APPBARDATA bar{};
  EXPECT_EQ(SHAppBarMessage(ABM_NEW, &bar), 0u);
}

// ----------------------------------------------------- notification area

std::vector<std::string> trayLog() {
  std::ifstream log(platform::rootPath() + "/shell/tray.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);)
    lines.push_back(line.substr(0, line.find('\t')) + line.substr(line.rfind('\t')));
  return lines;
}

TEST(NotifyIconTest, IconsAreAddedChangedAndDeletedOncePerWindowAndIdAndRecorded) {
  HWND owner = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x1234));
  NOTIFYICONDATAA icon{};
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = owner;
  icon.uID = 107;
  icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  icon.uCallbackMessage = 1025;
  icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  std::strcpy(icon.szTip, "Device monitor");
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &icon));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &icon));
  icon.uFlags = NIF_TIP;
  std::strcpy(icon.szTip, "No device");
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &icon));
  const auto icons = platform::shell::trayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].callbackMessage, 1025u);
  EXPECT_EQ(icons[0].tip, "No device");
  EXPECT_NE(icons[0].icon, nullptr);
  // The whole record is accepted too; a size of neither form is not.
  icon.cbSize = sizeof icon;
  EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &icon));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &icon));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &icon));
  icon.cbSize = 12;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &icon));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(platform::shell::trayIcons().empty());
  EXPECT_EQ(trayLog(), (std::vector<std::string>{"ADD\tDevice monitor", "MODIFY\tNo device", "DELETE\tNo device"}));
}

// ------------------------------------------------------- special folders

TEST(SpecialFolderTest, FoldersLieInTheClassicProfileAndAreWrittenToTheShellFoldersKey) {
  platform::setRootSetting("username", "Ann");
  const struct {
    int folder;
    const char* path;
  } cases[] = {
      {CSIDL_DESKTOPDIRECTORY, "C:\\Documents and Settings\\Ann\\Desktop"},
      {CSIDL_COMMON_DESKTOPDIRECTORY, "C:\\Documents and Settings\\All Users\\Desktop"},
      {CSIDL_COMMON_PROGRAMS, "C:\\Documents and Settings\\All Users\\Start Menu\\Programs"},
      {CSIDL_PERSONAL, "C:\\Documents and Settings\\Ann\\My Documents"},
      {CSIDL_WINDOWS, "C:\\WINDOWS"},
      {CSIDL_SYSTEM, "C:\\WINDOWS\\system32"},
  };
  for (const auto& each : cases) {
    char path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, each.folder, TRUE)) << each.path;
    EXPECT_STREQ(path, each.path);
    const DWORD attributes = GetFileAttributesA(path);
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << path;
  }
  char path[MAX_PATH];
  // Without `create` a missing folder fails, with its path given.
  EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_FAVORITES, FALSE));
  EXPECT_STREQ(path, "C:\\Documents and Settings\\Ann\\Favorites");
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_FAVORITES, nullptr, 0, path), S_FALSE);
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_FAVORITES | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  // Folders without a path.
  EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PRINTERS, TRUE));
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_BITBUCKET, nullptr, 0, path), E_INVALIDARG);

  // What an installation reads back from the registry.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                          0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  char value[MAX_PATH] = {};
  DWORD size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "Common Desktop", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(value, "C:\\Documents and Settings\\All Users\\Desktop");
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                          KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "Personal", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
  EXPECT_STREQ(value, "C:\\Documents and Settings\\Ann\\My Documents");
  RegCloseKey(key);
}

// ------------------------------------------------------------ item lists

std::string nameOf(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags) {
  STRRET name{};
  if (FAILED(folder->GetDisplayNameOf(item, flags, &name))) return "(failed)";
  char text[MAX_PATH];
  StrRetToBufA(&name, item, text, sizeof text);
  return text;
}

std::vector<std::string> childNames(IShellFolder* folder, DWORD flags) {
  IEnumIDList* items = nullptr;
  std::vector<std::string> names;
  if (FAILED(folder->EnumObjects(nullptr, flags, &items))) return names;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    names.push_back(nameOf(folder, item, SHGDN_INFOLDER));
    ILFree(item);
  }
  items->Release();
  return names;
}

TEST(ItemListTest, ListsNameTheRootsDrivesFoldersAndFilesAndTheFoldersWithoutAPath) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\Photos\\2006", nullptr));
  HANDLE file = CreateFileA("C:\\Photos\\beach.jpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  LPITEMIDLIST photos = ILCreateFromPathA("c:\\photos");
  ASSERT_NE(photos, nullptr);
  char path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListA(photos, path));
  EXPECT_STREQ(path, "C:\\photos");
  EXPECT_EQ(ILCreateFromPathA("C:\\missing"), nullptr);

  IShellFolder* desktop = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  EXPECT_EQ(
      childNames(desktop, SHCONTF_FOLDERS),
      (std::vector<std::string>{"My Computer", "My Network Places", "Printers and Faxes", "Recycle Bin", "Internet"}));
  EXPECT_EQ(nameOf(desktop, photos, SHGDN_FORPARSING), "C:\\photos");

  // A folder bound from the desktop lists its own items.
  IShellFolder* folder = nullptr;
  ASSERT_EQ(desktop->BindToObject(photos, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)), S_OK);
  EXPECT_EQ(childNames(folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS), (std::vector<std::string>{"2006", "beach.jpg"}));
  EXPECT_EQ(childNames(folder, SHCONTF_NONFOLDERS), (std::vector<std::string>{"beach.jpg"}));
  ULONG eaten = 0;
  LPITEMIDLIST beach = nullptr;
  ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
  WCHAR name[] = u"beach.jpg";
  ASSERT_EQ(folder->ParseDisplayName(nullptr, nullptr, name, &eaten, &beach, &attributes), S_OK);
  EXPECT_EQ(eaten, 9u);
  EXPECT_EQ(attributes, SFGAO_FILESYSTEM);
  EXPECT_EQ(nameOf(folder, beach, SHGDN_FORPARSING), "C:\\photos\\beach.jpg");
  LPITEMIDLIST full = ILCombine(photos, beach);
  EXPECT_TRUE(SHGetPathFromIDListA(full, path));
  EXPECT_STREQ(path, "C:\\photos\\beach.jpg");
  // Binding to a file is refused.
  void* none = nullptr;
  EXPECT_EQ(folder->BindToObject(beach, nullptr, IID_IShellFolder, &none), E_INVALIDARG);
  folder->Release();

  // The printers have no path, and none is installed here.
  LPITEMIDLIST printers = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &printers), S_OK);
  EXPECT_FALSE(SHGetPathFromIDListA(printers, path));
  EXPECT_STREQ(path, "");
  ASSERT_EQ(desktop->BindToObject(printers, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)), S_OK);
  EXPECT_TRUE(childNames(folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS).empty());
  folder->Release();

  // The desktop's own list is the empty one, whose path is the desktop folder.
  LPITEMIDLIST top = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &top), S_OK);
  EXPECT_EQ(ILGetSize(top), 2u);
  EXPECT_TRUE(SHGetPathFromIDListA(top, path));
  EXPECT_STREQ(path, "C:\\Documents and Settings\\User\\Desktop");

  IMalloc* allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  for (LPITEMIDLIST each : {photos, beach, full, printers, top}) allocator->Free(each);
  desktop->Release();
}

// The desktop's item shown as `name` (its list, for the caller to free).
LPITEMIDLIST desktopChild(IShellFolder* desktop, const std::string& name) {
  IEnumIDList* items = nullptr;
  if (FAILED(desktop->EnumObjects(nullptr, SHCONTF_FOLDERS, &items))) return nullptr;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    if (nameOf(desktop, item, SHGDN_NORMAL) == name) break;
    ILFree(item);
    item = nullptr;
  }
  items->Release();
  return item;
}

TEST(ItemListTest, MyComputerHoldsTheDrivesAndTheDesktopItsFoldersOwnItems) {
  const std::string desktopFolder = "C:\\Documents and Settings\\User\\Desktop";
  char made[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, made, CSIDL_DESKTOPDIRECTORY, TRUE));
  ASSERT_TRUE(CreateDirectoryA((desktopFolder + "\\Holiday").c_str(), nullptr));
  HANDLE file =
      CreateFileA((desktopFolder + "\\note.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  IShellFolder* desktop = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  EXPECT_EQ(childNames(desktop, SHCONTF_NONFOLDERS), (std::vector<std::string>{"note.txt"}));
  LPITEMIDLIST holiday = desktopChild(desktop, "Holiday");
  ASSERT_NE(holiday, nullptr);
  char path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListA(holiday, path));
  EXPECT_EQ(std::string(path), desktopFolder + "\\Holiday");

  // My Computer: the drives, then the Control Panel; a drive's list reached
  // through it names the same place as the drive's own.
  LPITEMIDLIST computer = desktopChild(desktop, "My Computer");
  ASSERT_NE(computer, nullptr);
  LPITEMIDLIST drives = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
  ASSERT_EQ(ILGetSize(computer), ILGetSize(drives));
  EXPECT_EQ(std::memcmp(computer, drives, ILGetSize(drives)), 0);
  IShellFolder* folder = nullptr;
  ASSERT_EQ(desktop->BindToObject(computer, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)), S_OK);
  EXPECT_EQ(childNames(folder, SHCONTF_FOLDERS), (std::vector<std::string>{"Local Disk (C:)", "Control Panel"}));
  IEnumIDList* items = nullptr;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &items), S_OK);
  LPITEMIDLIST drive = nullptr;
  ASSERT_EQ(items->Next(1, &drive, nullptr), S_OK);
  items->Release();
  LPITEMIDLIST full = ILCombine(computer, drive);
  EXPECT_TRUE(SHGetPathFromIDListA(full, path));
  EXPECT_STREQ(path, "C:\\");
  ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET;
  LPCITEMIDLIST lists[] = {drive};
  ASSERT_EQ(folder->GetAttributesOf(1, lists, &attributes), S_OK);
  EXPECT_EQ(attributes, SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET);
  IShellFolder* root = nullptr;
  ASSERT_EQ(folder->BindToObject(drive, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&root)), S_OK);
  const auto onC = childNames(root, SHCONTF_FOLDERS);
  EXPECT_NE(std::find(onC.begin(), onC.end(), "Documents and Settings"), onC.end());
  root->Release();
  folder->Release();
  for (LPITEMIDLIST each : {holiday, computer, drives, drive, full}) ILFree(each);
  desktop->Release();
}

TEST(ItemListTest, ThePrintersFolderHoldsTheSpoolersPrintersWithoutPaths) {
  for (const char* name : {"Photo Printer", "Office Printer"}) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              (std::string("SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\") + name).c_str(), 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  IShellFolder* desktop = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  LPITEMIDLIST printers = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &printers), S_OK);
  IShellFolder* folder = nullptr;
  ASSERT_EQ(desktop->BindToObject(printers, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)), S_OK);
  EXPECT_EQ(childNames(folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
            (std::vector<std::string>{"Office Printer", "Photo Printer"}));
  EXPECT_TRUE(childNames(folder, SHCONTF_FOLDERS).empty());

  IEnumIDList* items = nullptr;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &items), S_OK);
  LPITEMIDLIST office = nullptr;
  ASSERT_EQ(items->Next(1, &office, nullptr), S_OK);
  items->Release();
  LPITEMIDLIST full = ILCombine(printers, office);
  char path[MAX_PATH];
  EXPECT_FALSE(SHGetPathFromIDListA(full, path));
  SHFILEINFOA info{};
  EXPECT_NE(SHGetFileInfoA(reinterpret_cast<LPCSTR>(full), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_TYPENAME),
            0u);
  EXPECT_EQ(info.iIcon, SIID_PRINTER);
  EXPECT_STREQ(info.szDisplayName, "Office Printer");
  EXPECT_STREQ(info.szTypeName, "Printer");
  ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
  LPCITEMIDLIST one[] = {office};
  ASSERT_EQ(folder->GetAttributesOf(1, one, &attributes), S_OK);
  EXPECT_EQ(attributes, 0u);
  void* none = nullptr;
  EXPECT_EQ(folder->BindToObject(office, nullptr, IID_IShellFolder, &none), E_INVALIDARG);
  for (LPITEMIDLIST each : {printers, office, full}) ILFree(each);
  folder->Release();
  desktop->Release();
}

TEST(ItemListTest, AListFromOutsideIsReadWithinItsCounts) {
  // An item whose count is shorter than a header ends the list: what is
  // left is the desktop.
  const BYTE broken[] = {2, 0, 'F', 'x', 0, 0};
  char path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(broken), path));
  EXPECT_STREQ(path, "C:\\Documents and Settings\\User\\Desktop");
  // A name that is not ended inside its item stops at the item's end.
  const BYTE unended[] = {7, 0, 'D', 'C', ':', '\\', 'Z', 0, 0};
  EXPECT_TRUE(SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(unended), path));
  EXPECT_STREQ(path, "C:\\Z");
}

// ------------------------------------------------------ file information

TEST(FileInfoTest, NamesTypesAndPicturesAreThoseTheShellShows) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  HANDLE file = CreateFileA("C:\\Scans\\page.tif", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".tif", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>("TIFImage.Document"), 18);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "TIFImage.Document", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>("TIF Image Document"), 19);
  RegCloseKey(key);

  const struct {
    const char* path;
    const char* display;
    const char* type;
  } cases[] = {
      {"C:\\Scans\\page.tif", "page.tif", "TIF Image Document"},
      {"C:\\Scans", "Scans", "File Folder"},
      {"C:\\", "Local Disk (C:)", "Local Disk"},
  };
  for (const auto& each : cases) {
    SHFILEINFOA info{};
    EXPECT_EQ(SHGetFileInfoA(each.path, 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_TYPENAME), 1u) << each.path;
    EXPECT_STREQ(info.szDisplayName, each.display);
    EXPECT_STREQ(info.szTypeName, each.type);
  }
  SHFILEINFOA info{};
  // A missing file is known only by the attributes given.
  EXPECT_EQ(SHGetFileInfoA("C:\\Scans\\report.xyz", 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
  EXPECT_EQ(SHGetFileInfoA("C:\\Scans\\report.xyz", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                           SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES),
            1u);
  EXPECT_STREQ(info.szTypeName, "XYZ File");

  // The system's image lists: one each, the same on every call.
  const DWORD_PTR small = SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  ASSERT_NE(small, 0u);
  EXPECT_EQ(SHGetFileInfoA("C:\\Scans", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON), small);
  const int folderPicture = info.iIcon;
  SHGetFileInfoA("C:\\Scans", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
  EXPECT_NE(info.iIcon, folderPicture);
  int width = 0, height = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(small), &width, &height);
  EXPECT_EQ(width, 16);
  const DWORD_PTR large = SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX);
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(large), &width, &height);
  EXPECT_EQ(width, 32);
  EXPECT_GT(info.iIcon, 0);
  EXPECT_LT(info.iIcon, ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(large)));

  // An icon for the caller, and the item list form.
  SHFILEINFOA withIcon{};
  LPITEMIDLIST scans = ILCreateFromPathA("C:\\Scans");
  ASSERT_EQ(SHGetFileInfoA(reinterpret_cast<LPCSTR>(scans), 0, &withIcon, sizeof withIcon,
                           SHGFI_PIDL | SHGFI_ICON | SHGFI_SMALLICON | SHGFI_ATTRIBUTES),
            1u);
  EXPECT_NE(withIcon.hIcon, nullptr);
  EXPECT_TRUE(DestroyIcon(withIcon.hIcon));
  EXPECT_EQ(withIcon.dwAttributes & (SFGAO_FOLDER | SFGAO_FILESYSTEM), SFGAO_FOLDER | SFGAO_FILESYSTEM);
  ILFree(scans);
}

TEST(ShellFileInfo, TypeNamesComeFromTheClassesOfTheExtension) {
  ASSERT_EQ(platform::setClassesText(".txt", nullptr, "txtfile"), ERROR_SUCCESS);
  ASSERT_EQ(platform::setClassesText("txtfile", nullptr, "Text Document"), ERROR_SUCCESS);
  ASSERT_TRUE(CreateDirectoryA("C:\\docs", nullptr));
  for (const char* name : {"C:\\docs\\a.txt", "C:\\docs\\b.Bmpx", "C:\\docs\\plain"}) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    CloseHandle(file);
  }
  struct {
    const char* path;
    const char* type;
  } const cases[] = {{"C:\\docs\\a.txt", "Text Document"},
                     {"C:\\docs\\b.Bmpx", "BMPX File"},
                     {"C:\\docs\\plain", "File"},
                     {"C:\\docs", "File Folder"}};
  for (const auto& c : cases) {
    SHFILEINFOA info{};
    EXPECT_NE(SHGetFileInfoA(c.path, 0, &info, sizeof info, SHGFI_TYPENAME), 0u) << c.path;
    EXPECT_STREQ(info.szTypeName, c.type) << c.path;
  }
  SHFILEINFOA info{};
  EXPECT_EQ(SHGetFileInfoA("C:\\docs\\missing.txt", 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
  EXPECT_NE(SHGetFileInfoA("C:\\docs\\missing.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                           SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES),
            0u);
  EXPECT_STREQ(info.szTypeName, "Text Document");
}

}  // namespace
