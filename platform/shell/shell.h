// The shell: the document opener (ShellExecuteA), the taskbar's place
// (SHAppBarMessage), icons of the notification area (Shell_NotifyIconA),
// the special folders and item lists over the root's drives, file
// information (SHGetFileInfoA) and the folder browser (SHBrowseForFolderA).
//
// Nothing here runs a browser or another program, and there is no desktop
// or taskbar to show icons on: documents to open and notification icons
// are recorded (tests, or a person through the log, see what would have
// been opened or shown).
#pragma once

#include "platform/base/base.h"
#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"

#include <string>
#include <vector>

// Answers above 32 mean success, as the shell's do; the failures are the
// shell's small error numbers.
inline constexpr INT_PTR SE_ERR_FNF = 2;       // no file named
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;  // a verb other than "open" or none

// Records the request and answers 42. A null or empty file is refused with
// SE_ERR_FNF (last error ERROR_FILE_NOT_FOUND); a verb other than "open"
// (without case; null means "open") with SE_ERR_NOASSOC (last error
// ERROR_NO_ASSOCIATION). The window is only its owner and is not kept.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);

namespace platform::shell {

struct ShellRequest {
  std::string verb;
  std::string file;
  std::string parameters;
  std::string directory;
  int show = 0;
  bool operator==(const ShellRequest&) const = default;
};

// What this process asked to open, oldest first (at most the last 256).
// Every process also appends each request to "shell/opened.log" under the
// root: "verb<TAB>file<TAB>parameters<TAB>directory<TAB>show", control
// characters of the texts made blanks.
std::vector<ShellRequest> requests();
void clearRequests();

}  // namespace platform::shell

// ============================================================== taskbar
//
// The taskbar is the one of the root's settings (see
// platform::user::taskbarPlacement): ABM_GETTASKBARPOS fills uEdge and rc
// and answers TRUE; ABM_GETSTATE answers ABS_AUTOHIDE and ABS_ALWAYSONTOP
// as the settings say. An application bar of its own is not kept: the
// other messages answer 0 (FALSE), as for a refused request. A null record
// answers 0.
struct APPBARDATA {
  DWORD cbSize;
  HWND hWnd;
  UINT uCallbackMessage;
  UINT uEdge;
  RECT rc;
  LPARAM lParam;
};
using PAPPBARDATA = APPBARDATA*;
UINT_PTR SHAppBarMessage(DWORD message, PAPPBARDATA data);
inline constexpr DWORD ABM_NEW = 0x00000000;
inline constexpr DWORD ABM_REMOVE = 0x00000001;
inline constexpr DWORD ABM_QUERYPOS = 0x00000002;
inline constexpr DWORD ABM_SETPOS = 0x00000003;
inline constexpr DWORD ABM_GETSTATE = 0x00000004;
inline constexpr DWORD ABM_GETTASKBARPOS = 0x00000005;
inline constexpr DWORD ABM_ACTIVATE = 0x00000006;
inline constexpr DWORD ABM_GETAUTOHIDEBAR = 0x00000007;
inline constexpr DWORD ABM_SETAUTOHIDEBAR = 0x00000008;
inline constexpr DWORD ABM_WINDOWPOSCHANGED = 0x00000009;
inline constexpr UINT_PTR ABS_AUTOHIDE = 0x0000001;
inline constexpr UINT_PTR ABS_ALWAYSONTOP = 0x0000002;
inline constexpr UINT ABE_LEFT = 0;
inline constexpr UINT ABE_TOP = 1;
inline constexpr UINT ABE_RIGHT = 2;
inline constexpr UINT ABE_BOTTOM = 3;

// ===================================================== notification area
//
// Icons of the notification area, one per window and id: NIM_ADD (an id
// already there fails), NIM_MODIFY and NIM_DELETE (an id not there fails)
// keep the icons of the process; each call that succeeds is appended to
// "shell/tray.log" under the root: "ADD|MODIFY|DELETE<TAB>window<TAB>id
// <TAB>flags<TAB>tip". cbSize must be the size of the first form (up to the
// 64-character tip) or of the whole record; else the call fails with
// ERROR_INVALID_PARAMETER. Only the fields that uFlags names are taken.
struct NOTIFYICONDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  CHAR szInfo[256];
  UINT uTimeout;
  CHAR szInfoTitle[64];
  DWORD dwInfoFlags;
};
using PNOTIFYICONDATAA = NOTIFYICONDATAA*;
// The size of the first form of the record in this build.
inline constexpr DWORD NOTIFYICONDATAA_V1_SIZE = offsetof(NOTIFYICONDATAA, szTip) + 64;
BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);
inline constexpr DWORD NIM_ADD = 0x00000000;
inline constexpr DWORD NIM_MODIFY = 0x00000001;
inline constexpr DWORD NIM_DELETE = 0x00000002;
inline constexpr DWORD NIM_SETFOCUS = 0x00000003;
inline constexpr DWORD NIM_SETVERSION = 0x00000004;
inline constexpr UINT NIF_MESSAGE = 0x00000001;
inline constexpr UINT NIF_ICON = 0x00000002;
inline constexpr UINT NIF_TIP = 0x00000004;
inline constexpr UINT NIF_STATE = 0x00000008;
inline constexpr UINT NIF_INFO = 0x00000010;

