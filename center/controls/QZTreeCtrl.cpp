/*
 * Shows the shell's folders as a tree that is read one level at a time, and tells the parent
 * window which folder is chosen. Every inserted item carries a tagTVITEMDATA block with its parent
 * shell folder and its relative and absolute ID lists; OnDeleteItem gives the block back. A level
 * is read when its item is first expanded or selected, and TVIS_EXPANDEDONCE marks it as read.
 * Some path searches open levels on their way, while GetItemFromFolderPath looks only at levels
 * already read. RefreshTreeCtrl applies shell change events on top of this, and m_bQuiet keeps the
 * tree's own selection changes from reaching the parent.
 */
#include "center/controls/QZTreeCtrl.h"

#include "center/controls/GUIListCtrl.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/UtilityExports.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text is registered as a window message in the constructor. Windows gives the same number to
// everyone who registers the same text, so a parent that wants the report must register exactly
// this one.
constexpr char kFolderSelected[] = "FolderSelected";
constexpr char kCenterKey[] = "AIO";
constexpr char kTreeDefaultDirValue[] = "DefaultDir";
// WNetGetResourceParent's climb: its buffer and the most levels taken.
constexpr DWORD kResourceBuffer = 1000;
constexpr int kMostNetworkLevels = 100;
constexpr int kCreateAttempts = 8;
constexpr char kNetHood[] = "NETHOOD";
// The tree's own: a child found by its text on the tree's thread (lParam a
// ChildQuery*), answered with the item or null.
constexpr UINT kMsgChildWithText = WM_APP + 0x171;

// Lives on the stack of the thread that asks. SendMessage returns only after the answer, so both
// members stay valid while the tree's thread reads them.
struct ChildQuery {
  HTREEITEM parent;
  const CString* text;
};

// An empty `part` is contained in nothing. Callers pass the selected folder's path or a special
// folder's path, which can be empty, and must not get a match then.
bool containsNoCase(const CString& text, const CString& part) {
  CString upperText = text;
  CString upperPart = part;
  upperText.MakeUpper();
  upperPart.MakeUpper();
  return !upperPart.IsEmpty() && upperText.Find(upperPart) >= 0;
}

// Compares characters, not folder names: "C:\Desktop" starts with "C:\Desk". Callers that mean
// "inside this folder" append the separator to `start` first.
bool startsWithNoCase(const CString& text, const CString& start) {
  return text.GetLength() >= start.GetLength() && text.Left(start.GetLength()).CompareNoCase(start) == 0;
}

// The path's names after its first `skip` characters (separators dropped).
std::vector<CString> componentsOf(const CString& path, int skip = 0) {
  std::vector<CString> parts;
  int position = 0;
  const CString rest = path.Mid(skip);
  // Tokenize sets the position to a negative value once no name is left, which ends the loop.
  // "C:\a\b" gives "C:", "a", "b"; with a skip of 3 it gives "a", "b".
  for (CString part = rest.Tokenize("\\", position); position >= 0; part = rest.Tokenize("\\", position))
    if (!part.IsEmpty()) parts.push_back(part);
  return parts;
}

CString withoutTrailingSeparator(CString path) {
  // Two steps in this order: "C:\a\" loses its separator and becomes "C:\a", while a bare drive
  // root "C:\" falls to the second test and becomes "C:". Code that follows a call must therefore
  // expect a drive as two characters.
  if (path.GetLength() > 3 && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  if (path.GetLength() == 3 && path[2] == '\\') path = path.Left(2);
  return path;
}

CString parentFolderOf(const CString& path) {
  const int last = path.ReverseFind('\\');
  if (last < 0) return CString();
  // A separator at index 2 belongs to the drive root and is kept: the parent of "C:\a" is "C:\",
  // that of "C:\a\b" is "C:\a".
  return last == 2 ? path.Left(3) : path.Left(last);
}

CString lastComponentOf(const CString& path) {
  const int last = path.ReverseFind('\\');
  return last < 0 ? path : path.Mid(last + 1);
}

// What the shell shows for a path ("Local Disk (C:)" for "C:\").
CString displayNameOfPath(const CString& path) {
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_DISPLAYNAME)) return CString();
  return CString(info.szDisplayName);
}

CString displayNameOfList(LPCITEMIDLIST list) {
  SHFILEINFOA info{};
  // With SHGFI_PIDL the shell takes the first argument as an ID list instead of a path, hence the
  // cast. This also names items that have no path.
  if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME))
    return CString();
  return CString(info.szDisplayName);
}

CString specialFolderName(int csidl) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return CString();
  const CString name = displayNameOfList(list);
  // The shell allocates the list for the caller, so it is freed here once its name has been read.
  ILFree(list);
  return name;
}

CString specialFolderPath(int csidl) {
  char path[MAX_PATH] = {};
  // FALSE asks the shell not to create the folder when it is missing. A folder without a path
  // gives an empty string, which callers test for.
  return SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) ? CString(path) : CString();
}

bool isFolderPath(const CString& path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The drive root "X:\" of a path, or empty.
CString driveRootOf(const CString& path) {
  // "E:\Photos" gives "E:\". A network path has no colon at index 1 and gives an empty string.
  if (path.GetLength() < 2 || path[1] != ':') return CString();
  return path.Left(2) + "\\";
}

// A drive's item text ends in "(X:)": its letter lies three characters
// before the end.
bool textNamesDrive(const CString& text, char letter) {
  // "Local Disk (C:)" has 15 characters, so index 12 is the letter. The cast to unsigned char is
  // needed because toupper is undefined for negative char values, which letters outside ASCII can
  // have.
  return text.GetLength() >= 3 && std::toupper(static_cast<unsigned char>(text[text.GetLength() - 3])) ==
                                      std::toupper(static_cast<unsigned char>(letter));
}

// The small icon of a listed item whose file attributes are known: the
// shell is not asked to read them once more for each of its two icons.
int iconOfListed(LPITEMIDLIST absolute, DWORD fileAttributes, UINT flags) {
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), fileAttributes, &info, sizeof info,
                      flags | SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
    return -1;
  return info.iIcon;
}

// Order of two siblings as the shell folder defines it; the arguments are the items' lParam
// values. Siblings share their parent folder, so the first one's is asked. Missing data or a
// failed comparison counts as equal.
int CALLBACK compareTreeItems(LPARAM first, LPARAM second, LPARAM) {
  const auto* a = reinterpret_cast<const tagTVITEMDATA*>(first);
  const auto* b = reinterpret_cast<const tagTVITEMDATA*>(second);
  if (!a || !b || !a->lpsfParent) return 0;
  const HRESULT order = a->lpsfParent->CompareIDs(0, a->lpi, b->lpi);
  if (FAILED(order)) return 0;
  // CompareIDs puts its answer in the low 16 bits as a signed number. Without the cast to short,
  // 0xFFFF would read as 65535 instead of -1 and reverse the order.
  return static_cast<short>(order & 0xFFFF);
}

}  // namespace

// The reflected entries are notifications that the control sends to its parent and that the
// parent's class hands back, so the tree can fill and clear itself without help from its host.
BEGIN_MESSAGE_MAP(CQZTreeCtrl, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_GETDISPINFOA, OnGetDispInfo)
ON_NOTIFY_REFLECT(TVN_DELETEITEMA, OnDeleteItem)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelChanged)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
ON_COMMAND(CQZTreeCtrl::kPasteCommand, OnPaste)
ON_MESSAGE(kMsgChildWithText, OnChildWithText)
END_MESSAGE_MAP()

CQZTreeCtrl::CQZTreeCtrl() : m_nFolderSelected(RegisterWindowMessageA(kFolderSelected)) {}

CQZTreeCtrl::~CQZTreeCtrl() = default;

BOOL CQZTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CQZTreeCtrl::Create(const RECT& rect, CWnd* parent) {
  const DWORD style =
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  // A failed creation is tried again after a second. Eight tries have seven pauses, so a lasting
  // failure blocks the caller for at least seven seconds before it gets FALSE.
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    if (attempt > 0) Sleep(1000);
    if (CTreeCtrl::Create(style, rect, parent, kControlId)) return TRUE;
  }
  return FALSE;
}

void CQZTreeCtrl::InitTreeCtrl() {
  SHFILEINFOA info{};
  // With SHGFI_SYSICONINDEX the call returns the system's own image list, and the icon numbers
  // stored in the items are indexes into it. The list is shared and belongs to the system, so it
  // must not be destroyed here.
  const auto images =
      reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (images) SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

// ============================================================== items

tagTVITEMDATA* CQZTreeCtrl::dataOf(HTREEITEM item) const {
  // The pointer returned is borrowed from the item and dies with it in OnDeleteItem. Read it again
  // after anything that may delete items.
  if (!item) return nullptr;
  TVITEMA read{};
  read.mask = TVIF_PARAM | TVIF_HANDLE;
  read.hItem = item;
  if (!SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read))) return nullptr;
  return reinterpret_cast<tagTVITEMDATA*>(read.lParam);
}

