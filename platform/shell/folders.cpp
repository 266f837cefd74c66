// The special folders and the shell's namespace over the root: item lists,
// the shell allocator and the folders (IShellFolder) of the desktop, the
// drives and their folders, and the printers, network and recycle bin.
//
// An item is its byte count, a kind byte and a NUL-ended name (ShellItems.h
// names the kinds). Lists from outside are read within their counts: an
// item shorter than its header, or a list past 64 items, ends the list.
//
// The desktop holds My Computer (the drives and the Control Panel), My
// Network Places (the NetHood folder's places and the entire network:
// provider, domains, servers and their shares, from the root's setting
// "netshares"), the printers, the recycle bin, the Internet and the desktop
// folder's own items. A drive's items are the same whether reached through
// My Computer or from a path: the My Computer item before a drive is
// dropped when a list is read.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/ShellItems.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// QueryInterface matches interfaces by these values, so a changed byte would turn away programs
// that ask with the standard ids.
const IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellFolder = {0x000214E6, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumIDList = {0x000214F2, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace platform::shell {

namespace {

constexpr std::size_t kMostItems = 64;

// One row ties a folder number to its place. The base chooses what specialFolderPath puts in
// front, and also which registry hive remembers the path.
struct SpecialFolder {
  int csidl;
  enum Base { User, AllUsers, Absolute } base;
  // Appended to the owner's folder as it stands, so it begins with a backslash, or is empty for
  // the profile folder itself. With the base Absolute it is the whole path.
  const char* path;   // below the base
  const char* value;  // the "Shell Folders" value, or null
};
// Searched from the top by number, without flag bits. CSIDL_DESKTOP and CSIDL_DESKTOPDIRECTORY
// share a path here; as item lists they differ, the first being the empty list.
constexpr SpecialFolder kSpecialFolders[] = {
    {CSIDL_DESKTOP, SpecialFolder::User, "\\Desktop", "Desktop"},
    {CSIDL_DESKTOPDIRECTORY, SpecialFolder::User, "\\Desktop", "Desktop"},
    {CSIDL_PROGRAMS, SpecialFolder::User, "\\Start Menu\\Programs", "Programs"},
    {CSIDL_PERSONAL, SpecialFolder::User, "\\My Documents", "Personal"},
    {CSIDL_FAVORITES, SpecialFolder::User, "\\Favorites", "Favorites"},
    {CSIDL_STARTUP, SpecialFolder::User, "\\Start Menu\\Programs\\Startup", "Startup"},
    {CSIDL_RECENT, SpecialFolder::User, "\\Recent", "Recent"},
    {CSIDL_SENDTO, SpecialFolder::User, "\\SendTo", "SendTo"},
    {CSIDL_STARTMENU, SpecialFolder::User, "\\Start Menu", "Start Menu"},
    {CSIDL_MYMUSIC, SpecialFolder::User, "\\My Documents\\My Music", "My Music"},
    {CSIDL_NETHOOD, SpecialFolder::User, "\\NetHood", "NetHood"},
    {CSIDL_FONTS, SpecialFolder::Absolute, "C:\\WINDOWS\\Fonts", "Fonts"},
    {CSIDL_TEMPLATES, SpecialFolder::User, "\\Templates", "Templates"},
    {CSIDL_COMMON_STARTMENU, SpecialFolder::AllUsers, "\\Start Menu", "Common Start Menu"},
    {CSIDL_COMMON_PROGRAMS, SpecialFolder::AllUsers, "\\Start Menu\\Programs", "Common Programs"},
    {CSIDL_COMMON_STARTUP, SpecialFolder::AllUsers, "\\Start Menu\\Programs\\Startup", "Common Startup"},
    {CSIDL_COMMON_DESKTOPDIRECTORY, SpecialFolder::AllUsers, "\\Desktop", "Common Desktop"},
    {CSIDL_APPDATA, SpecialFolder::User, "\\Application Data", "AppData"},
    {CSIDL_PRINTHOOD, SpecialFolder::User, "\\PrintHood", "PrintHood"},
    {CSIDL_LOCAL_APPDATA, SpecialFolder::User, "\\Local Settings\\Application Data", "Local AppData"},
    {CSIDL_COMMON_FAVORITES, SpecialFolder::AllUsers, "\\Favorites", "Common Favorites"},
    {CSIDL_INTERNET_CACHE, SpecialFolder::User, "\\Local Settings\\Temporary Internet Files", "Cache"},
    {CSIDL_COOKIES, SpecialFolder::User, "\\Cookies", "Cookies"},
    {CSIDL_HISTORY, SpecialFolder::User, "\\Local Settings\\History", "History"},
    {CSIDL_COMMON_APPDATA, SpecialFolder::AllUsers, "\\Application Data", "Common AppData"},
    {CSIDL_WINDOWS, SpecialFolder::Absolute, "C:\\WINDOWS", nullptr},
    {CSIDL_SYSTEM, SpecialFolder::Absolute, "C:\\WINDOWS\\system32", nullptr},
    {CSIDL_PROGRAM_FILES, SpecialFolder::Absolute, "C:\\Program Files", nullptr},
    {CSIDL_MYPICTURES, SpecialFolder::User, "\\My Documents\\My Pictures", "My Pictures"},
    {CSIDL_PROFILE, SpecialFolder::User, "", nullptr},
    {CSIDL_PROGRAM_FILES_COMMON, SpecialFolder::Absolute, "C:\\Program Files\\Common Files", nullptr},
    {CSIDL_COMMON_TEMPLATES, SpecialFolder::AllUsers, "\\Templates", "Common Templates"},
    {CSIDL_COMMON_DOCUMENTS, SpecialFolder::AllUsers, "\\Documents", "Common Documents"},
};

// The folders without a path that the desktop holds, in its order.
constexpr int kVirtualFolders[] = {CSIDL_DRIVES, CSIDL_NETWORK, CSIDL_PRINTERS, CSIDL_BITBUCKET, CSIDL_INTERNET};

// A 'V' item carries its folder number as decimal text: CSIDL_DRIVES, 0x11, is stored as "17".
bool isVirtual(const Item& item, int csidl) { return item.kind == 'V' && std::atoi(item.name.c_str()) == csidl; }

// The Windows network's resources below the entire network, from the
// root's setting "netshares": "DOMAIN\SERVER\share" entries separated by
// commas. Each level's names in the order they first appear.
std::vector<std::vector<Item>> networkChildren(const std::vector<Item>& folder) {
  // The folder must not be empty, since its last item decides the level: 'W' gives the provider,
  // 'R' domains, 'O' servers and 'S' shares. With the setting "OFFICE\FILES\docs,OFFICE\FILES\pub"
  // the provider lists OFFICE once, OFFICE lists FILES once, and FILES lists docs and pub.
  std::vector<std::vector<Item>> children;
  auto add = [&children](char kind, const std::string& name) {
    // A domain or server comes up once for each share below it, so repeats are dropped without
    // regard to case and the first spelling stays.
    for (const auto& each : children)
      if (equalsIgnoreCase(each.front().name, name)) return;
    children.push_back({Item{kind, name}});
  };
  const Item& last = folder.back();
  if (last.kind == 'W') {
    add('R', kWindowsNetworkProvider);
    return children;
  }
  for (const NetworkShare& share : networkShares()) {
    if (last.kind == 'R') add('O', share.domain);
    if (last.kind == 'O' && equalsIgnoreCase(last.name, share.domain)) add('S', share.server);
    // The server is matched by its name alone; the path \\server\share that pathOfItems builds
    // carries no domain either.
    if (last.kind == 'S' && equalsIgnoreCase(last.name, share.server)) add('H', share.share);
  }
  return children;
}

// The items of a folder of the file system (or none when it cannot be read).
void listFolder(const std::string& path, DWORD flags, std::vector<std::vector<Item>>& children) {
  WIN32_FIND_DATAA found{};
  // The path must not be empty, as its last character is read. "C:\" is searched as "C:\*.*" and
  // "C:\src" as "C:\src\*.*", so no double backslash arises.
  HANDLE search = FindFirstFileA((path + (path.back() == '\\' ? "*.*" : "\\*.*")).c_str(), &found);
  // Children that the caller added earlier stay in the list, so the desktop still shows its
  // virtual folders when its own folder cannot be read.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    const bool directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A folder needs SHCONTF_FOLDERS and a file SHCONTF_NONFOLDERS; with neither flag nothing is
    // listed.
    if (directory ? !(flags & SHCONTF_FOLDERS) : !(flags & SHCONTF_NONFOLDERS)) continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !(flags & SHCONTF_INCLUDEHIDDEN)) continue;
    // Files and folders get the same kind 'F'. Which one an item is comes from its attributes when
    // it is asked about.
    children.push_back({Item{'F', found.cFileName}});
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// The caller has to remove the flag bits first; a number with a flag in it is not found.
const SpecialFolder* specialFolder(int csidl) {
  for (const auto& each : kSpecialFolders)
    if (each.csidl == csidl) return &each;
  return nullptr;
}

// Writes the path under "Shell Folders", where programs read it without calling the shell. A
// failure is not reported, because the caller already has its path.
void rememberInRegistry(const SpecialFolder& folder, const std::string& path) {
  if (!folder.value) return;
  HKEY key = nullptr;
  // Folders of all users go to the machine's hive, the others to the user's, including absolute
  // ones such as Fonts.
  HKEY root = folder.base == SpecialFolder::AllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (RegCreateKeyExA(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;  // a user without rights to the machine's key still gets the path
  // The size counts the closing NUL, which belongs to the data of a REG_SZ value.
  RegSetValueExA(key, folder.value, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>(path.size() + 1));
  RegCloseKey(key);
}

// A plain file of that name gives false, just like a missing path.
bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeFolders(const std::string& path) {
  // The search starts at 3 to step over "C:\". For "C:\new\deep" the first backslash found is at
  // 6, so "C:\new" is made first; the next search finds none, and the part is then the whole path.
  for (std::size_t at = path.find('\\', 3);; at = path.find('\\', at + 1)) {
    const std::string part = path.substr(0, at);
    // "Already exists" is accepted because another thread may make the folder between the check
    // and the call. A file of that name gets through as well, so SHGetSpecialFolderPathA checks
    // isFolder once more afterwards.
    if (!isFolder(part) && !CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
    if (at == std::string::npos) return true;
  }
}

// The printers the spooler keeps, in the registry's order.
std::vector<std::string> installedPrinters() {
  std::vector<std::string> printers;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return printers;
  char name[MAX_PATH];
  for (DWORD index = 0;; ++index) {
    // Set again in every round, because RegEnumKeyExA replaces the buffer size with the length of
    // the name it returned.
    DWORD length = sizeof name;
    // Any error ends the list, the ordinary one being that no key is left at this index.
    if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    printers.emplace_back(name, length);
  }
  RegCloseKey(key);
  return printers;
}

}  // namespace

std::string specialFolderPath(int csidl) {
  // Flags such as CSIDL_FLAG_CREATE may be in the number and are removed here. An empty result
  // means an unknown folder; whether the folder exists is not checked.
  const SpecialFolder* folder = specialFolder(csidl & ~CSIDL_FLAG_MASK);
  if (!folder) return {};
  if (folder->base == SpecialFolder::Absolute) return folder->path;
  const std::string profiles = "C:\\Documents and Settings\\";
  // With no "username" setting, CSIDL_PERSONAL gives "C:\Documents and Settings\User\My
  // Documents".
  const std::string owner = folder->base == SpecialFolder::AllUsers ? "All Users" : rootSetting("username", "User");
  return profiles + owner + folder->path;
}

// The Control Panel is named apart because the desktop does not list it: it appears inside My
// Computer. Flag bits are not removed here, so a number with a flag does not match.
bool isVirtualFolder(int csidl) {
  return std::find(std::begin(kVirtualFolders), std::end(kVirtualFolders), csidl) != std::end(kVirtualFolders) ||
         csidl == CSIDL_DRIVES || csidl == CSIDL_CONTROLS;
}

std::string virtualFolderName(int csidl) {
  // A number without a name of its own is shown as "Desktop", so an odd 'V' item read from outside
  // still gets a name.
  switch (csidl) {
    case CSIDL_PRINTERS:
      return "Printers and Faxes";
    case CSIDL_NETWORK:
      return "My Network Places";
    case CSIDL_BITBUCKET:
      return "Recycle Bin";
    case CSIDL_DRIVES:
      return "My Computer";
    case CSIDL_CONTROLS:
      return "Control Panel";
    case CSIDL_INTERNET:
      return "Internet";
    default:
      return "Desktop";
  }
}

// ------------------------------------------------------------ item lists

std::vector<Item> itemsOf(LPCITEMIDLIST list) {
  // A null list reads as empty, the same as the desktop.
  std::vector<Item> items;
  if (!list) return items;
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  while (items.size() < kMostItems) {
    USHORT count = 0;
    // Copied bytewise, because an item starts wherever the one before it ended, which may be an
    // odd address.
    std::memcpy(&count, at, sizeof count);
    if (count < 4) break;  // the terminator, or an item too short to be ours
    Item item;
    item.kind = static_cast<char>(at[2]);
    // The count covers 3 bytes of header, so the name may take count - 3 bytes, at least 1 here.
    // For the item "C:\" the count is 7, and strnlen finds 3 characters within 4 bytes, even if
    // the NUL were missing.
    item.name.assign(reinterpret_cast<const char*>(at + 3), strnlen(reinterpret_cast<const char*>(at + 3), count - 3));
    items.push_back(std::move(item));
    // Moves on by the stated count and not by the name's length, so bytes after the NUL are
    // stepped over.
    at += count;
  }
  return withoutMyComputer(std::move(items));
}

// Makes the two ways to a drive equal: 'V' "17", 'D' "C:\", 'F' "src" becomes 'D' "C:\", 'F'
// "src". My Computer alone, or followed by the Control Panel, is left as it is.
std::vector<Item> withoutMyComputer(std::vector<Item> items) {
  // A drive reached through My Computer is the drive itself.
  if (items.size() >= 2 && isVirtual(items[0], CSIDL_DRIVES) && items[1].kind == 'D') items.erase(items.begin());
  return items;
}

LPITEMIDLIST makeList(const std::vector<Item>& items) {
  // Starts with the 2 bytes of the terminator. For "C:\" and "src" the sum is 2 + 7 + 7 = 16
  // bytes, each item taking 3 bytes of header, its name and a NUL.
  std::size_t size = 2;
  for (const auto& each : items) size += 3 + each.name.size() + 1;
  // The task allocator is required here: the list goes to the caller, who frees it with ILFree or
  // the shell's IMalloc, and both end in CoTaskMemFree.
  auto* block = static_cast<BYTE*>(CoTaskMemAlloc(size));
  if (!block) return nullptr;
  BYTE* at = block;
  for (const auto& each : items) {
    const auto count = static_cast<USHORT>(3 + each.name.size() + 1);
    std::memcpy(at, &count, sizeof count);
    at[2] = static_cast<BYTE>(each.kind);
    std::memcpy(at + 3, each.name.c_str(), each.name.size() + 1);
    at += count;
  }
  // The zero count ends the list. With no items these two bytes are the whole block, which is the
  // desktop's list.
  at[0] = at[1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(block);
}

bool pathOfItems(const std::vector<Item>& given, std::string& path) {
  // Returns false for a place without a path, such as the printers; the string may then hold a
  // part already built and must not be used.
  const std::vector<Item> items = withoutMyComputer(given);
  path.clear();
  if (items.empty()) {
    // The empty list is the desktop, and its path is the user's desktop folder.
    path = specialFolderPath(CSIDL_DESKTOPDIRECTORY);
    return true;
  }
  // Index of the first item still to be appended. It is 1 where the front item is used up as the
  // base, whether a drive or My Network Places.
  std::size_t first = 1;
  if (items.front().kind == 'D') {
    path = items.front().name;
  } else if (items.front().kind == 'F') {
    // An item of the desktop folder, as the desktop lists it.
    path = specialFolderPath(CSIDL_DESKTOPDIRECTORY);
    // The front item is itself a name below the desktop folder, so it must be appended too.
    first = 0;
  } else if (isVirtual(items.front(), CSIDL_NETWORK) && items.size() > 1 && items[1].kind == 'F') {
    // A place of the NetHood folder, as My Network Places lists it.
    path = specialFolderPath(CSIDL_NETHOOD);
  } else if (items.back().kind == 'H' && items.size() >= 2 && items[items.size() - 2].kind == 'S') {
    // A share's path takes just the last two items. It needs the share to be last: a list that
    // goes on below a share falls through to false.
    path = "\\\\" + items[items.size() - 2].name + "\\" + items.back().name;
    return true;
  } else {
    return false;
  }
  for (std::size_t i = first; i < items.size(); ++i) {
    // Below the base only file system items make a path; another kind in between means the list is
    // not a place on disk.
    if (items[i].kind != 'F') return false;
    // "C:\" already ends in a backslash, "C:\src" does not: 'D' "C:\", 'F' "src", 'F' "a.txt"
    // gives "C:\src\a.txt".
    if (path.back() != '\\') path += '\\';
    path += items[i].name;
  }
  return true;
}

bool itemsOfPath(const std::string& text, std::vector<Item>& items) {
  std::string full;
  // Drive paths are the only ones accepted, so \\server\share is refused. On failure the caller's
  // items are left alone. Whether the path exists is for the caller to check.
  if (fullWindowsPath(text, full) != ERROR_SUCCESS || full.size() < 3 || full[1] != ':') return false;
  items.clear();
  items.push_back(Item{'D', full.substr(0, 3)});
  // For "C:\src\a.txt" the first backslash from 3 is at 6, giving "src"; the search goes on at 7,
  // finds none, and takes "a.txt" up to the end.
  std::size_t start = 3;
  while (start < full.size()) {
    std::size_t end = full.find('\\', start);
    if (end == std::string::npos) end = full.size();
    // An empty piece, as between two backslashes, adds no item.
    if (end > start) items.push_back(Item{'F', full.substr(start, end - start)});
    start = end + 1;
  }
  return true;
}

std::string displayNameOf(const Item& item, bool forParsing) {
  // The number in the name is turned into words for parsing as well, so a caller never sees "17".
  if (item.kind == 'V') return virtualFolderName(std::atoi(item.name.c_str()));
  if (item.kind == 'S' && forParsing) return "\\\\" + item.name;
  if (item.kind != 'D' || forParsing) return item.name;
  // Types not named here, including unknown ones, are shown as "Local Disk". The drive "C:\" then
  // reads "Local Disk (C:)", as the name is cut to two characters.
  const UINT type = GetDriveTypeA(item.name.c_str());
  const char* kind = type == DRIVE_CDROM       ? "CD Drive"
                     : type == DRIVE_REMOVABLE ? "Removable Disk"
                     : type == DRIVE_REMOTE    ? "Network Drive"
                                               : "Local Disk";
  return std::string(kind) + " (" + item.name.substr(0, 2) + ")";
}

ULONG attributesOf(const std::vector<Item>& given, ULONG wanted) {
  // The wanted bits switch on the queries that cost something; the result may hold bits nobody
  // asked for, so callers mask it with what they wanted.
  const std::vector<Item> items = withoutMyComputer(given);
  std::string path;
  // Printers are answered before the path is tried, since they have none and would otherwise be
  // taken for a folder.
  if (!items.empty() && items.back().kind == 'P') return SFGAO_CANDELETE | SFGAO_CANRENAME;
  // A share is a folder of the file system whose own folders are not read here.
  if (!items.empty() && items.back().kind == 'H') return SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_DROPTARGET;
  if (!pathOfItems(items, path)) {
    if (items.empty()) return SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
    const Item& last = items.back();
    if (isVirtual(last, CSIDL_BITBUCKET)) return SFGAO_FOLDER | SFGAO_DROPTARGET;
    if (isVirtual(last, CSIDL_CONTROLS) || isVirtual(last, CSIDL_INTERNET)) return SFGAO_FOLDER;
    return SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
  }
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Without its medium a drive is still the drive, and what was listed on
    // it cannot be told from a folder until the medium is back.
    if (GetLastError() == ERROR_NOT_READY && items.front().kind == 'D')
      return SFGAO_FOLDER | SFGAO_FILESYSTEM | (items.size() == 1 ? SFGAO_HASSUBFOLDER : 0) |
             ((wanted & SFGAO_REMOVABLE) && GetDriveTypeA(items.front().name.c_str()) == DRIVE_REMOVABLE
                  ? SFGAO_REMOVABLE
                  : 0);
    // No attributes means that the item is not there; BindToObject then refuses it, as the folder
    // bit is missing.
    return 0;
  }
  ULONG result = SFGAO_FILESYSTEM | SFGAO_CANCOPY;
  if (attributes & FILE_ATTRIBUTE_READONLY) result |= SFGAO_READONLY;
  if (attributes & FILE_ATTRIBUTE_HIDDEN) result |= SFGAO_HIDDEN;
  // A drive stands alone in its list, so "C:\" cannot be moved, renamed or deleted, while "C:\src"
  // can.
  if (!items.empty() && items.size() > 1) result |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
  // The drive type is asked for only when the caller wants this bit.
  if ((wanted & SFGAO_REMOVABLE) && !items.empty() && items.front().kind == 'D' &&
      GetDriveTypeA(items.front().name.c_str()) == DRIVE_REMOVABLE)
    result |= SFGAO_REMOVABLE;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    result |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET;
    // Its own folders are read only when asked for: a folder of thousands
    // is read whole to answer.
    if (!(wanted & SFGAO_HASSUBFOLDER)) return result;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((path + (path.back() == '\\' ? "*.*" : "\\*.*")).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        // Without leaving out "." and ".." an empty folder would seem to have subfolders.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::strcmp(found.cFileName, ".") != 0 &&
            std::strcmp(found.cFileName, "..") != 0) {
          result |= SFGAO_HASSUBFOLDER;
          // One subfolder settles the answer, so a folder is read to its end only when it has
          // none.
          break;
        }
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
  }
  return result;
}

std::vector<std::vector<Item>> childrenOf(const std::vector<Item>& given, DWORD flags) {
  // Every child returned is a list of one item, relative to this folder; the caller joins it to
  // the folder's own items for a full position.
  const std::vector<Item> folder = withoutMyComputer(given);
  std::vector<std::vector<Item>> children;
  if (folder.empty()) {
    // The desktop: the folders without a path, then the desktop folder's items.
    if (flags & SHCONTF_FOLDERS)
      for (int csidl : kVirtualFolders) children.push_back({Item{'V', std::to_string(csidl)}});
    listFolder(specialFolderPath(CSIDL_DESKTOPDIRECTORY), flags, children);
    return children;
  }
  const Item& last = folder.back();
  if (folder.size() == 1 && isVirtual(last, CSIDL_DRIVES)) {
    if (!(flags & SHCONTF_FOLDERS)) return children;
    char drives[128];
    // When the buffer is too small the call returns the size it needs and the buffer cannot be
    // read, hence the test of the length in the loop. 26 drives of 4 bytes and a last NUL take 105
    // bytes, so 128 are enough.
    const DWORD length = GetLogicalDriveStringsA(sizeof drives, drives);
    for (const char* each = drives; length < sizeof drives && *each; each += std::strlen(each) + 1)
      children.push_back({Item{'D', each}});
    // Listed here and not on the desktop, which is why kVirtualFolders leaves it out.
    children.push_back({Item{'V', std::to_string(CSIDL_CONTROLS)}});
    return children;
  }
  if (folder.size() == 1 && isVirtual(last, CSIDL_PRINTERS)) {
    // Printers are not folders, so a request for folders alone gets an empty list.
    if (flags & SHCONTF_NONFOLDERS)
      for (const std::string& printer : installedPrinters()) children.push_back({Item{'P', printer}});
    return children;
  }
  if (folder.size() == 1 && isVirtual(last, CSIDL_NETWORK)) {
    // The places the user keeps in NetHood, then the entire network when
    // the root has one.
    listFolder(specialFolderPath(CSIDL_NETHOOD), flags & ~SHCONTF_NONFOLDERS, children);
    // The item is left out when the setting names no shares, so a user is not led into an empty
    // network.
    if ((flags & SHCONTF_FOLDERS) && !networkShares().empty()) children.push_back({Item{'W', "Entire Network"}});
    return children;
  }
  // The levels down to the servers hold nothing but containers, so a request without
  // SHCONTF_FOLDERS gets nothing.
  if (last.kind == 'W' || last.kind == 'R' || last.kind == 'O' || last.kind == 'S')
    return (flags & SHCONTF_FOLDERS) ? networkChildren(folder) : children;
  std::string path;
  // The recycle bin, the Control Panel and the Internet are empty here, and
  // a share's own folders are not read.
  if (last.kind == 'H' || !pathOfItems(folder, path)) return children;
  listFolder(path, flags, children);
  return children;
}

namespace {

// --------------------------------------------------------- the allocator

class TaskAllocator final : public IMalloc {
 public:
  // No reference is counted on success, because this object's count is fixed.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = (riid == IID_IUnknown || riid == IID_IMalloc) ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // One allocator for the process, never freed.
  ULONG AddRef() override { return 2; }
  // Never 0, so a caller that counts down to zero does not take the allocator for gone.
  ULONG Release() override { return 1; }
  void* Alloc(SIZE_T size) override { return CoTaskMemAlloc(size); }
  void* Realloc(void* block, SIZE_T size) override { return CoTaskMemRealloc(block, size); }
  void Free(void* block) override { CoTaskMemFree(block); }
  // -1 is the interface's answer for a size that is not known; DidAlloc uses it likewise for
  // "cannot tell".
  SIZE_T GetSize(void*) override { return static_cast<SIZE_T>(-1); }
  int DidAlloc(void*) override { return -1; }
  void HeapMinimize() override {}
};

// ------------------------------------------------------------- folders

class ItemEnumerator final : public ShellObject<IEnumIDList, IID_IEnumIDList> {
 public:
  // Holds its own copy of the items, so files made or deleted after EnumObjects do not disturb a
  // running enumeration.
  explicit ItemEnumerator(std::vector<std::vector<Item>> items) : items_(std::move(items)) {}
  HRESULT Next(ULONG count, LPITEMIDLIST* lists, ULONG* fetched) override {
    if (!lists) return E_POINTER;
    ULONG given = 0;
    while (given < count && next_ < items_.size()) lists[given++] = makeList(items_[next_++]);
    if (fetched) *fetched = given;
    // S_FALSE tells the caller that fewer lists came than were asked for. With 3 items and a count
    // of 2, the first call gives 2 and S_OK, the second 1 and S_FALSE. Each list is the caller's
    // to free.
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // Held at the end of the items, so Next after a large skip simply finds nothing.
    next_ = std::min(items_.size(), next_ + count);
    return next_ < items_.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumIDList** copy) override {
    if (!copy) return E_POINTER;
    auto* clone = new ItemEnumerator(items_);
    // The clone starts at the same place and moves on independently from there.
    clone->next_ = next_;
    *copy = clone;
    return S_OK;
  }

 private:
  ~ItemEnumerator() override = default;
  std::vector<std::vector<Item>> items_;
  std::size_t next_ = 0;
};

std::string narrow(LPCWSTR text) {
  std::string out;
  // One byte for each wide character below 0x100 and '?' for the rest. A null text gives an empty
  // string, which StrRetToBufA relies on.
  for (; text && *text; ++text) out += *text < 0x100 ? static_cast<char>(*text) : '?';
  return out;
}

// A place in the namespace, held as its items from the desktop down. Lists passed to its methods
// are relative to it, and joined puts the two together before the shared functions are asked.
class Folder final : public ShellObject<IShellFolder, IID_IShellFolder> {
 public:
  explicit Folder(std::vector<Item> items) : items_(std::move(items)) {}

  HRESULT ParseDisplayName(HWND, void*, LPWSTR name, ULONG* eaten, LPITEMIDLIST* list, ULONG* attributes) override {
    if (!list || !name) return E_INVALIDARG;
    *list = nullptr;
    std::string text = narrow(name);
    // In the folder C:\src the name "a.txt" is completed to "C:\src\a.txt". The desktop and
    // folders without a path leave the name as given.
    std::string base;
    // A name without a drive is one of this folder's.
    if (!(text.size() >= 2 && text[1] == ':') && pathOfItems(items_, base) && !items_.empty())
      text = base + (base.back() == '\\' ? "" : "\\") + text;
    std::vector<Item> full;
    if (!itemsOfPath(text, full)) return E_INVALIDARG;
    std::string path;
    // The result needs no check: items made from a path are a drive followed by names, which
    // always have one.
    pathOfItems(full, path);
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // The list returned is relative to this folder, so a place elsewhere cannot be expressed:
    // asking C:\src for "C:\dst" is an invalid argument.
    if (!startsWith(full)) return E_INVALIDARG;
    // The folder's own items are cut off the front. From C:\src the path "C:\src\a.txt" leaves
    // just 'F' "a.txt", and the folder's own path leaves the empty list.
    const std::vector<Item> relative(full.begin() + static_cast<std::ptrdiff_t>(items_.size()), full.end());
    *list = makeList(relative);
    if (!*list) return E_OUTOFMEMORY;
    if (eaten) *eaten = static_cast<ULONG>(std::char_traits<WCHAR>::length(name));
    // On entry the bits asked about, on return those of them that hold.
    if (attributes) *attributes &= attributesOf(full, *attributes);
    return S_OK;
  }

  HRESULT EnumObjects(HWND, DWORD flags, IEnumIDList** items) override {
    if (!items) return E_POINTER;
    *items = new ItemEnumerator(childrenOf(items_, flags));
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST list, void*, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    const std::vector<Item> full = joined(list);
    // Binding makes sense for containers only, so a file, or an item no longer there, is refused
    // before an object is made.
    if (!(attributesOf(full, SFGAO_FOLDER) & SFGAO_FOLDER)) return E_INVALIDARG;
    auto* folder = new Folder(full);
    const HRESULT result = folder->QueryInterface(riid, object);
    // Gives up the reference held since construction. After a successful QueryInterface the
    // caller's own keeps the folder alive; after a failed one this call ends it.
    folder->Release();
    return result;
  }
  HRESULT BindToStorage(LPCITEMIDLIST, void*, REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOTIMPL;
  }

  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST first, LPCITEMIDLIST second) override {
    const std::vector<Item> a = itemsOf(first);
    const std::vector<Item> b = itemsOf(second);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      // Names are compared in their parsing form without regard to case. "Less" is 0xFFFF, which
      // is -1 in the low 16 bits that callers read; a plain -1 would be a failure code.
      const int order = ::strcasecmp(displayNameOf(a[i], true).c_str(), displayNameOf(b[i], true).c_str());
      if (order != 0) return order < 0 ? 0xFFFF : 1;
    }
    // When one list begins with the other, the shorter goes first, so a folder sorts before its
    // contents.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? 0xFFFF : 1;
  }

  HRESULT CreateViewObject(HWND, REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOTIMPL;
  }

  HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* lists, ULONG* attributes) override {
    if (!attributes || (count && !lists)) return E_INVALIDARG;
    // What remains is common to all the items. The mask shrinks on the way, so later items are not
    // asked for bits that are already out; with a count of 0 it stays unchanged.
    for (UINT i = 0; i < count; ++i) *attributes &= attributesOf(joined(lists[i]), *attributes);
    return S_OK;
  }

  HRESULT GetUIObjectOf(HWND, UINT count, LPCITEMIDLIST* lists, REFIID riid, UINT*, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Menus and icons are made for a single item; a selection of several is refused.
    if (count != 1 || !lists || !lists[0]) return E_INVALIDARG;
    std::vector<Item> item = joined(lists[0]);
    std::string path;
    // Just items with a path are checked for existence. One without a path, such as a printer,
    // goes straight on.
    if (pathOfItems(item, path) && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    IUnknown* made = nullptr;
    // At most one branch runs, so the item can be moved into the object it makes.
    if (riid == IID_IExtractIconA) {
      made = makeIconExtractor(std::move(item));
    } else if (riid == IID_IContextMenu) {
      made = makeContextMenu(std::move(item));
    }
    if (!made) return E_NOINTERFACE;
    const HRESULT result = made->QueryInterface(riid, object);
    made->Release();
    return result;
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST list, DWORD flags, STRRET* name) override {
    if (!name) return E_POINTER;
    const std::vector<Item> full = joined(list);
    std::string text;
    // The full path is given for parsing outside a folder; every other combination gives the name
    // of the last item alone.
    if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER)) {
      // An empty list has a path, the desktop folder's, so there is always a last item when this
      // falls back to the name.
      if (!pathOfItems(full, text)) text = "::" + displayNameOf(full.back(), false);
    } else if (full.empty()) {
      text = "Desktop";
    } else {
      text = displayNameOf(full.back(), (flags & SHGDN_FORPARSING) != 0);
    }
    name->uType = STRRET_CSTR;
    // Cut to leave room for the NUL, which copy does not write.
    const std::size_t length = std::min<std::size_t>(text.size(), MAX_PATH - 1);
    text.copy(name->cStr, length);
    name->cStr[length] = '\0';
    return S_OK;
  }

  HRESULT SetNameOf(HWND, LPCITEMIDLIST, LPCWSTR, DWORD, LPITEMIDLIST* out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

 private:
  ~Folder() override = default;

  // My Computer joined with a drive still has both items here; the functions that need a single
  // form drop the first themselves.
  std::vector<Item> joined(LPCITEMIDLIST list) const {
    std::vector<Item> full = items_;
    for (auto& each : itemsOf(list)) full.push_back(std::move(each));
    return full;
  }
  // Names are compared without regard to case, so "c:\SRC\a.txt" lies in the folder C:\src. The
  // check also keeps the cut in ParseDisplayName within the list.
  bool startsWith(const std::vector<Item>& full) const {
    if (full.size() < items_.size()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (full[i].kind != items_[i].kind || !equalsIgnoreCase(full[i].name, items_[i].name)) return false;
    return true;
  }

  // Set at construction and not changed afterwards, so a folder stays the same place for its whole
  // life.
  std::vector<Item> items_;
};

}  // namespace

}  // namespace platform::shell

using namespace platform::shell;

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int folder, BOOL create) {
  // Empty for a number that is not in the table, which includes folders without a path such as the
  // printers.
  const std::string found = specialFolderPath(folder);
  if (!path || found.empty()) {
    if (path) path[0] = '\0';
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::size_t length = std::min<std::size_t>(found.size(), MAX_PATH - 1);
  found.copy(path, length);
  // The path is written before the folder is looked for, so a caller told that it is missing still
  // learns where it would be.
  path[length] = '\0';
  if (create && !isFolder(found) && !makeFolders(found)) return FALSE;
  if (!isFolder(found)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Reached only for a folder that exists. The lookup cannot be null, because the path found above
  // came from the same table.
  rememberInRegistry(*specialFolder(folder & ~CSIDL_FLAG_MASK), found);
  return TRUE;
}

HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE, DWORD, LPSTR path) {
  if (specialFolderPath(folder).empty()) {
    if (path) path[0] = '\0';
    return E_INVALIDARG;
  }
  // A known folder that is not there gives S_FALSE with its path filled in, in contrast to
  // E_INVALIDARG for an unknown number. CSIDL_FLAG_CREATE becomes the other function's create
  // argument.
  return SHGetSpecialFolderPathA(owner, path, folder & ~CSIDL_FLAG_MASK, (folder & CSIDL_FLAG_CREATE) != 0) ? S_OK
                                                                                                            : S_FALSE;
}

HRESULT SHGetMalloc(LPMALLOC* allocator) {
  // Made once, on the first call, even when several threads arrive together, and shared by all
  // callers from then on.
  static TaskAllocator* shared = new TaskAllocator;
  if (!allocator) return E_INVALIDARG;
  *allocator = shared;
  return S_OK;
}

void ILFree(LPITEMIDLIST list) { CoTaskMemFree(list); }

UINT ILGetSize(LPCITEMIDLIST list) {
  if (!list) return 0;
  // Any list's items, not only ours: the counts up to the terminator.
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  // Begins with the terminator's own 2 bytes, so items of 7 and 7 bytes give 16, the size makeList
  // allocates. The limit in the loop ends the walk over a list whose terminator is missing.
  UINT size = 2;
  for (std::size_t items = 0; items < 4096; ++items) {
    USHORT count = 0;
    std::memcpy(&count, at, sizeof count);
    if (count == 0) break;
    size += count;
    at += count;
  }
  return size;
}

// The list is rebuilt and not copied byte for byte, so the clone has My Computer dropped before a
// drive and can be shorter than its source.
LPITEMIDLIST ILClone(LPCITEMIDLIST list) { return list ? makeList(itemsOf(list)) : nullptr; }

LPITEMIDLIST ILCombine(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  // A null list counts as empty, so combining with null gives a new list of the other one's items.
  std::vector<Item> items = itemsOf(first);
  for (auto& each : itemsOf(second)) items.push_back(std::move(each));
  return makeList(items);
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  std::vector<Item> items;
  if (folder == CSIDL_DESKTOP) {
    // The desktop is the namespace's root: the empty list.
  } else if (isVirtualFolder(folder)) {
    // Stored as decimal text, the form isVirtual reads back.
    items.push_back(Item{'V', std::to_string(folder)});
  } else {
    const std::string path = specialFolderPath(folder);
    if (path.empty()) return E_INVALIDARG;
    // The folder is not created here, so one that was never made is reported as not found.
    if (!isFolder(path)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Cannot fail for want of a drive, because the table's paths and the profile folders lie on
    // C:.
    itemsOfPath(path, items);
  }
  *list = makeList(items);
  return *list ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
  if (!path) return FALSE;
  // Cleared first, so the caller has an empty string and not old contents when the list has no
  // path.
  path[0] = '\0';
  std::string found;
  if (!list || !pathOfItems(itemsOf(list), found)) return FALSE;
  const std::size_t length = std::min<std::size_t>(found.size(), MAX_PATH - 1);
  found.copy(path, length);
  path[length] = '\0';
  return TRUE;
}

LPITEMIDLIST ILCreateFromPathA(LPCSTR path) {
  std::vector<Item> items;
  // The path must exist, whether as a file or a folder; a share's path is refused by itemsOfPath,
  // which wants a drive.
  if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES || !itemsOfPath(path, items)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return makeList(items);
}

// Each call makes a new object over the empty list, and the caller releases it.
HRESULT SHGetDesktopFolder(IShellFolder** folder) {
  if (!folder) return E_INVALIDARG;
  *folder = new Folder({});
  return S_OK;
}

HRESULT StrRetToBufA(STRRET* name, LPCITEMIDLIST list, LPSTR buffer, UINT size) {
  if (!name || !buffer || size == 0) return E_INVALIDARG;
  std::string text;
  switch (name->uType) {
    case STRRET_WSTR:
      text = narrow(name->pOleStr);
      CoTaskMemFree(name->pOleStr);
      // The wide text is used up by this call: it is freed and the pointer cleared, so a second
      // call with the same structure gives an empty text and does not free it twice.
      name->pOleStr = nullptr;
      break;
    case STRRET_OFFSET: {
      const UINT listSize = ILGetSize(list);
      // A null list has size 0, so no offset is accepted for it; for a real list the offset must
      // fall inside its bytes.
      if (!list || name->uOffset >= listSize) return E_INVALIDARG;
      const char* at = reinterpret_cast<const char*>(list) + name->uOffset;
      // Reads no further than the end of the list, even if the name there has no NUL.
      text.assign(at, strnlen(at, listSize - name->uOffset));
      break;
    }
    case STRRET_CSTR:
      text.assign(name->cStr, strnlen(name->cStr, MAX_PATH));
      break;
    default:
      return E_INVALIDARG;
  }
  // The size is at least 1 after the check above, so the subtraction cannot wrap. A buffer of 4
  // bytes receives "alp" of "alpha" and a NUL.
  const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
  text.copy(buffer, length);
  buffer[length] = '\0';
  return S_OK;
}