// ======================================================= special folders
//
// The folders of the classic profile on drive C of the root ("C:\Documents
// and Settings\<user>\..." for the user, "...\All Users\..." for everyone,
// "C:\WINDOWS", "C:\Program Files" ...), the user being the root's setting
// "username" (default "User"). A folder asked for is also written, as the
// system does, to the "Shell Folders" key of the user (HKEY_CURRENT_USER)
// or of the machine (the common folders) under
// "Software\Microsoft\Windows\CurrentVersion\Explorer". The printers,
// network, recycle bin, control panel and computer are folders without a
// path.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_INTERNET = 0x0001;
inline constexpr int CSIDL_PROGRAMS = 0x0002;
inline constexpr int CSIDL_CONTROLS = 0x0003;
inline constexpr int CSIDL_PRINTERS = 0x0004;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_FAVORITES = 0x0006;
inline constexpr int CSIDL_STARTUP = 0x0007;
inline constexpr int CSIDL_RECENT = 0x0008;
inline constexpr int CSIDL_SENDTO = 0x0009;
inline constexpr int CSIDL_BITBUCKET = 0x000A;
inline constexpr int CSIDL_STARTMENU = 0x000B;
inline constexpr int CSIDL_MYMUSIC = 0x000D;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_DRIVES = 0x0011;
inline constexpr int CSIDL_NETWORK = 0x0012;
inline constexpr int CSIDL_NETHOOD = 0x0013;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_TEMPLATES = 0x0015;
inline constexpr int CSIDL_COMMON_STARTMENU = 0x0016;
inline constexpr int CSIDL_COMMON_PROGRAMS = 0x0017;
inline constexpr int CSIDL_COMMON_STARTUP = 0x0018;
inline constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x0019;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_PRINTHOOD = 0x001B;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_COMMON_FAVORITES = 0x001F;
inline constexpr int CSIDL_INTERNET_CACHE = 0x0020;
inline constexpr int CSIDL_COOKIES = 0x0021;
inline constexpr int CSIDL_HISTORY = 0x0022;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;
inline constexpr int CSIDL_PROGRAM_FILES_COMMON = 0x002B;
inline constexpr int CSIDL_COMMON_TEMPLATES = 0x002D;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr int CSIDL_FLAG_MASK = 0xFF00;

// Fills `path` (MAX_PATH characters) with the folder; with `create` the
// folder (and its parents) is made when missing. FALSE for a folder
// without a path or an unknown one (ERROR_INVALID_PARAMETER), and for a
// missing folder without `create` (ERROR_FILE_NOT_FOUND); the path is
// still filled then.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create);
// The same as an HRESULT: S_OK, E_INVALIDARG for a folder without a path,
// S_FALSE for a missing folder (CSIDL_FLAG_CREATE makes it).
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

// ============================================================ item lists
//
// An item list names a place of the shell as a row of items, each a 16-bit
// byte count (counting itself) and its bytes, ended by a count of 0. The
// desktop is the empty list; its items are My Computer (CSIDL_DRIVES: the
// root's drives, then the Control Panel), My Network Places, the printers,
// the recycle bin and the Internet, then the desktop folder's own files
// and folders. A file or folder is its drive followed by one item per name
// of its path (the same place reached through My Computer reads as that
// list). The printers folder holds the spooler's printers (not folders,
// without a path); the recycle bin, the Control Panel and the Internet are
// empty. My Network Places holds the folders of the user's NetHood, then,
// when the root has a network, the entire network: the provider "Windows
// Network", its domains, their servers and the servers' shares, as the
// root's setting "netshares" names them ("DOMAIN\SERVER\share" entries
// separated by commas). A share is a folder of the file system whose path
// is its UNC name ("\\SERVER\share"; what it holds is not read here); a
// server's name for parsing is "\\SERVER". A drive without its medium is
// a folder still, that holds nothing. Lists made here come from the
// shell's allocator (SHGetMalloc, the task allocator): ILFree or
// CoTaskMemFree frees them.
#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

class IMalloc : public IUnknown {
 public:
  virtual void* Alloc(SIZE_T size) = 0;
  virtual void* Realloc(void* block, SIZE_T size) = 0;
  virtual void Free(void* block) = 0;
  // -1: the size is not known.
  virtual SIZE_T GetSize(void* block) = 0;
  // 1: made here, -1: cannot tell.
  virtual int DidAlloc(void* block) = 0;
  virtual void HeapMinimize() = 0;