LPSHELLFOLDER CQZTreeCtrl::GetParentShellFolder(HTREEITEM item) {
  tagTVITEMDATA* data = dataOf(item);
  return data ? data->lpsfParent : nullptr;
}

LPITEMIDLIST CQZTreeCtrl::GetRelativeIDLIST(HTREEITEM item) {
  tagTVITEMDATA* data = dataOf(item);
  return data ? data->lpi : nullptr;
}

LPITEMIDLIST CQZTreeCtrl::GetFullyQualifiedID(HTREEITEM item) {
  tagTVITEMDATA* data = dataOf(item);
  return data ? data->lpifq : nullptr;
}

UINT CQZTreeCtrl::stateOf(HTREEITEM item, UINT mask) const {
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

void CQZTreeCtrl::setState(HTREEITEM item, UINT state, UINT mask) {
  TVITEMA change{};
  change.mask = TVIF_STATE | TVIF_HANDLE;
  change.hItem = item;
  change.state = state;
  change.stateMask = mask;
  SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

// The button is set by hand because children are read late: an unread folder has no child items,
// yet it must show that it can be opened.
void CQZTreeCtrl::SetPlusButtonState(HTREEITEM item, int on) {
  TVITEMA change{};
  change.mask = TVIF_CHILDREN | TVIF_HANDLE;
  change.hItem = item;
  change.cChildren = on ? 1 : 0;
  SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

void CQZTreeCtrl::DeleteAllSubItems(HTREEITEM item) {
  if (!item) return;
  // Starts from the first child again each time, since the handle just deleted can't be asked for
  // its sibling. Each deletion sends TVN_DELETEITEM, through which OnDeleteItem frees the data.
  for (HTREEITEM child = GetChildItem(item); child; child = GetChildItem(item))
    SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
}

HTREEITEM CQZTreeCtrl::childWithText(HTREEITEM parent, const CString& text) const {
  // From another thread (a worker filling the tree) each sibling's text
  // and the next sibling would be two calls across threads: the whole
  // search is one there.
  if (m_hWnd && ::GetWindowThreadProcessId(m_hWnd, nullptr) != ::GetCurrentThreadId()) {
    // The call waits until the tree's thread has answered, so the caller must not hold anything
    // that thread is waiting for. OnChildWithText calls this method again there, where the thread
    // numbers agree and the loop below runs directly.
    ChildQuery query{parent, &text};
    return reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, kMsgChildWithText, 0, reinterpret_cast<LPARAM>(&query)));
  }
  // The comparison ignores case, and of several children with the same text the first one wins.
  for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child))
    if (GetItemText(child).CompareNoCase(text) == 0) return child;
  return nullptr;
}

LRESULT CQZTreeCtrl::OnChildWithText(WPARAM, LPARAM lParam) {
  const auto* query = reinterpret_cast<const ChildQuery*>(lParam);
  if (!query || !query->text) return 0;
  return reinterpret_cast<LRESULT>(childWithText(query->parent, *query->text));
}