 protected:
  ~IMalloc() = default;
};
using LPMALLOC = IMalloc*;
extern const IID IID_IMalloc;
HRESULT SHGetMalloc(LPMALLOC* allocator);
void ILFree(LPITEMIDLIST list);
// The byte size of a list with its terminator (0 for null).
UINT ILGetSize(LPCITEMIDLIST list);
LPITEMIDLIST ILClone(LPCITEMIDLIST list);
LPITEMIDLIST ILCombine(LPCITEMIDLIST first, LPCITEMIDLIST second);

HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// The path of a file-system item (MAX_PATH characters; the desktop's is
// the desktop folder); FALSE (and an empty path) for the printers and the
// other folders without a path.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
// The list of an existing path; null (ERROR_FILE_NOT_FOUND) for none.
LPITEMIDLIST ILCreateFromPathA(LPCSTR path);

// What the folders tell of their items.
inline constexpr ULONG SFGAO_CANCOPY = 0x00000001;
inline constexpr ULONG SFGAO_CANMOVE = 0x00000002;
inline constexpr ULONG SFGAO_CANRENAME = 0x00000010;
inline constexpr ULONG SFGAO_CANDELETE = 0x00000020;
inline constexpr ULONG SFGAO_DROPTARGET = 0x00000100;
inline constexpr ULONG SFGAO_HIDDEN = 0x00080000;
inline constexpr ULONG SFGAO_READONLY = 0x00040000;
inline constexpr ULONG SFGAO_REMOVABLE = 0x02000000;
inline constexpr ULONG SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr ULONG SFGAO_FOLDER = 0x20000000;
inline constexpr ULONG SFGAO_FILESYSTEM = 0x40000000;
inline constexpr ULONG SFGAO_HASSUBFOLDER = 0x80000000u;

// A name as a folder gives it.
inline constexpr UINT STRRET_WSTR = 0x0000;
inline constexpr UINT STRRET_OFFSET = 0x0001;
inline constexpr UINT STRRET_CSTR = 0x0002;
struct STRRET {
  UINT uType;
  union {
    LPWSTR pOleStr;
    UINT uOffset;
    char cStr[MAX_PATH];
  };
};
inline constexpr DWORD SHGDN_NORMAL = 0x0000;
inline constexpr DWORD SHGDN_INFOLDER = 0x0001;
inline constexpr DWORD SHGDN_FOREDITING = 0x1000;
inline constexpr DWORD SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr DWORD SHGDN_FORPARSING = 0x8000;
inline constexpr DWORD SHCONTF_FOLDERS = 0x0020;
inline constexpr DWORD SHCONTF_NONFOLDERS = 0x0040;
inline constexpr DWORD SHCONTF_INCLUDEHIDDEN = 0x0080;

class IEnumIDList : public IUnknown {
 public:
  // Up to `count` lists (each for the caller to free); S_FALSE when fewer
  // were left.
  virtual HRESULT Next(ULONG count, LPITEMIDLIST* lists, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumIDList** copy) = 0;

 protected:
  ~IEnumIDList() = default;
};
extern const IID IID_IEnumIDList;

// A folder of the shell: its items are lists relative to it. Names come
// back as STRRET_CSTR; a bound folder is an IShellFolder. GetUIObjectOf
// gives one item's IExtractIconA (any item) or IContextMenu (an item of
// the file system); other objects, several items at once, views, storages
// and renaming are not kept: E_NOINTERFACE, E_NOTIMPL.
class IShellFolder : public IUnknown {
 public:
  virtual HRESULT ParseDisplayName(HWND owner, void* bindContext, LPWSTR name, ULONG* eaten, LPITEMIDLIST* list,
                                   ULONG* attributes) = 0;
  virtual HRESULT EnumObjects(HWND owner, DWORD flags, IEnumIDList** items) = 0;
  virtual HRESULT BindToObject(LPCITEMIDLIST list, void* bindContext, REFIID riid, void** object) = 0;
  virtual HRESULT BindToStorage(LPCITEMIDLIST list, void* bindContext, REFIID riid, void** object) = 0;
  // lParam 0: by name; the answer's low word is -1, 0 or 1 (HRESULT code).
  virtual HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST first, LPCITEMIDLIST second) = 0;
  virtual HRESULT CreateViewObject(HWND owner, REFIID riid, void** object) = 0;
  virtual HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* lists, ULONG* attributes) = 0;
  virtual HRESULT GetUIObjectOf(HWND owner, UINT count, LPCITEMIDLIST* lists, REFIID riid, UINT* reserved,
                                void** object) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST list, DWORD flags, STRRET* name) = 0;
  virtual HRESULT SetNameOf(HWND owner, LPCITEMIDLIST list, LPCWSTR name, DWORD flags, LPITEMIDLIST* out) = 0;

 protected:
  ~IShellFolder() = default;
};
using LPSHELLFOLDER = IShellFolder*;
extern const IID IID_IShellFolder;
HRESULT SHGetDesktopFolder(IShellFolder** folder);
// Copies a folder's name into `buffer` (size characters); a STRRET_WSTR's
// text is freed.
HRESULT StrRetToBufA(STRRET* name, LPCITEMIDLIST list, LPSTR buffer, UINT size);