// Opens the shell folder behind an item; the caller must Release the result. The root has no
// parent folder to bind through and gets the desktop folder instead. Null comes back for other
// items without data and for folders that can't be bound.
LPSHELLFOLDER CQZTreeCtrl::bindFolder(HTREEITEM item) {
  tagTVITEMDATA* data = dataOf(item);
  LPSHELLFOLDER folder = nullptr;
  if (!data || !data->lpsfParent) {
    if (item != GetRootItem() || FAILED(SHGetDesktopFolder(&folder))) return nullptr;
    return folder;
  }
  if (FAILED(data->lpsfParent->BindToObject(data->lpi, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
    return nullptr;
  return folder;
}

void CQZTreeCtrl::sortChildren(HTREEITEM item) {
  TVSORTCB sort{};
  sort.hParent = item;
  // The callback receives lParam values, so the children must carry tagTVITEMDATA pointers there,
  // as insertFolderItem stores them.
  sort.lpfnCompare = &compareTreeItems;
  SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

BOOL CQZTreeCtrl::fillChildren(HTREEITEM item) {
  LPSHELLFOLDER folder = bindFolder(item);
  if (!folder) return FALSE;
  tagTVITEMDATA* data = dataOf(item);
  const BOOL filled = FillTreeView(folder, data ? data->lpifq : nullptr, item);
  // Can be released at once: every item inserted from this folder took a reference of its own.
  folder->Release();
  if (filled) sortChildren(item);
  return filled;
}

void CQZTreeCtrl::GetNormalAndSelectedIcons(ITEMIDLIST* absolute, TVITEMA* item) {
  // The two icons differ by SHGFI_OPENICON: a folder is drawn closed until it is selected, then
  // open.
  item->iImage = GetItemIcon(absolute, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  item->iSelectedImage = GetItemIcon(absolute, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
}

CString CQZTreeCtrl::desktopPath() const { return specialFolderPath(CSIDL_DESKTOPDIRECTORY); }

BOOL CQZTreeCtrl::IsPathExist(CString path) {
  CString upper = path;
  upper.MakeUpper();
  // Network paths and anything under a NETHOOD folder are refused before the disk is touched.
  // "\\server\share" therefore gives FALSE without a request going out over the network.
  if (path.Find("\\\\") >= 0 || upper.Find(kNetHood) >= 0) return FALSE;
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

BOOL CQZTreeCtrl::GetSelectedFolderPath(CString& out, HTREEITEM item) {
  if (!item) item = GetSelectedItem();
  tagTVITEMDATA* data = dataOf(item);
  // The root is turned away here because it has no parent folder; callers that need its path use
  // desktopPath(). On every FALSE `out` keeps its former value.
  if (!data || !data->lpsfParent) return FALSE;
  // Bound only to learn whether the folder can be opened at all, then released unused.
  LPSHELLFOLDER folder = bindFolder(item);
  if (!folder) return FALSE;
  folder->Release();
  // The mask works both ways: it names the attributes wanted and comes back with those the item
  // has. Items that are not part of the file system have no path and end here.
  ULONG attributes = SFGAO_FILESYSTEM;
  LPCITEMIDLIST lists[] = {data->lpi};
  if (FAILED(data->lpsfParent->GetAttributesOf(1, lists, &attributes)) || !(attributes & SFGAO_FILESYSTEM))
    return FALSE;
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(data->lpifq, path)) return FALSE;
  out = path;
  return TRUE;
}

HTREEITEM CQZTreeCtrl::GetMyCompNodeItem() {
  HTREEITEM root = GetRootItem();
  if (!root) return nullptr;
  expandItem(root);
  LPITEMIDLIST computer = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer)) || !computer) return nullptr;
  HTREEITEM found = nullptr;
  // The ID lists are compared byte for byte instead of by text, because the item's label depends
  // on the language of Windows and can be renamed. The root is expanded first, otherwise it might
  // have no children to compare.
  const UINT size = GetSize(computer);
  for (HTREEITEM child = GetChildItem(root); child && !found; child = GetNextSiblingItem(child)) {
    LPITEMIDLIST absolute = GetFullyQualifiedID(child);
    if (absolute && GetSize(absolute) == size && std::memcmp(absolute, computer, size) == 0) found = child;
  }
  ILFree(computer);
  return found;
}

// ============================================================ filling

void CQZTreeCtrl::PopulateTree() {
  DeleteAllItems();
  // These handles belong to the items just deleted and must not be carried over into the new tree.
  m_hSelectedItem = nullptr;
  m_hNetworkItem = m_hProviderItem = m_hProviderParent = nullptr;
  LPMALLOC allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return;
  auto* data = static_cast<tagTVITEMDATA*>(allocator->Alloc(sizeof(tagTVITEMDATA)));
  if (!data) return;
  // A null parent folder is what marks the root throughout: bindFolder, GetSelectedFolderPath and
  // OnSelChanged all test for it.
  data->lpsfParent = nullptr;
  data->lpi = CreatePidl(2);
  data->lpifq = CreatePidl(2);
  // IMalloc's Free ignores null, so both lists can be passed whichever allocation failed.
  if (!data->lpi || !data->lpifq) {
    allocator->Free(data->lpi);
    allocator->Free(data->lpifq);
    allocator->Free(data);
    return;
  }
  CString name = displayNameOfList(data->lpifq);
  TVINSERTSTRUCTA insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = name.GetBuffer();
  // Claims a child so that the root gets its button; the children themselves are read when it is
  // first expanded or selected.
  insert.item.cChildren = 1;
  insert.item.lParam = reinterpret_cast<LPARAM>(data);
  GetNormalAndSelectedIcons(data->lpifq, &insert.item);
  HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  name.ReleaseBuffer();
  // Without an item there will be no TVN_DELETEITEM to free the block, so it has to be freed here.
  if (!root) {
    allocator->Free(data->lpi);
    allocator->Free(data->lpifq);
    allocator->Free(data);
    return;
  }
  sortChildren(root);
}

// Adds one folder and settles who owns what. `absolute` is taken over in every case: the item
// keeps it, or it is freed here. `item` is copied and stays the caller's. A null result with
// outOfMemory set means that the data could not be allocated; null without it means that the
// control refused the item.
HTREEITEM CQZTreeCtrl::insertFolderItem(LPSHELLFOLDER folder, LPITEMIDLIST item, LPITEMIDLIST absolute,
                                        HTREEITEM parent, HTREEITEM after, char* name, ULONG attributes,
                                        bool& outOfMemory, DWORD fileAttributes) {
  outOfMemory = false;
  LPMALLOC allocator = nullptr;
  auto* data = SUCCEEDED(SHGetMalloc(&allocator)) && allocator
                   ? static_cast<tagTVITEMDATA*>(allocator->Alloc(sizeof(tagTVITEMDATA)))
                   : nullptr;
  LPITEMIDLIST relative = data ? CopyITEMID(allocator, item) : nullptr;
  if (!relative) {
    if (data) allocator->Free(data);
    if (allocator) allocator->Free(absolute);
    outOfMemory = true;
    return nullptr;
  }
  // Each item holds its own reference to the parent folder, which OnDeleteItem releases. The
  // caller can therefore release the folder after the fill.
  folder->AddRef();
  data->lpsfParent = folder;
  data->lpi = relative;
  data->lpifq = absolute;
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = name;
  // The button follows the shell's SFGAO_HASSUBFOLDER, so the folder need not be opened to find
  // out.
  insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
  insert.item.lParam = reinterpret_cast<LPARAM>(data);
  // With known attributes the shell picks the icon for that kind of item without reading it from
  // disk, which matters when a folder has many entries. Otherwise the icons are asked for item by
  // item.
  if (fileAttributes != INVALID_FILE_ATTRIBUTES) {
    insert.item.iImage = iconOfListed(absolute, fileAttributes, 0);
    insert.item.iSelectedImage = iconOfListed(absolute, fileAttributes, SHGFI_OPENICON);
  } else {
    GetNormalAndSelectedIcons(absolute, &insert.item);
  }
  HTREEITEM inserted = reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  if (!inserted) {
    folder->Release();
    allocator->Free(relative);
    allocator->Free(absolute);
    allocator->Free(data);
  }
  return inserted;
}

// Appends the folders of one level below `parent`. It neither clears children nor looks for
// duplicates, so it must run once per unread level. FALSE means that the listing could not start;
// a listing that breaks off midway still gives TRUE and keeps the items already inserted.
BOOL CQZTreeCtrl::FillTreeView(IShellFolder* folder, ITEMIDLIST* parentAbsolute, HTREEITEM parent) {
  if (!folder) return FALSE;
  LPMALLOC allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return FALSE;
  DWORD flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  const auto version = CRegistry::GetOSVer();
  // On these two systems hidden entries are asked for as well. Hidden folders on a disk are still
  // dropped by the SFGAO_HIDDEN test in the loop.
  if (version == CRegistry::OS_WIN98 || version == CRegistry::OS_WINME) flags |= SHCONTF_INCLUDEHIDDEN;
  IEnumIDList* items = nullptr;
  if (FAILED(folder->EnumObjects(m_hWnd, flags, &items)) || !items) return FALSE;

  // Asked once before the loop, since the same names are compared with every entry. They come from
  // the shell in the user's language, so no fixed text would do.
  const CString recycleBin = specialFolderName(CSIDL_BITBUCKET);
  const CString internet = specialFolderName(CSIDL_INTERNET);
  const CString controlPanel = specialFolderName(CSIDL_CONTROLS);
  const CString fontsPath = specialFolderPath(CSIDL_FONTS);
  const CString fontsName = lastComponentOf(fontsPath);
  CString recycled;
  recycled.LoadString(kRecycledName);

  HTREEITEM previous = TVI_FIRST;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    LPITEMIDLIST absolute = ConcatPidls(parentAbsolute, item);
    if (!absolute) {
      allocator->Free(item);
      break;
    }
    bool skip = false;
    char path[MAX_PATH] = {};
    const bool hasPath = SHGetPathFromIDListA(absolute, path) != FALSE;
    // One look at the item tells what is not shown (files, hidden folders
    // of the disks) and whether it has folders of its own.
    ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_HIDDEN | SFGAO_FILESYSTEM;
    LPCITEMIDLIST lists[] = {item};
    if (FAILED(folder->GetAttributesOf(1, lists, &attributes)) || !(attributes & SFGAO_FOLDER)) skip = true;
    // "C:\" has three characters and doesn't count as lying on a disk, so a drive is listed even
    // when it is marked hidden and keeps its own icon. "C:\Temp" does count.
    const bool onDisk = hasPath && std::strlen(path) > 3;
    if (onDisk && (attributes & SFGAO_HIDDEN)) skip = true;
    // A folder of a drive gets its icons as a directory.
    const DWORD fileAttributes = onDisk && path[1] == ':' && (attributes & SFGAO_FILESYSTEM)
                                     ? static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY)
                                     : INVALID_FILE_ATTRIBUTES;
    char name[MAX_PATH] = {};
    if (!skip) {
      // An entry that can't be named ends the whole listing, not just its own turn. Both lists are
      // still owned here and are freed before leaving.
      if (!GetName(folder, item, SHGDN_NORMAL, name)) {
        allocator->Free(absolute);
        allocator->Free(item);
        break;
      }
      const CString text(name);
      if (text.CompareNoCase(recycleBin) == 0 || (!recycled.IsEmpty() && text.CompareNoCase(recycled) == 0) ||
          text.CompareNoCase(internet) == 0 || text.CompareNoCase(controlPanel) == 0)
        skip = true;
      // The fonts folder is known by its path; an entry that has none is compared by the folder's
      // last name instead.
      if (hasPath && !fontsPath.IsEmpty() && CString(path).CompareNoCase(fontsPath) == 0) skip = true;
      if (!hasPath && !fontsName.IsEmpty() && text.CompareNoCase(fontsName) == 0) skip = true;
    }
    if (skip) {
      // A skipped entry never reached insertFolderItem, so its absolute list has to be freed here
      // along with the relative one.
      allocator->Free(absolute);
      allocator->Free(item);
      continue;
    }
    bool outOfMemory = false;
    HTREEITEM inserted =
        insertFolderItem(folder, item, absolute, parent, previous, name, attributes, outOfMemory, fileAttributes);
    // From here on `absolute` is no longer this method's to free, whatever the outcome; only the
    // entry itself remains.
    if (outOfMemory) {
      allocator->Free(item);
      break;
    }
    // The next item goes after the last one that was really inserted. If one was refused, the
    // former anchor still holds.
    if (inserted) previous = inserted;
    allocator->Free(item);
  }
  items->Release();
  return TRUE;
}

void CQZTreeCtrl::PopulateTreeCtrlAndExpand(CString& startFolder, int quiet) {
  // With the flag set OnSelChanged only records the selection and the parent hears nothing. The
  // flag is cleared at the end, so the quiet lasts for this call alone.
  if (quiet) m_bQuiet = 1;
  PopulateTree();
  // Both names must be known before TunnelTree runs: ChkForNetworkItem recognises the network
  // items by comparing their texts with them.
  GetMyNetworkPlacesFriendlyName();
  GetNetworkProviderName();
  if (!startFolder.IsEmpty())
    std::snprintf(m_szStartFolder, sizeof m_szStartFolder, "%s", static_cast<LPCSTR>(startFolder));
  CString chosen(m_szStartFolder);
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    // Read access only: a user without administrator rights reads it too.
    if (registry.Open(nullptr, kCenterKey, 0, KEY_READ)) {
      char stored[MAX_PATH + 1] = {};
      // One byte is held back so that the buffer keeps a final NUL. The length is then taken with
      // strnlen, as a stored text need not fill the size reported.
      DWORD size = sizeof stored - 1;
      registry.Read(reinterpret_cast<BYTE*>(stored), &size, nullptr, kTreeDefaultDirValue);
      const CString folder(stored, static_cast<int>(strnlen(stored, size)));
      // Refused, never cut: a folder of MAX_PATH characters or more names
      // another one once cut.
      if (!folder.IsEmpty() && folder.GetLength() < static_cast<int>(MAX_PATH) && IsPathExist(folder) &&
          isFolderPath(folder))
        chosen = folder;
    }
  } catch (CRegistryException* error) {
    // A registry error is not passed on: `chosen` still holds the start folder, and the tree opens
    // there.
    error->Delete();
  }
  if (!chosen.IsEmpty()) TunnelTree(chosen);
  m_bQuiet = 0;
}

// Opens the tree down to `path` and selects that folder. A network path goes through its domain
// and server; other paths are tried below NETHOOD first and then as a desktop or drive path. If no
// item is found, the tree stays as it is.
void CQZTreeCtrl::TunnelTree(CString& path) {
  HTREEITEM item = nullptr;
  if (path.Left(2) == "\\\\") {
    std::string text = path.str();
    // GetDomainName comes first because it fills m_strServerName and m_strDomainName, by which
    // ExpandToNetPathAndGetTreeItem searches.
    if (GetDomainName(text.data())) item = ExpandToNetPathAndGetTreeItem(text.data());
  } else {
    std::string text = path.str();
    item = ChkForNetHoodAndExpand(text.data());
    if (!item) item = ExpandAndGetTreeItem(path);
  }
  if (!item) return;
  expandItem(item);
  SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(item));
  SelectItem(item);
}

// ======================================================= notifications

void CQZTreeCtrl::OnDeleteItem(NMHDR* header, LRESULT* result) {
  auto* view = reinterpret_cast<NMTREEVIEWA*>(header);
  auto* data = reinterpret_cast<tagTVITEMDATA*>(view->itemOld.lParam);
  // A remembered handle must be dropped with its item: it would point to nothing, and the control
  // might give the same value to a later item.
  if (view->itemOld.hItem == m_hSelectedItem) m_hSelectedItem = nullptr;
  if (view->itemOld.hItem == m_hNetworkItem) m_hNetworkItem = nullptr;
  if (view->itemOld.hItem == m_hProviderItem) m_hProviderItem = nullptr;
  if (view->itemOld.hItem == m_hProviderParent) m_hProviderParent = nullptr;
  if (view->itemOld.hItem == m_hHoverItem) m_hHoverItem = nullptr;
  *result = 0;
  if (!data) return;
  LPMALLOC allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return;
  // Gives back the reference taken in insertFolderItem. The root has no parent folder and skips
  // this.
  if (data->lpsfParent) data->lpsfParent->Release();
  allocator->Free(data->lpi);
  allocator->Free(data->lpifq);
  allocator->Free(data);
}

void CQZTreeCtrl::OnItemExpanding(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* view = reinterpret_cast<NMTREEVIEWA*>(header);
  HTREEITEM item = view->itemNew.hItem;
  // Only the first expansion reads the folder. Reading again while the mark is set would append
  // every child a second time.
  if (view->action != TVE_EXPAND || stateOf(item, TVIS_EXPANDEDONCE)) return;
  ChkForNetworkItem(item);
  LPSHELLFOLDER folder = bindFolder(item);
  if (!folder) return;
  tagTVITEMDATA* data = dataOf(item);
  if (data && data->lpsfParent) {
    // A folder gone since it was listed is not read.
    char name[MAX_PATH] = {};
    // Applies to paths such as "C:\Old", a letter, a colon and more than three characters. Drive
    // roots are left out, so a drive with no medium is not stopped here. The result stays 0, so
    // the expansion itself is not forbidden.
    if (GetName(data->lpsfParent, data->lpi, SHGDN_FORPARSING, name) &&
        std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && std::strlen(name) > 3 &&
        GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES) {
      folder->Release();
      return;
    }
  }
  if (FillTreeView(folder, data ? data->lpifq : nullptr, item)) sortChildren(item);
  folder->Release();
}

void CQZTreeCtrl::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
  tagTVITEMDATA* data = reinterpret_cast<tagTVITEMDATA*>(info->item.lParam);
  // The notification need not bring the lParam along, in which case it is read from the item.
  if (!data) data = dataOf(info->item.hItem);
  if (!data) return;
  // Text is asked for when an item's own was replaced by the callback marker, as RefreshTreeCtrl
  // does for a changed medium. cchTextMax is the size of the control's buffer, so a long name is
  // cut to fit.
  if ((info->item.mask & TVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
    const CString name = displayNameOfList(data->lpifq);
    std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "%s", static_cast<LPCSTR>(name));
  }
  if (info->item.mask & TVIF_IMAGE)
    info->item.iImage = GetItemIcon(data->lpifq, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  if (info->item.mask & TVIF_SELECTEDIMAGE)
    info->item.iSelectedImage =
        GetItemIcon(data->lpifq, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
}

// Decides what a new selection means: it records the folder, deals with a missing medium, reads
// the children when that hasn't happened yet, and last sends the path to the parent. Each early
// return skips the report, so the parent hears only of folders that could be opened.
void CQZTreeCtrl::OnSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* view = reinterpret_cast<NMTREEVIEWA*>(header);
  HTREEITEM item = view->itemNew.hItem;
  if (!item) return;
  // A quiet selection records the item and its path if it has one, but reads no children and sends
  // nothing.
  if (m_bQuiet) {
    m_hSelectedItem = item;
    CString path;
    if (GetSelectedFolderPath(path, item)) m_strSelectedFolderPath = path;
    return;
  }
  BeginWaitCursor();
  ChkForNetworkItem(item);
  CString path;
  const BOOL found = GetSelectedFolderPath(path, item);
  HTREEITEM root = GetRootItem();
  // Items without a path, other than the root, can be highlighted but not chosen: m_hSelectedItem
  // and the recorded path keep the former folder.
  if (!found && item != root) {
    EndWaitCursor();
    return;
  }
  // Kept so that the former folder can be selected again if the new one can't be read.
  HTREEITEM previous = m_hSelectedItem;
  m_hSelectedItem = item;
  m_strSelectedFolderPath = path;
  CString report = path;
  tagTVITEMDATA* data = dataOf(item);
  if (data && data->lpsfParent) {
    ULONG attributes = SFGAO_FILESYSTEM | SFGAO_REMOVABLE;
    LPCITEMIDLIST lists[] = {data->lpi};
    if (FAILED(data->lpsfParent->GetAttributesOf(1, lists, &attributes))) attributes = 0;
    if ((attributes & SFGAO_FILESYSTEM) && !(attributes & SFGAO_REMOVABLE)) {
      char absolute[MAX_PATH] = {};
      if (SHGetPathFromIDListA(data->lpifq, absolute)) report = absolute;
    } else if (attributes & SFGAO_REMOVABLE) {
      // The drive is known, but the folder can't be reached, as when the medium was taken out.
      if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        const CString root = driveRootOf(path);
        HTREEITEM drive = item;
        // Climbs until an ancestor's path equals the drive root: for "E:\Photos\May" it passes
        // "E:\Photos" and stops at the item for "E:\".
        for (HTREEITEM up = GetParentItem(drive); up && path.GetLength() > 3; up = GetParentItem(up)) {
          CString upPath;
          drive = up;
          if (GetSelectedFolderPath(upPath, up) && upPath.CompareNoCase(root) == 0) break;
        }
        if (path.GetLength() > 3) {
          DeleteAllSubItems(drive);
          if (GetFileAttributesA(root) == INVALID_FILE_ATTRIBUTES) {
            // The medium is out: the drive is shown as never opened and
            // its root is what the user chose.
            Expand(drive, TVE_COLLAPSE | TVE_COLLAPSERESET);
            setState(drive, 0, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
            SetPlusButtonState(drive, 1);
            selectQuietly(drive);
            m_hSelectedItem = drive;
            m_strSelectedFolderPath = root;
            report = root;
            item = drive;
          }
        } else {
          // The choice is the drive itself. It is reset to unread, so that the children shown next
          // come from the medium now in it.
          DeleteAllSubItems(item);
          Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
          setState(item, 0, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
          SetPlusButtonState(item, 1);
        }
      }
    }
  }
  TVITEMA read{};
  read.mask = TVIF_CHILDREN | TVIF_STATE | TVIF_HANDLE;
  read.hItem = item;
  read.stateMask = TVIS_EXPANDEDONCE;
  SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read));
  // Selecting a folder reads its children as expanding does, but leaves it closed. If that fails,
  // the former selection returns quietly and the parent is told nothing.
  if (read.cChildren && !(read.state & TVIS_EXPANDEDONCE)) {
    if (!fillChildren(item)) {
      Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
      if (previous && previous != item) selectQuietly(previous);
      m_hSelectedItem = previous;
      SetFocus();
      EndWaitCursor();
      return;
    }
    // The control sets this mark when it expands an item; here nothing was expanded, so it is set
    // by hand. Without it OnItemExpanding would read the folder again and show each child twice.
    setState(item, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
  }
  // The item told may have changed above (a drive without its medium).
  data = dataOf(item);
  // The root has no path of its own and is reported as the user's desktop folder.
  if (!data || !data->lpsfParent) report = desktopPath();
  EndWaitCursor();
  // The message carries a pointer into the local `report`, valid only while the call lasts. A
  // receiver that wants to keep the path must copy it.
  if (!report.IsEmpty())
    GetParent()->SendMessage(m_nFolderSelected, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(report)));
}