// ================================================== items' user interface
//
// The pictures of the system's image lists stand at the indexes of the
// system's stock icons, so that an index names the same kind of item as
// there (the names below; the others hold a plain page).
enum SHSTOCKICONID {
  SIID_DOCNOASSOC = 0,
  SIID_FOLDER = 3,
  SIID_FOLDEROPEN = 4,
  SIID_DRIVEREMOVE = 7,
  SIID_DRIVEFIXED = 8,
  SIID_DRIVENET = 9,
  SIID_DRIVECD = 11,
  SIID_PRINTER = 16,
  SIID_MYNETWORK = 17,
  SIID_RECYCLER = 31,
};

// An item's icon: GetIconLocation names the system's picture library
// ("C:\WINDOWS\system32\shell32.dll") and the picture's index (the open
// folder's with GIL_OPENICON), flags GIL_PERCLASS; Extract gives that
// picture at the sizes asked (large in the low word, small in the high
// word; either icon pointer may be null), the icons for the caller to
// destroy. Extract answers S_FALSE for another file (the caller extracts
// it itself) and E_INVALIDARG for an index past the pictures.
inline constexpr UINT GIL_OPENICON = 0x0001;
inline constexpr UINT GIL_FORSHELL = 0x0002;
inline constexpr UINT GIL_SIMULATEDOC = 0x0001;
inline constexpr UINT GIL_PERINSTANCE = 0x0002;
inline constexpr UINT GIL_PERCLASS = 0x0004;
inline constexpr UINT GIL_NOTFILENAME = 0x0008;
class IExtractIconA : public IUnknown {
 public:
  virtual HRESULT GetIconLocation(UINT flags, LPSTR iconFile, UINT size, int* index, UINT* outFlags) = 0;
  virtual HRESULT Extract(LPCSTR iconFile, UINT index, HICON* large, HICON* small, UINT sizes) = 0;

 protected:
  ~IExtractIconA() = default;
};
extern const IID IID_IExtractIconA;

// An item's context menu. QueryContextMenu inserts at `position` the
// commands the item has, each at its fixed offset from `first` (those
// past `last` are left out), and answers a success whose code is the
// largest offset used + 1:
//   0 "&Open" (verb "open": the document opener, ShellExecuteA),
//   1 "E&xplore" (folders and drives, "explore": recorded as an opener
//     request with that verb),
//   25 "&Copy" ("copy": the item becomes the copied files),
//   26 "&Paste" (folders and drives, "paste"; grey when nothing is copied:
//     each copied file is copied into the folder, a name already there is
//     kept and folders are not copied),
//   19 "P&roperties" ("properties": recorded as an opener request).
// Open is the default command, Explore with CMF_EXPLORE; with
// CMF_DEFAULTONLY only the default command is inserted. InvokeCommand
// takes an offset (an integer verb) or a verb's name: E_INVALIDARG for
// none of the item's, E_FAIL for a grey one or a failed copy.
// GetCommandString gives an offset's verb (GCS_VERBA) or help text.
inline constexpr UINT CMF_NORMAL = 0x0000;
inline constexpr UINT CMF_DEFAULTONLY = 0x0001;
inline constexpr UINT CMF_VERBSONLY = 0x0002;
inline constexpr UINT CMF_EXPLORE = 0x0004;
inline constexpr UINT GCS_VERBA = 0x0000;
inline constexpr UINT GCS_HELPTEXTA = 0x0001;
inline constexpr UINT GCS_VALIDATEA = 0x0002;
struct CMINVOKECOMMANDINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCSTR lpVerb;  // an offset as MAKEINTRESOURCEA, or a verb's name
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  DWORD dwHotKey;
  HANDLE hIcon;
};
using LPCMINVOKECOMMANDINFO = CMINVOKECOMMANDINFO*;
class IContextMenu : public IUnknown {
 public:
  virtual HRESULT QueryContextMenu(HMENU menu, UINT position, UINT first, UINT last, UINT flags) = 0;
  virtual HRESULT InvokeCommand(LPCMINVOKECOMMANDINFO info) = 0;
  virtual HRESULT GetCommandString(UINT_PTR offset, UINT type, UINT* reserved, LPSTR name, UINT size) = 0;

 protected:
  ~IContextMenu() = default;
};
extern const IID IID_IContextMenu;

namespace platform::shell {

// The files a person copied, as the clipboard holds them for pasting
// (Windows paths). Nothing here copies from another program:
// setCopiedFiles stands for the user's Copy there.
std::vector<std::string> copiedFiles();
void setCopiedFiles(const std::vector<std::string>& files);

}  // namespace platform::shell