void CQZTreeCtrl::selectQuietly(HTREEITEM item) {
  // The former value is put back instead of zero, so a call made while the tree is already quiet
  // doesn't end that quiet early.
  const int quiet = m_bQuiet;
  m_bQuiet = 1;
  SelectItem(item);
  m_bQuiet = quiet;
}

void CQZTreeCtrl::reselect(HTREEITEM item) {
  if (!item) return;
  // Selecting the item that is already selected sends no notification. Clearing the selection
  // first makes the SelectItem below count as a change, so OnSelChanged runs and the parent is
  // told again.
  selectQuietly(nullptr);
  m_hSelectedItem = nullptr;
  SelectItem(item);
}

void CQZTreeCtrl::selectStartFolder() {
  CString start(m_szStartFolder);
  // The desktop stands in only when no start folder was set. If the start folder is set but not
  // found, the selection stays unchanged.
  if (start.IsEmpty()) start = desktopPath();
  HTREEITEM item = ExpandAndGetTreeItem(start);
  if (item) reselect(item);
}

// ========================================================= finding paths

HTREEITEM CQZTreeCtrl::ExpandAndGetTreeItem(CString& path) {
  // Finds the item for a path and opens each level on the way. Folders below the desktop are
  // sought straight under the root by name; other paths go through the computer item and must have
  // a drive letter. Null means that some level had no matching child, though the levels above it
  // remain open.
  const CString desktop = desktopPath();
  const CString wanted = withoutTrailingSeparator(path);
  HTREEITEM root = GetRootItem();
  if (!root) return nullptr;
  if (wanted.CompareNoCase(desktop) == 0) return root;
  if (startsWithNoCase(wanted, desktop + "\\")) {
    HTREEITEM at = root;
    // With the desktop at "C:\Desk", the path "C:\Desk\Work\May" is cut after 8 characters and
    // leaves "Work" and "May".
    for (const CString& part : componentsOf(wanted, desktop.GetLength() + 1)) {
      expandItem(at);
      at = childWithText(at, part);
      if (!at) return nullptr;
    }
    return at;
  }
  HTREEITEM at = GetMyCompNodeItem();
  if (!at || wanted.GetLength() < 2 || wanted[1] != ':') return nullptr;
  CString prefix;
  for (const CString& part : componentsOf(wanted)) {
    // Builds the path so far, since the display name belongs to a full path and not to a single
    // name. "C:\a\b" gives "C:\", "C:\a", "C:\a\b" in turn; the first is looked up by its shown
    // name, such as "Local Disk (C:)".
    prefix = prefix.IsEmpty() ? part + "\\" : (prefix.Right(1) == "\\" ? prefix + part : prefix + "\\" + part);
    expandItem(at);
    at = childWithText(at, displayNameOfPath(prefix));
    if (!at) return nullptr;
  }
  return at;
}

// Finds an item without opening anything: as soon as a level on the way is unread, the answer is
// null. Change events rely on this, as an unread level needs no update. Mode 2 searches below a
// special folder; other modes search from the computer item by drive letter.
HTREEITEM CQZTreeCtrl::GetItemFromFolderPath(CString path, int mode, int csidl) {
  path = withoutTrailingSeparator(path);
  if (mode == 2) {
    // For the desktop, csidl 0, the search starts at the root. For another special folder it
    // starts at the parent of the selected item, so the answer depends on the current selection.
    HTREEITEM start = csidl == 0 ? GetRootItem() : (m_hSelectedItem ? GetParentItem(m_hSelectedItem) : nullptr);
    const CString special = specialFolderPath(csidl == 0 ? CSIDL_DESKTOPDIRECTORY : csidl);
    if (!start || special.IsEmpty()) return nullptr;
    if (path.CompareNoCase(special) == 0) return start;
    if (!startsWithNoCase(path, special + "\\")) return nullptr;
    HTREEITEM at = start;
    for (const CString& part : componentsOf(path, special.GetLength() + 1)) {
      if (!stateOf(at, TVIS_EXPANDEDONCE)) return nullptr;
      HTREEITEM next = nullptr;
      for (HTREEITEM child = GetChildItem(at); child && !next; child = GetNextSiblingItem(child))
        if (GetItemText(child) == part) next = child;
      if (!next) return nullptr;
      at = next;
    }
    return at;
  }
  HTREEITEM computer = nullptr;
  HTREEITEM root = GetRootItem();
  if (!root || !stateOf(root, TVIS_EXPANDEDONCE)) return nullptr;
  LPITEMIDLIST drives = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)) || !drives) return nullptr;
  const UINT size = GetSize(drives);
  for (HTREEITEM child = GetChildItem(root); child && !computer; child = GetNextSiblingItem(child)) {
    LPITEMIDLIST absolute = GetFullyQualifiedID(child);
    if (absolute && GetSize(absolute) == size && std::memcmp(absolute, drives, size) == 0) computer = child;
  }
  ILFree(drives);
  if (!computer || !stateOf(computer, TVIS_EXPANDEDONCE) || path.GetLength() < 2 || path[1] != ':') return nullptr;
  HTREEITEM drive = nullptr;
  for (HTREEITEM child = GetChildItem(computer); child && !drive; child = GetNextSiblingItem(child))
    if (textNamesDrive(GetItemText(child), path[0])) drive = child;
  // After trimming, a drive root is two characters long, "C:", and the drive's item is already the
  // answer.
  if (!drive || path.GetLength() <= 3) return drive;
  HTREEITEM at = drive;
  CString prefix = path.Left(2) + "\\";
  for (const CString& part : componentsOf(path, 3)) {
    if (!stateOf(at, TVIS_EXPANDEDONCE)) return nullptr;
    prefix = prefix.Right(1) == "\\" ? prefix + part : prefix + "\\" + part;
    const CString shown = displayNameOfPath(prefix);
    HTREEITEM next = nullptr;
    // The shell's name is compared when there is one. For a folder that has just been deleted it
    // can be empty, and the plain name from the path is used.
    for (HTREEITEM child = GetChildItem(at); child && !next; child = GetNextSiblingItem(child))
      if (GetItemText(child).CompareNoCase(shown.IsEmpty() ? part : shown) == 0) next = child;
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

int CQZTreeCtrl::SelectTreeItem(CString path, int amongChildren) {
  // Without a current selection or a path there is nothing to do. The result is 1 on every way
  // out, so it doesn't tell whether an item was found.
  if (!m_hSelectedItem || m_strSelectedFolderPath.IsEmpty() || path.IsEmpty()) return 1;
  HTREEITEM item = nullptr;
  // Here only the direct children of the selected folder are searched, by the name the shell shows
  // for `path`.
  if (amongChildren) {
    expandItem(m_hSelectedItem);
    item = childWithText(m_hSelectedItem, displayNameOfPath(path));
    if (item) selectQuietly(item);
    return 1;
  }
  std::string text = path.str();
  if (path.Left(2) == "\\\\") {
    if (GetDomainName(text.data())) item = ExpandToNetPathAndGetTreeItem(text.data());
  } else {
    item = ChkForNetHoodAndExpand(text.data());
    if (!item) item = ExpandAndGetTreeItem(path);
  }
  if (item) {
    SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    selectQuietly(item);
  }
  return 1;
}

void CQZTreeCtrl::GetMyNetworkPlacesFriendlyName() {
  const CString name = specialFolderName(CSIDL_NETWORK);
  std::snprintf(m_szNetworkPlaces, sizeof m_szNetworkPlaces, "%s", static_cast<LPCSTR>(name));
}

void CQZTreeCtrl::GetNetworkProviderName() {
  DWORD size = sizeof m_szProviderName;
  // An empty name after a failure switches the provider search off: ChkForNetworkItem returns
  // before it looks for one.
  if (WNetGetProviderNameA(WNNC_NET_LANMAN, m_szProviderName, &size) != ERROR_SUCCESS) m_szProviderName[0] = '\0';
}

void CQZTreeCtrl::ChkForNetworkItem(HTREEITEM item) {
  if (!item) return;
  // The network item is known by its label alone. The provider is sought only once that item is
  // known, by climbing from `item` to the root, so any item below the provider can reveal it.
  if (m_szNetworkPlaces[0] && GetItemText(item).CompareNoCase(m_szNetworkPlaces) == 0) m_hNetworkItem = item;
  if (!m_hNetworkItem || !m_szProviderName[0]) return;
  for (HTREEITEM up = item; up; up = GetParentItem(up))
    if (GetItemText(up).CompareNoCase(m_szProviderName) == 0) {
      m_hProviderItem = up;
      m_hProviderParent = GetParentItem(up);
      return;
    }
}

// Splits a network path into server and domain by asking for its parent again and again until a
// name comes without a leading backslash. For "\\SRV\docs" the parent is "\\SRV"; its parent might
// be "OFFICE", which gives domain "OFFICE" and server "SRV". On failure both members are left
// empty.
BOOL CQZTreeCtrl::GetDomainName(char* path) {
  if (!path) return FALSE;
  m_strDomainName.Empty();
  m_strServerName.Empty();
  CString current(path);
  CString below = current;
  for (int level = 0; level < kMostNetworkLevels; ++level) {
    NETRESOURCEA resource{};
    std::string remote = current.str();
    resource.lpRemoteName = remote.data();
    resource.lpProvider = m_szProviderName[0] ? m_szProviderName : nullptr;
    // The result is read in place as a NETRESOURCE, hence the alignment. Its strings lie in the
    // same buffer, so the name is copied before the next round replaces it.
    alignas(NETRESOURCEA) BYTE buffer[kResourceBuffer] = {};
    DWORD size = sizeof buffer;
    if (WNetGetResourceParentA(&resource, buffer, &size) != ERROR_SUCCESS) return FALSE;
    const auto* parent = reinterpret_cast<const NETRESOURCEA*>(buffer);
    if (!parent->lpRemoteName) return FALSE;
    const CString parentName(parent->lpRemoteName);
    if (parentName.Left(1) != "\\") {
      m_strDomainName = parentName;
      m_strServerName = current.Left(2) == "\\\\" ? current.Mid(2) : current;
      return TRUE;
    }
    below = current;
    current = parentName;
  }
  return FALSE;
}

HTREEITEM CQZTreeCtrl::GetItemFromFriendlyName(HTREEITEM parent, char* name) {
  if (!parent || !name) return nullptr;
  expandItem(parent);
  for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
    CString text = GetItemText(child);
    // Only the text before the first bracket is compared: "Server (SRV)" is found as "Server". The
    // full text is kept in m_strServerItemText.
    const int bracket = text.Find('(');
    CString shown = bracket >= 0 ? text.Left(bracket) : text;
    shown.Trim();
    if (shown.CompareNoCase(name) == 0) {
      m_strServerItemText = text;
      return child;
    }
  }
  return nullptr;
}