// ========================================================= shell links
//
// Shortcuts are files of our own format (the object CLSID_ShellLink,
// in-process, through IShellLinkA and IPersistFile): lines "Key=Value"
// below a first line "[Shortcut]", with the keys Target, Arguments,
// WorkingDirectory, Description, IconLocation and IconIndex. A text of
// MAX_PATH characters or more, or with a line break (which would make a
// line of its own in the file), is refused (E_INVALIDARG), as is a file over
// 16 KB, without the first line or with a value that long (E_FAIL); a
// missing file is HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND). File names
// reach IPersistFile as UTF-16 of the ANSI code page.
using LPCOLESTR = const WCHAR*;
using LPOLESTR = WCHAR*;

class IShellLinkA : public IUnknown {
 public:
  // The target; `data` (find data) is not filled and may be null.
  virtual HRESULT GetPath(LPSTR path, int size, void* data, DWORD flags) = 0;
  virtual HRESULT SetPath(LPCSTR path) = 0;
  virtual HRESULT GetArguments(LPSTR arguments, int size) = 0;
  virtual HRESULT SetArguments(LPCSTR arguments) = 0;
  virtual HRESULT GetWorkingDirectory(LPSTR directory, int size) = 0;
  virtual HRESULT SetWorkingDirectory(LPCSTR directory) = 0;
  virtual HRESULT GetDescription(LPSTR description, int size) = 0;
  virtual HRESULT SetDescription(LPCSTR description) = 0;
  // No icon set: an empty location and index 0 (the shell shows the
  // target's own icon).
  virtual HRESULT GetIconLocation(LPSTR iconFile, int size, int* index) = 0;
  virtual HRESULT SetIconLocation(LPCSTR iconFile, int index) = 0;

 protected:
  ~IShellLinkA() = default;
};

class IPersistFile : public IUnknown {
 public:
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
  // S_OK when changed since the last Load or Save, else S_FALSE.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;
  // A null name saves to the current file; `remember` makes the name the
  // current file.
  virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;
  virtual HRESULT SaveCompleted(LPCOLESTR fileName) = 0;
  // The current file (for the caller to free with CoTaskMemFree); S_FALSE
  // and null without one.
  virtual HRESULT GetCurFile(LPOLESTR* fileName) = 0;

 protected:
  ~IPersistFile() = default;
};

extern const CLSID CLSID_ShellLink;
extern const IID IID_IShellLinkA;
extern const IID IID_IPersistFile;

// ======================================================== dropped files
//
// Files dropped on a window that accepts them (DragAcceptFiles sets and
// clears WS_EX_ACCEPTFILES) arrive as WM_DROPFILES with an HDROP: a global
// memory block holding a DROPFILES header (the point in the window's client
// coordinates) and the file names after it, each ended by a NUL, the list
// by a second NUL; ANSI, or UTF-16 when fWide is set. The same block is the
// clipboard's and drag and drop's CF_HDROP data, so an HDROP is also the
// HGLOBAL of such data. The receiver reads it and ends the drop with
// DragFinish, which frees it. platform::shell::dropFiles stands for the
// user's drop from the shell. (The class library names the same handle
// type.)
struct DROPFILES {
  DWORD pFiles;  // offset of the first name from the block's start
  POINT pt;
  BOOL fNC;  // the point lies in the non-client area
  BOOL fWide;
};
static_assert(sizeof(DROPFILES) == 20);
struct HDROP__;
using HDROP = HDROP__*;
void DragAcceptFiles(HWND window, BOOL accept);
// Index 0xFFFFFFFF: the number of files. Else the file's length without
// its NUL (with a null buffer), or the characters copied (at most size - 1,
// terminated); 0 for an index past the files. Wide names come in the ANSI
// code page. The block may come from another process: it is read within
// its size, and a list that is not ended within it, whose names do not lie
// after the header, or that holds a name of MAX_PATH characters or more,
// counts as no files at all.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
// TRUE when the point lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace platform::shell {

// Posts WM_DROPFILES with the files at the client point; false (and no
// message) when the window does not accept files.
bool dropFiles(HWND window, POINT client, const std::vector<std::string>& files);

// A movable, zero-filled global block of DROPFILES and the names (ANSI, or
// UTF-16 from the ANSI code page with `wide`), as the shell puts files on
// the clipboard and into a drag; NULL when memory runs out.
HGLOBAL makeDropFiles(const std::vector<std::string>& files, POINT point = {}, bool nonClient = false,
                      bool wide = true);
// The names of a CF_HDROP block, read as DragQueryFileA reads them; false
// (and no names) for a block that is no such list.
bool readDropFiles(HGLOBAL block, std::vector<std::string>& files);

}  // namespace platform::shell