// Finds the item for a network path. GetDomainName must have succeeded for the same path just
// before, because the server and domain names are taken from the members it fills.
HTREEITEM CQZTreeCtrl::ExpandToNetPathAndGetTreeItem(char* path) {
  if (!path) return nullptr;
  HTREEITEM root = GetRootItem();
  if (!root) return nullptr;
  expandItem(root);
  if (!m_hNetworkItem) {
    for (HTREEITEM child = GetChildItem(root); child; child = GetNextSiblingItem(child)) ChkForNetworkItem(child);
  }
  if (!m_hNetworkItem) return nullptr;
  expandItem(m_hNetworkItem);
  std::string server = m_strServerName.str();
  std::string domain = m_strDomainName.str();
  HTREEITEM at = nullptr;
  // With no provider item known yet, the server is first sought directly under the network item,
  // then under each child by provider, domain and server.
  if (!m_hProviderItem) {
    at = GetItemFromFriendlyName(m_hNetworkItem, server.data());
    // Else through the entire network: the provider, the domain, the server.
    for (HTREEITEM child = GetChildItem(m_hNetworkItem); child && !at; child = GetNextSiblingItem(child)) {
      // The comma expression expands a child only if it shows no children yet, then looks again; a
      // child that stays empty is passed over.
      if (!GetChildItem(child) && !(expandItem(child), GetChildItem(child))) continue;
      HTREEITEM provider = childWithText(child, m_szProviderName);
      if (!provider) continue;
      // Records the provider item, so that the next search can take the shorter branch below.
      ChkForNetworkItem(provider);
      HTREEITEM domainItem = GetItemFromFriendlyName(provider, domain.data());
      if (domainItem) at = GetItemFromFriendlyName(domainItem, server.data());
    }
  } else {
    HTREEITEM domainItem = GetItemFromFriendlyName(m_hProviderItem, domain.data());
    if (domainItem) at = GetItemFromFriendlyName(domainItem, server.data());
  }
  if (!at) return nullptr;
  const CString serverText = GetItemText(at);
  const CString wanted(path);
  // Skips the two backslashes and the server: "\\SRV\docs\a" is cut after 5 characters, and "docs"
  // and "a" remain.
  for (const CString& part : componentsOf(wanted, 2 + m_strServerName.GetLength())) {
    expandItem(at);
    HTREEITEM next = nullptr;
    for (HTREEITEM child = GetChildItem(at); child && !next; child = GetNextSiblingItem(child)) {
      CString text = GetItemText(child);
      const int server_at = text.Find(serverText);
      if (!serverText.IsEmpty() && server_at > 0) {
        // "share on Server (SERVER)": the text before the server's, without
        // its last word.
        CString before = text.Left(server_at);
        before.TrimRight();
        // With the server shown as "Server (SRV)", the label "docs on Server (SRV)" leaves "docs
        // on"; cutting at the last blank drops the joining word and leaves "docs". A text of one
        // word becomes empty and matches nothing.
        const int blank = before.ReverseFind(' ');
        before = blank >= 0 ? before.Left(blank) : CString();
        before.TrimRight();
        if (before.CompareNoCase(part) == 0) next = child;
      } else if (text.CompareNoCase(part) == 0) {
        next = child;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

HTREEITEM CQZTreeCtrl::ChkForNetHoodAndExpand(char* path) {
  if (!path) return nullptr;
  const CString netHood = specialFolderPath(CSIDL_NETHOOD);
  const CString wanted = withoutTrailingSeparator(CString(path));
  // Null here only means that this is no NETHOOD path; callers then go on to ExpandAndGetTreeItem.
  // The folders below NETHOOD are sought under the network item, where the shell shows them.
  if (netHood.IsEmpty() || !startsWithNoCase(wanted, netHood + "\\")) return nullptr;
  HTREEITEM root = GetRootItem();
  if (!root) return nullptr;
  expandItem(root);
  if (!m_hNetworkItem)
    for (HTREEITEM child = GetChildItem(root); child; child = GetNextSiblingItem(child)) ChkForNetworkItem(child);
  if (!m_hNetworkItem) return nullptr;
  HTREEITEM at = m_hNetworkItem;
  for (const CString& part : componentsOf(wanted, netHood.GetLength() + 1)) {
    expandItem(at);
    at = childWithText(at, part);
    if (!at) return nullptr;
  }
  return at;
}

BOOL CQZTreeCtrl::CheckExistanceOfNetworkItem(const CString& path) {
  if (!m_hSelectedItem || !startsWithNoCase(path, m_strSelectedFolderPath)) return FALSE;
  HTREEITEM at = m_hSelectedItem;
  const auto parts = componentsOf(path, m_strSelectedFolderPath.GetLength());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // An unread level counts as "not there", since its children are unknown. A path equal to the
    // selected one has no parts left and gives TRUE.
    if (!stateOf(at, TVIS_EXPANDEDONCE)) return FALSE;
    HTREEITEM next = nullptr;
    for (HTREEITEM child = GetChildItem(at); child && !next; child = GetNextSiblingItem(child))
      if (GetItemText(child) == parts[i]) next = child;
    if (!next) return FALSE;
    at = next;
  }
  return TRUE;
}

// =================================================== file-system changes

void CQZTreeCtrl::RefreshTreeCtrl(CString path1, CString path2, int event) {
  // The same event for the same paths is handled once. SHCNE_UPDATEITEM is let through, because a
  // folder can be hidden and shown again under one unchanged path.
  if (event != SHCNE_UPDATEITEM && event == m_nLastEvent && path1 == m_strLastPath1 && path2 == m_strLastPath2) return;
  auto addAsMade = [this](const CString& path) {
    if (path.GetLength() < 4) return;
    if (path.Find("\\\\") >= 0) {
      AddTreeNode(path, 3);
    } else {
      // A folder on the desktop has two places in the tree, under the root and under its drive, so
      // both are tried. A mode that doesn't fit the path adds nothing.
      AddTreeNode(path, 2);
      AddTreeNode(path, 1);
    }
  };
  auto dropStoredText = [this](HTREEITEM item) {
    TVITEMA change{};
    change.mask = TVIF_TEXT | TVIF_HANDLE;
    change.hItem = item;
    // The stored label is replaced by the callback marker, so that OnGetDispInfo asks the shell
    // for it. A drive's label can change with its medium.
    change.pszText = LPSTR_TEXTCALLBACKA;
    SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
  };
  switch (event) {
    case SHCNE_MKDIR:
      addAsMade(path2);
      break;
    case SHCNE_RMDIR:
      if (path1.GetLength() >= 4) DeleteTreeNode(path1);
      break;
    case SHCNE_MEDIAINSERTED: {
      HTREEITEM item = GetItemFromFolderPath(path1, 1, 0);
      if (item) {
        dropStoredText(item);
        // Cleared so that the next expansion or selection reads the new medium.
        setState(item, 0, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
      }
      break;
    }
    case SHCNE_MEDIAREMOVED: {
      // The selection leaves the drive before its subitems are deleted. "E:\" is trimmed to "E:",
      // which the selected path "E:\Photos" contains.
      if (containsNoCase(m_strSelectedFolderPath, withoutTrailingSeparator(path2))) selectStartFolder();
      HTREEITEM item = GetItemFromFolderPath(path2, 1, 0);
      if (item && stateOf(item, TVIS_EXPANDEDONCE)) {
        DeleteAllSubItems(item);
        dropStoredText(item);
        setState(item, 0, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
      }
      break;
    }
    case SHCNE_DRIVEREMOVED:
      DeleteTreeNode(path2);
      break;
    case SHCNE_DRIVEADD:
      AddTreeNode(path1, 1);
      break;
    case SHCNE_UPDATEDIR:
      UpdateDir(path2);
      break;
    case SHCNE_UPDATEITEM: {
      const DWORD attributes = GetFileAttributesA(path1);
      if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) break;
      // Hiding a folder arrives as a change of attributes and takes it out of the tree; showing it
      // again adds it. Changes to files were left out just above.
      if (attributes & FILE_ATTRIBUTE_HIDDEN) {
        if (path1.GetLength() > 3) DeleteTreeNode(path1);
      } else {
        addAsMade(path1);
      }
      break;
    }
    case SHCNE_RENAMEFOLDER:
      // A rename is a removal and an addition, so the folder's subtree is dropped and read afresh
      // when next opened.
      if (path1.GetLength() > 3) DeleteTreeNode(path1);
      addAsMade(path2);
      break;
    default:
      // Events not handled leave by this return and don't replace the remembered last event.
      return;
  }
  m_strLastPath1 = path1;
  m_strLastPath2 = path2;
  m_nLastEvent = event;
  // After the change the selection is checked. If its folder is gone, the start folder is chosen;
  // if the event touched something in it, it is selected again, so that the parent gets a new
  // report.
  if (!m_strSelectedFolderPath.IsEmpty() && GetFileAttributesA(m_strSelectedFolderPath) == INVALID_FILE_ATTRIBUTES) {
    selectStartFolder();
  } else if (!m_strSelectedFolderPath.IsEmpty() && m_hSelectedItem &&
             (containsNoCase(path1, m_strSelectedFolderPath) || containsNoCase(path2, m_strSelectedFolderPath))) {
    reselect(m_hSelectedItem);
  }
}

void CQZTreeCtrl::UpdateDir(CString path) {
  HTREEITEM item = GetItemFromFolderPath(path, 1, 0);
  // An unread folder needs no update, as its first opening reads the current state.
  if (!item || !stateOf(item, TVIS_EXPANDEDONCE)) return;
  const bool wasSelected = m_hSelectedItem == item;
  // TVE_COLLAPSERESET removes the children and clears TVIS_EXPANDEDONCE. Without that the
  // expansion below would not read the folder again.
  Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
  SetPlusButtonState(item, 1);
  expandItem(item);
  if (item == GetRootItem()) selectStartFolder();
  else if (wasSelected) m_hSelectedItem = item;
}

void CQZTreeCtrl::AddTreeNode(CString path, int mode) {
  if (path.GetLength() > 3 && path.Right(1) == "\\") path = path.Left(path.GetLength() - 1);
  HTREEITEM parent = nullptr;
  const bool driveRoot = path.GetLength() < 4;
  // After the trimming above, a path under four characters is a drive root such as "E:\". It
  // belongs under the computer item, whatever the mode.
  if (driveRoot) {
    parent = GetMyCompNodeItem();
    for (HTREEITEM child = parent ? GetChildItem(parent) : nullptr; child; child = GetNextSiblingItem(child))
      if (textNamesDrive(GetItemText(child), path[0])) return;
  } else if (mode == 1) {
    if (GetItemFromFolderPath(path, 1, 0)) return;
    const CString folder = parentFolderOf(path);
    // When the folder's parent is the selected one, its item is already at hand; otherwise it is
    // sought among the levels already read.
    parent = folder.CompareNoCase(withoutTrailingSeparator(m_strSelectedFolderPath)) == 0 && m_hSelectedItem
                 ? m_hSelectedItem
                 : GetItemFromFolderPath(folder, 1, 0);
  } else if (mode == 2) {
    if (!startsWithNoCase(path, desktopPath() + "\\")) return;
    if (GetItemFromFolderPath(path, 2, 0)) return;
    parent = GetItemFromFolderPath(parentFolderOf(path), 2, 0);
  } else if (mode == 3) {
    // A network path is handled only inside the selected folder, and only if its item isn't there
    // yet.
    if (!containsNoCase(path, m_strSelectedFolderPath) || CheckExistanceOfNetworkItem(path)) return;
    parent = m_hSelectedItem;
  }
  if (!parent) return;
  // An unread parent gets just its button. Inserting a single child here would gain nothing, as
  // the first opening lists the folder with the new entry in it.
  if (!stateOf(parent, TVIS_EXPANDEDONCE)) {
    SetPlusButtonState(parent, 1);
    return;
  }
  SetPlusButtonState(parent, 1);
  LPSHELLFOLDER folder = bindFolder(parent);
  if (!folder) return;
  LPMALLOC allocator = nullptr;
  IEnumIDList* items = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator ||
      FAILED(folder->EnumObjects(m_hWnd, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items)) || !items) {
    folder->Release();
    return;
  }
  // An item needs the shell's ID list, which a path text doesn't supply. The parent is therefore
  // listed until an entry has the wanted name or, for a drive, the wanted letter.
  const CString name = lastComponentOf(path);
  tagTVITEMDATA* parentData = dataOf(parent);
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    char shown[MAX_PATH] = {};
    const bool named = GetName(folder, item, SHGDN_NORMAL, shown) != FALSE;
    const bool match = named && (driveRoot ? textNamesDrive(CString(shown), path[0]) : name.CompareNoCase(shown) == 0);
    if (!match) {
      allocator->Free(item);
      continue;
    }
    ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
    LPCITEMIDLIST lists[] = {item};
    folder->GetAttributesOf(1, lists, &attributes);
    LPITEMIDLIST absolute = ConcatPidls(parentData ? parentData->lpifq : nullptr, item);
    bool outOfMemory = false;
    // `absolute` passes to insertFolderItem here, while the entry is freed just below.
    if (absolute) insertFolderItem(folder, item, absolute, parent, TVI_SORT, shown, attributes, outOfMemory);
    allocator->Free(item);
    break;
  }
  items->Release();
  folder->Release();
  sortChildren(parent);
}

void CQZTreeCtrl::DeleteTreeNode(CString& path) {
  auto deleteItem = [this](HTREEITEM item) {
    HTREEITEM parent = GetParentItem(item);
    SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    // When the last child goes, the button goes with it, so the parent no longer offers to open.
    if (parent && !GetChildItem(parent)) SetPlusButtonState(parent, 0);
  };
  CString wanted = path;
  if (wanted.GetLength() < 4) {
    if (wanted.Right(1) == "\\") wanted = wanted.Left(wanted.GetLength() - 1);
    HTREEITEM computer = GetMyCompNodeItem();
    for (HTREEITEM child = computer ? GetChildItem(computer) : nullptr; child; child = GetNextSiblingItem(child))
      if (containsNoCase(GetItemText(child), wanted)) {
        SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
        return;
      }
    return;
  }
  wanted = withoutTrailingSeparator(wanted);
  if (wanted.Find("\\\\") >= 0 && m_hSelectedItem && containsNoCase(wanted, m_strSelectedFolderPath)) {
    const CString last = lastComponentOf(wanted);
    for (HTREEITEM child = GetChildItem(m_hSelectedItem); child;) {
      // The next sibling is fetched before the deletion, after which `child` is no longer valid.
      HTREEITEM next = GetNextSiblingItem(child);
      if (GetItemText(child) == last) SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
      child = next;
    }
    if (!GetChildItem(m_hSelectedItem)) SetPlusButtonState(m_hSelectedItem, 0);
    return;
  }
  // The folder may be shown in up to three places: under the desktop, in the personal folder and
  // under its drive. Each lookup runs after the former deletion, so none can return an item
  // already removed.
  if (HTREEITEM item = GetItemFromFolderPath(wanted, 2, 0)) deleteItem(item);
  if (HTREEITEM item = GetItemFromFolderPath(wanted, 2, CSIDL_PERSONAL)) deleteItem(item);
  if (HTREEITEM item = GetItemFromFolderPath(wanted, 1, 0)) deleteItem(item);
}

// ============================================================ dropping

int CQZTreeCtrl::ShellFileOperation(CString to, CString from, UINT func) {
  // Double-NUL-ended single names.
  std::string source = from.str();
  std::string target = to.str();
  // c_str() supplies one NUL and this one comes before it, giving the two that SHFileOperation
  // needs to see the end of its list.
  source.push_back('\0');
  target.push_back('\0');
  SHFILEOPSTRUCTA request{};
  request.hwnd = m_hWnd;
  request.wFunc = func;
  request.pFrom = source.c_str();
  request.pTo = target.c_str();
  // The shell asks nothing itself; DropFiles has put the question about replacing before it comes
  // here.
  request.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
  return SHFileOperationA(&request);
}

// Copies or moves dropped files into the folder under `point`, which is in client coordinates. The
// drop handle is taken over: each way out calls DragFinish, so the caller must not use it
// afterwards.
void CQZTreeCtrl::DropFiles(HDROP drop, CPoint point, DWORD effect) {
  TVHITTESTINFO hit{};
  hit.pt = point;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (!item) {
    DragFinish(drop);
    return;
  }
  tagTVITEMDATA* data = dataOf(item);
  CString folder;
  char path[MAX_PATH] = {};
  if (item == GetRootItem()) {
    folder = desktopPath();
  } else if (data && SHGetPathFromIDListA(data->lpifq, path)) {
    folder = path;
  } else {
    DragFinish(drop);
    return;
  }
  // "C:\" becomes "C:", so that adding a separator and a name gives "C:\a.txt" with a single
  // backslash.
  if (folder.Right(1) == "\\") folder = folder.Left(folder.GetLength() - 1);
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  bool moved = false;
  for (UINT index = 0; index < count; ++index) {
    char file[MAX_PATH] = {};
    if (!DragQueryFileA(drop, index, file, sizeof file)) continue;
    if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) continue;
    const CString name = lastComponentOf(CString(file));
    const CString target = folder + "\\" + name;
    // A target path that would not fit into MAX_PATH is skipped, and the remaining files go on.
    // Likewise a "No" below leaves out just the one file.
    if (target.GetLength() >= static_cast<int>(MAX_PATH)) continue;
    if (GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) {
      CString question;
      question.Format(kReplaceQuestion, static_cast<LPCSTR>(name));
      CString caption;
      caption.LoadString(kReplaceCaption);
      if (QzvMessageBox(m_hWnd, question, caption, MB_YESNO | MB_ICONQUESTION) == IDNO) continue;
    }
    if (effect == DROPEFFECT_MOVE) {
      // Zero means success. Only a move that worked calls for a refresh of the file list, done
      // once after the loop.
      if (ShellFileOperation(target, CString(file), FO_MOVE) == 0) moved = true;
    } else {
      ShellFileOperation(target, CString(file), FO_COPY);
    }
  }
  DragFinish(drop);
  if (moved && m_pFileList) m_pFileList->RefreshListContent();
}

BOOL CQZTreeCtrl::IsDropAllowed(HTREEITEM item) {
  tagTVITEMDATA* data = dataOf(item);
  if (!data || !data->lpi) return FALSE;
  if (item == GetRootItem()) return TRUE;
  LPSHELLFOLDER folder = bindFolder(item);
  if (!folder) return FALSE;
  // The binding only tests that the folder can be opened; nothing is read from it.
  folder->Release();
  ULONG attributes = SFGAO_DROPTARGET;
  LPCITEMIDLIST lists[] = {data->lpi};
  if (data->lpsfParent && SUCCEEDED(data->lpsfParent->GetAttributesOf(1, lists, &attributes)) &&
      (attributes & SFGAO_DROPTARGET))
    return TRUE;
  char path[MAX_PATH] = {};
  SHGetPathFromIDListA(data->lpifq, path);
  const CString itemPath(path);
  const CString controls = specialFolderPath(CSIDL_CONTROLS);
  const CString bin = specialFolderPath(CSIDL_BITBUCKET);
  if (!controls.IsEmpty() && containsNoCase(itemPath, controls)) return FALSE;
  // An item that is no drop target for the shell is still accepted if it lies in the recycle bin's
  // path, provided the bin has one.
  return !bin.IsEmpty() && containsNoCase(itemPath, bin);
}

BOOL CQZTreeCtrl::IsSelf(HDROP drop, HTREEITEM item) {
  char first[MAX_PATH] = {};
  // Index 0 is the first dropped name, the only one looked at. If it is a file instead of a
  // folder, the answer is FALSE.
  if (!DragQueryFileA(drop, 0, first, sizeof first)) return FALSE;
  const DWORD attributes = GetFileAttributesA(first);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  CString path;
  if (item == GetRootItem()) {
    path = desktopPath();
  } else if (!GetSelectedFolderPath(path, item)) {
    return FALSE;
  }
  // True when the target is the dragged folder or lies inside it: dragging "C:\a" onto "C:\a\b"
  // would put the folder into itself.
  return containsNoCase(path, CString(first));
}

void CQZTreeCtrl::WaitAndExpand(HTREEITEM item) {
  if (!item) return;
  // Called again and again while something is dragged over the tree. A new item starts the count
  // at zero; the folder opens after kHoverCallsToExpand further calls on the same item, and the
  // count starts over.
  if (item != m_hHoverItem) {
    m_hHoverItem = item;
    m_nHoverCalls = 0;
    return;
  }
  if (++m_nHoverCalls < kHoverCallsToExpand) return;
  m_nHoverCalls = 0;
  expandItem(item);
}

// ========================================================= context menu

void CQZTreeCtrl::OnRClick(NMHDR*, LRESULT* result) {
  *result = 0;
  HTREEITEM caret = GetSelectedItem();
  POINT cursor{};
  GetCursorPos(&cursor);
  TVHITTESTINFO hit{};
  hit.pt = cursor;
  // The hit test needs client coordinates while the menu needs screen coordinates, so `cursor` is
  // kept unconverted for TrackPopupMenu.
  ScreenToClient(&hit.pt);
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (!item || !(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) return;
  CString target;
  if (item == GetRootItem()) {
    target = desktopPath();
  } else if (!GetSelectedFolderPath(target, item)) {
    return;
  }
  // The menu command carries no path, so the target is stored here for OnPaste.
  m_strPasteTarget = target;
  if (!m_pFileList || !m_pFileList->CanPaste(this, m_strPasteTarget) || !m_pFileList->CanPaste(nullptr, CString()))
    return;
  DestroyPopupMenu();
  if (!m_PopupMenu.CreatePopupMenu()) return;
  CString paste;
  paste.LoadString(kPasteText);
  m_PopupMenu.AppendMenu(MF_STRING, kPasteCommand, paste);
  m_PopupMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
  // If the selection moved while the menu was open, the former item is selected again without a
  // report to the parent.
  if (caret && caret != GetSelectedItem()) selectQuietly(caret);
}

void CQZTreeCtrl::OnPaste() {
  if (m_pFileList && !m_strPasteTarget.IsEmpty()) {
    // The paste goes into the list's current folder, so that is switched to the target and back.
    // The former folder is copied first, before SetCurrentDir changes it.
    const CString former(m_pFileList->GetCurrentDir());
    std::string target = m_strPasteTarget.str();
    m_pFileList->SetCurrentDir(target.data());
    m_pFileList->DoPaste();
    std::string back = former.str();
    if (!back.empty()) m_pFileList->SetCurrentDir(back.data());
  }
  DestroyPopupMenu();
}

void CQZTreeCtrl::DestroyPopupMenu() {
  // The handle is tested first, so the method can be called when no menu exists, as OnRClick does
  // before it creates one.
  if (m_PopupMenu.m_hMenu) m_PopupMenu.DestroyMenu();
}