// ====================================================== file information
//
// Of a path (or of an item list with SHGFI_PIDL), as the shell shows it:
// the display name (a drive's "Local Disk (C:)"), the type name (the
// class's name that the extension's key of HKEY_CLASSES_ROOT names, else
// "<EXT> File"; "File Folder", "Local Disk"), the attributes (SFGAO_*), the
// index of its picture in the system's image list, and an icon (for the
// caller to destroy). With SHGFI_SYSICONINDEX the answer is the system's
// image list (small or large; the same list on every call), else 1; 0
// when the path does not exist (unless SHGFI_USEFILEATTRIBUTES, which
// takes `attributes` instead of looking).
struct SHFILEINFOA {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  CHAR szDisplayName[MAX_PATH];
  CHAR szTypeName[80];
};
DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT size, UINT flags);
inline constexpr UINT SHGFI_LARGEICON = 0x000000000;
inline constexpr UINT SHGFI_SMALLICON = 0x000000001;
inline constexpr UINT SHGFI_OPENICON = 0x000000002;
inline constexpr UINT SHGFI_SHELLICONSIZE = 0x000000004;
inline constexpr UINT SHGFI_PIDL = 0x000000008;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000000010;
inline constexpr UINT SHGFI_ICON = 0x000000100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x000000200;
inline constexpr UINT SHGFI_TYPENAME = 0x000000400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x000000800;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x000004000;

// ======================================================= folder browser
//
// A dialog of the window system, modal to the owner: a tree of the
// desktop's items (the root's drives, then their folders, filled as they
// open), the title above it, a status line with BIF_STATUSTEXT, OK and
// Cancel. The callback hears BFFM_INITIALIZED once the tree shows and
// BFFM_SELCHANGED with each newly chosen item's list; it may send
// BFFM_SETSELECTIONA (lParam a path when wParam is TRUE, else a list),
// BFFM_ENABLEOK and BFFM_SETSTATUSTEXTA to the dialog. With
// BIF_RETURNONLYFSDIRS, OK is disabled on items without a path. OK answers
// the chosen item's list (for the caller to free), its display name in
// pszDisplayName (MAX_PATH) and its picture's index in iImage; Cancel (or
// Escape, or the close box) answers null.
using BFFCALLBACK = int (*)(HWND window, UINT message, LPARAM lParam, LPARAM data);
struct BROWSEINFOA {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;
  LPSTR pszDisplayName;
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
using LPBROWSEINFOA = BROWSEINFOA*;
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info);
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
inline constexpr UINT BIF_STATUSTEXT = 0x0004;
inline constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
inline constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;
inline constexpr UINT BFFM_VALIDATEFAILEDA = 3;
inline constexpr UINT BFFM_SETSTATUSTEXTA = WM_USER + 100;
inline constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
inline constexpr UINT BFFM_SETSELECTIONA = WM_USER + 102;
// The ids of the browser's controls, for tests that drive it.
inline constexpr int kBrowseTreeId = 0x3741;
inline constexpr int kBrowseTitleId = 0x3742;
inline constexpr int kBrowseStatusId = 0x3743;

namespace platform::shell {

// The notification icons of this process, oldest first.
struct TrayIcon {
  HWND window = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::string tip;
};
std::vector<TrayIcon> trayIcons();

}  // namespace platform::shell

// ====================================================== file operations
//
// SHFileOperationA copies, moves, deletes and renames the files and folders
// of pFrom (names one after another, each NUL-ended, with one more NUL at
// the end; a name may hold '*' and '?' in its last part) through the
// layer's file calls, so every path lies in the root: a path that leaves
// it fails, and so does one that a link would lead out of it. A link is
// taken as itself: deleted, moved and renamed as the link, never entered;
// copying one copies the file it leads to when that lies in the root, and
// a link to a folder is not copied (ERROR_ACCESS_DENIED).
//
// pTo (same form) is, for a copy or a move, one folder or name, or with
// FOF_MULTIDESTFILES one target per source; null or empty is the current
// folder. An existing folder receives the sources under their names; a
// missing target is the new name of a single source, or a folder to make
// for several (and missing folders above a target are made). A folder
// onto an existing folder merges into it. Copying a file onto itself
// makes "Copy of <name>"; a folder into itself fails with
// ERROR_SHARING_VIOLATION before anything is done. FO_RENAME takes one
// source and a new name in the same folder (a bare name or a full path);
// an existing name fails with ERROR_ALREADY_EXISTS.
//
// FO_DELETE removes for good, a folder with all it holds; with
// FOF_ALLOWUNDO it moves each item into the root's recycle folder instead
// (platform::shell::recycledItems). FOF_FILESONLY makes a wildcard take
// files only.
//
// Questions are message boxes owned by hwnd (MessageBoxA, so the root's
// setting "messagebox" answers them too): without FOF_NOCONFIRMATION the
// delete ("Confirm File Delete", Yes/No), each existing file or folder of
// a copy or move ("Confirm File Replace", "Confirm Folder Replace":
// Yes replaces, No skips that item, Cancel stops) and, without
// FOF_NOCONFIRMMKDIR too, a folder to make ("Confirm Folder Create",
// Yes/No). FOF_RENAMEONCOLLISION gives a colliding target the name
// "Copy of <name>" ("Copy (2) of <name>" ...) instead of asking. An error
// stops the operation and, without FOF_NOERRORUI, is shown ("Error Copying
// File or Folder" ...). No progress window is shown here, so FOF_SILENT
// and FOF_SIMPLEPROGRESS change nothing (they silence no question).
//
// Answers 0 when everything asked for was done or skipped by an answer,
// else the Win32 error of the step that failed (ERROR_FILE_NOT_FOUND for a
// missing source, ERROR_INVALID_PARAMETER for a bad request, ERROR_CANCELLED
// when the user cancelled). fAnyOperationsAborted is TRUE when an answer
// skipped or cancelled anything. hNameMappings is never filled.
using FILEOP_FLAGS = WORD;
struct SHFILEOPSTRUCTA {
  HWND hwnd;
  UINT wFunc;
  LPCSTR pFrom;
  LPCSTR pTo;
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  LPCSTR lpszProgressTitle;
};
using LPSHFILEOPSTRUCTA = SHFILEOPSTRUCTA*;
int SHFileOperationA(LPSHFILEOPSTRUCTA operation);
inline constexpr UINT FO_MOVE = 0x0001;
inline constexpr UINT FO_COPY = 0x0002;
inline constexpr UINT FO_DELETE = 0x0003;
inline constexpr UINT FO_RENAME = 0x0004;
inline constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;
inline constexpr FILEOP_FLAGS FOF_CONFIRMMOUSE = 0x0002;
inline constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
inline constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008;
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
inline constexpr FILEOP_FLAGS FOF_WANTMAPPINGHANDLE = 0x0020;
inline constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
inline constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;
inline constexpr FILEOP_FLAGS FOF_SIMPLEPROGRESS = 0x0100;
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;
inline constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;
inline constexpr FILEOP_FLAGS FOF_NOCOPYSECURITYATTRIBS = 0x0800;
inline constexpr FILEOP_FLAGS FOF_NORECURSION = 0x1000;

namespace platform::shell {

// What the recycle folder holds: each deleted item's original Windows path
// and where it lies now (a host path under "<root>/recycle"), oldest first.
struct RecycledItem {
  std::string original;
  std::string hostPath;
};
std::vector<RecycledItem> recycledItems();

}  // namespace platform::shell

// ======================================================= change notices
//
// SHChangeNotifyRegister makes the window hear of changes below the
// entries' folders (an entry's item list; the desktop's, the empty list,
// is every drive of the root): the folder itself and its items, and with
// fRecursive everything below. Each notice of one of the events asked for
// is posted as `message` with wParam pointing to two item lists (the item
// and, for a rename, its new name; the second null otherwise) and lParam
// the event. The lists stay valid until 1024 later notices of the
// registration were posted, or until it ends.
//
// Sources: SHCNRF_InterruptLevel are the changes of the file system, seen
// with inotify in the root's drives, whoever made them (another process
// too): SHCNE_CREATE and SHCNE_MKDIR, SHCNE_DELETE and SHCNE_RMDIR,
// SHCNE_RENAMEITEM and SHCNE_RENAMEFOLDER (a name moved in from outside
// the folders watched is made, one moved out is deleted), SHCNE_UPDATEITEM
// (a file written and closed, or a file's or folder's attributes
// changed), SHCNE_UPDATEDIR of a watched folder when notices were lost,
// SHCNE_DRIVEADD and
// SHCNE_DRIVEREMOVED for a drive's folder of the root. SHCNRF_ShellLevel
// are the announcements of SHChangeNotify by any process of the root.
// Answers the registration's id, 0 (ERROR_INVALID_PARAMETER) for no
// window of this process, no entries or no source; ERROR_TOO_MANY_OPEN_FILES when the
// host gives no more watches.
#pragma pack(push, 1)
struct SHChangeNotifyEntry {
  PCIDLIST_ABSOLUTE pidl;
  BOOL fRecursive;
};
#pragma pack(pop)
ULONG SHChangeNotifyRegister(HWND window, int sources, LONG events, UINT message, int entryCount,
                             const SHChangeNotifyEntry* entries);
// FALSE for an id that is not registered.
BOOL SHChangeNotifyDeregister(ULONG id);
// Announces a change to the registrations of every process of the root
// (item1 and item2 item lists with SHCNF_IDLIST, paths with SHCNF_PATHA;
// other kinds are ignored). With SHCNF_FLUSH it returns once this process's
// registrations have had the notice posted.
void SHChangeNotify(LONG event, UINT flags, LPCVOID item1, LPCVOID item2);
inline constexpr int SHCNRF_InterruptLevel = 0x0001;
inline constexpr int SHCNRF_ShellLevel = 0x0002;
inline constexpr int SHCNRF_RecursiveInterrupt = 0x1000;
inline constexpr int SHCNRF_NewDelivery = 0x8000;
inline constexpr LONG SHCNE_RENAMEITEM = 0x00000001;
inline constexpr LONG SHCNE_CREATE = 0x00000002;
inline constexpr LONG SHCNE_DELETE = 0x00000004;
inline constexpr LONG SHCNE_MKDIR = 0x00000008;
inline constexpr LONG SHCNE_RMDIR = 0x00000010;
inline constexpr LONG SHCNE_MEDIAINSERTED = 0x00000020;
inline constexpr LONG SHCNE_MEDIAREMOVED = 0x00000040;
inline constexpr LONG SHCNE_DRIVEREMOVED = 0x00000080;
inline constexpr LONG SHCNE_DRIVEADD = 0x00000100;
inline constexpr LONG SHCNE_NETSHARE = 0x00000200;
inline constexpr LONG SHCNE_NETUNSHARE = 0x00000400;
inline constexpr LONG SHCNE_ATTRIBUTES = 0x00000800;
inline constexpr LONG SHCNE_UPDATEDIR = 0x00001000;
inline constexpr LONG SHCNE_UPDATEITEM = 0x00002000;
inline constexpr LONG SHCNE_SERVERDISCONNECT = 0x00004000;
inline constexpr LONG SHCNE_UPDATEIMAGE = 0x00008000;
inline constexpr LONG SHCNE_DRIVEADDGUI = 0x00010000;
inline constexpr LONG SHCNE_RENAMEFOLDER = 0x00020000;
inline constexpr LONG SHCNE_FREESPACE = 0x00040000;
inline constexpr LONG SHCNE_ASSOCCHANGED = 0x08000000;
inline constexpr LONG SHCNE_ALLEVENTS = 0x7FFFFFFF;
inline constexpr UINT SHCNF_IDLIST = 0x0000;
inline constexpr UINT SHCNF_PATHA = 0x0001;
inline constexpr UINT SHCNF_PRINTERA = 0x0002;
inline constexpr UINT SHCNF_DWORD = 0x0003;
inline constexpr UINT SHCNF_TYPE = 0x00FF;
inline constexpr UINT SHCNF_FLUSH = 0x1000;
inline constexpr UINT SHCNF_FLUSHNOWAIT = 0x2000;

// ====================================================== ShellExecuteExA
//
// ShellExecuteA with a record: the same checks and the same record of the
// request (platform::shell::requests, and the root's "shell/opened.log").
// A file given as an item list (SEE_MASK_IDLIST, lpFile null) is that
// list's path. Nothing is started: hProcess is null even with
// SEE_MASK_NOCLOSEPROCESS. hInstApp receives 42 or the SE_ERR_ number; a
// failure answers FALSE with the last error. cbSize must be the record's
// size (ERROR_INVALID_PARAMETER).
struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFOA = SHELLEXECUTEINFOA*;
BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);
inline constexpr ULONG SEE_MASK_CLASSNAME = 0x00000001;
inline constexpr ULONG SEE_MASK_CLASSKEY = 0x00000003;
inline constexpr ULONG SEE_MASK_IDLIST = 0x00000004;
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_FLAG_DDEWAIT = 0x00000100;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// ============================================================ networking
//
// The Windows network of the root's setting "netshares" (see the item
// lists): WNetGetProviderNameA names its provider (WNNC_NET_LANMAN only,
// else ERROR_NOT_SUPPORTED); WNetGetResourceParentA gives a resource's
// parent: a share's ("\\SERVER\share") is its server ("\\SERVER"), a
// server's its domain ("DOMAIN"), a domain's the provider (lpRemoteName
// null). The answer is a NETRESOURCEA followed by its texts in `buffer`;
// a size too small answers ERROR_MORE_DATA with the size needed. A name
// the setting does not know: ERROR_BAD_NET_NAME; a provider other than
// the network's: ERROR_BAD_NET_NAME too; null arguments:
// ERROR_INVALID_PARAMETER. Sizes are in bytes.
struct NETRESOURCEA {
  DWORD dwScope;
  DWORD dwType;
  DWORD dwDisplayType;
  DWORD dwUsage;
  LPSTR lpLocalName;
  LPSTR lpRemoteName;
  LPSTR lpComment;
  LPSTR lpProvider;
};
using LPNETRESOURCEA = NETRESOURCEA*;
inline constexpr DWORD WNNC_NET_LANMAN = 0x00020000;
inline constexpr DWORD RESOURCETYPE_DISK = 0x00000001;
inline constexpr DWORD RESOURCEDISPLAYTYPE_GENERIC = 0x00000000;
inline constexpr DWORD RESOURCEDISPLAYTYPE_DOMAIN = 0x00000001;
inline constexpr DWORD RESOURCEDISPLAYTYPE_SERVER = 0x00000002;
inline constexpr DWORD RESOURCEDISPLAYTYPE_SHARE = 0x00000003;
inline constexpr DWORD RESOURCEDISPLAYTYPE_NETWORK = 0x00000006;
inline constexpr DWORD RESOURCEUSAGE_CONNECTABLE = 0x00000001;
inline constexpr DWORD RESOURCEUSAGE_CONTAINER = 0x00000002;
DWORD WNetGetProviderNameA(DWORD netType, LPSTR providerName, LPDWORD size);
DWORD WNetGetResourceParentA(LPNETRESOURCEA resource, LPVOID buffer, LPDWORD size);
