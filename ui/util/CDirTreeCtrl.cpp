#include "ui/util/CDirTreeCtrl.h"

#include "platform/classlib/moremessages.h"
#include "platform/files/files.h"
#include "platform/shell/shell.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// An item whose folder has content but was not read yet holds one child
// with this text, so that the tree shows its expand button.
constexpr const char* kPlaceholder = "";

std::string withBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

std::string withoutBackslashes(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

int compareWithoutCase(const CString& a, const CString& b) { return upper(a.str()).compare(upper(b.str())); }

}  // namespace

IMPLEMENT_DYNAMIC(CDirTreeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CDirTreeCtrl, CWnd)
ON_WM_DROPFILES()
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemexpanded)
END_MESSAGE_MAP()

void CDirTreeCtrl::PreSubclassWindow() {
  CTreeCtrl::PreSubclassWindow();
  DragAcceptFiles(m_hWnd, TRUE);
}

void CDirTreeCtrl::OnDropFiles(HDROP drop) {
  TVHITTESTINFO hit{};
  DragQueryPoint(drop, &hit.pt);
  auto item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item) {
    const std::string folder = GetFullPath(item).str();
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char file[MAX_PATH] = {};
      DragQueryFileA(drop, i, file, MAX_PATH);
      if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) continue;
      const std::string name = GetSubPath(file);
      const std::string destination = folder + "\\" + name;
      if (GetFileAttributesA(destination.c_str()) != INVALID_FILE_ATTRIBUTES) {
        CString question;
        question.Format("File: %s already exists. \r\nDo you want to overwrite it with the new file?", name.c_str());
        if (::MessageBoxA(m_hWnd, question, nullptr, MB_YESNO | MB_ICONQUESTION) == IDNO) continue;
      }
      CopyFileA(file, destination.c_str(), FALSE);
    }
  }
  DragFinish(drop);
}

CDirTreeCtrl::~CDirTreeCtrl() { m_imgList.Detach(); }

BOOL CDirTreeCtrl::GetSysImgList() {
  if (m_imgList.m_hImageList) m_imgList.Detach();
  SHFILEINFOA info{};
  auto list =
      reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (!list) {
    m_strError = "Cannot retrieve the Handle of SystemImageList!";
    return FALSE;
  }
  m_imgList.Attach(list);
  SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
  return TRUE;
}

BOOL CDirTreeCtrl::DisplayTree(const char* root, BOOL showFiles) {
  ModifyStyle(TVS_EDITLABELS, 0);
  DeleteAllItems();
  if (!GetSysImgList()) return FALSE;
  m_bFiles = showFiles;
  if (!root || !*root) {
    m_strRoot.Empty();
    DisplayDrives();
    return m_strError.IsEmpty() ? TRUE : FALSE;
  }
  m_strRoot = withBackslash(root).c_str();
  HTREEITEM top = AddItem(TVI_ROOT, m_strRoot);
  if (top) DisplayPath(top, root);
  return TRUE;
}

void CDirTreeCtrl::DisplayDrives() {
  DeleteAllItems();
  char drives[128] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof drives, drives);
  if (length == 0 || length >= sizeof drives) {
    m_strError = "Error Getting Logical DriveStrings!";
    return;
  }
  for (const char* drive = drives; *drive; drive += std::strlen(drive) + 1) {
    HTREEITEM item = AddItem(TVI_ROOT, drive);
    if (item && FindSubDir(drive)) insertPlaceholder(item);
  }
}

HTREEITEM CDirTreeCtrl::AddItem(HTREEITEM parent, const char* path) {
  const std::string full = withBackslash(path);
  SHFILEINFOA closed{};
  SHFILEINFOA open{};
  if (!SHGetFileInfoA(full.c_str(), 0, &closed, sizeof closed, SHGFI_ICON | SHGFI_SMALLICON) ||
      !SHGetFileInfoA(full.c_str(), 0, &open, sizeof open, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_OPENICON)) {
    m_strError = "Error Gettting SystemFileInfo!";
    return nullptr;
  }
  if (closed.hIcon) DestroyIcon(closed.hIcon);
  if (open.hIcon) DestroyIcon(open.hIcon);
  const std::string trimmed = withoutBackslashes(full);
  std::string text = parent == TVI_ROOT ? trimmed : std::string(GetSubPath(trimmed.c_str()));
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = text.data();
  insert.item.iImage = closed.iIcon;
  insert.item.iSelectedImage = open.iIcon;
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void CDirTreeCtrl::DisplayPath(HTREEITEM parent, const char* path) {
  HCURSOR before = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  const std::string folder = withBackslash(path);
  std::vector<CString> folders;
  std::vector<CString> files;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
      const CString full = (folder + found.cFileName).c_str();
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(full);
      else if (m_bFiles) files.push_back(full);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  SortStringArray(&folders);
  SendMessage(WM_SETREDRAW, FALSE);
  for (const CString& each : folders) {
    HTREEITEM item = AddItem(parent, each);
    if (item && FindSubDir(each)) insertPlaceholder(item);
  }
  if (m_bFiles) {
    SortStringArray(&files);
    for (const CString& each : files) AddItem(parent, each);
  }
  SendMessage(WM_SETREDRAW, TRUE);
  ::SetCursor(before);
}

BOOL CDirTreeCtrl::FindSubDir(const char* path) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((withBackslash(path) + "*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return FALSE;
  BOOL any = FALSE;
  do {
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) any = TRUE;
    else if (m_bFiles && !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) any = TRUE;
  } while (!any && FindNextFileA(search, &found));
  FindClose(search);
  return any;
}

void CDirTreeCtrl::SortStringArray(std::vector<CString>* strings) {
  if (strings->size() < 2) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < strings->size(); ++i)
      if (CompareAndSwap(static_cast<int>(i), strings)) swapped = true;
  }
}

BOOL CDirTreeCtrl::CompareAndSwap(int index, std::vector<CString>* strings) {
  auto& list = *strings;
  const auto at = static_cast<std::size_t>(index);
  if (compareWithoutCase(list[at], list[at + 1]) <= 0) return FALSE;
  std::swap(list[at], list[at + 1]);
  return TRUE;
}

void CDirTreeCtrl::OnItemexpanded(NMHDR* header, LRESULT* result) {
  auto* view = reinterpret_cast<NMTREEVIEWA*>(header);
  HTREEITEM item = view->itemNew.hItem;
  if (itemState(item) & TVIS_EXPANDED) {
    ExpandItem(item, TVE_EXPAND);
  } else {
    deleteChildren(item);
    insertPlaceholder(item);
  }
  *result = 0;
}

void CDirTreeCtrl::ExpandItem(HTREEITEM item, UINT action) {
  if (action != TVE_EXPAND) return;
  deleteChildren(item);
  DisplayPath(item, GetFullPath(item));
}

CString CDirTreeCtrl::GetFullPath(HTREEITEM item) {
  std::string path;
  for (HTREEITEM at = item; at; at = GetParentItem(at)) path = GetItemText(at).str() + "\\" + path;
  return withoutBackslashes(path).c_str();
}

const char* CDirTreeCtrl::GetSubPath(const char* path) {
  static char shared[MAX_PATH];
  std::string text = withoutBackslashes(path ? path : "");
  const std::size_t slash = text.rfind('\\');
  if (slash != std::string::npos) text = text.substr(slash + 1);
  const std::size_t length = std::min<std::size_t>(text.size(), MAX_PATH - 1);
  text.copy(shared, length);
  shared[length] = '\0';
  return shared;
}

BOOL CDirTreeCtrl::IsValidPath(const char* path) {
  if (!path) return FALSE;
  const std::string wanted = upper(withoutBackslashes(path));
  for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
    const std::string text = upper(GetItemText(top).str());
    if (wanted.compare(0, text.size(), text) != 0) continue;
    // "\nul" is found in every folder that exists.
    return GetFileAttributesA(wanted.c_str()) != INVALID_FILE_ATTRIBUTES &&
           (GetFileAttributesA(wanted.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  }
  return FALSE;
}

HTREEITEM CDirTreeCtrl::SearchSiblingItem(HTREEITEM parent, const char* text) {
  const std::string wanted = upper(text);
  HTREEITEM item = parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent);
  for (; item; item = GetNextSiblingItem(item))
    if (upper(GetItemText(item).str()) == wanted) return item;
  return nullptr;
}

BOOL CDirTreeCtrl::SetSelPath(const char* path) {
  if (!IsValidPath(path)) return FALSE;
  const std::string wanted = withBackslash(upper(path));
  HTREEITEM current = TVI_ROOT;
  HTREEITEM found = nullptr;
  for (std::size_t start = 0, end; (end = wanted.find('\\', start)) != std::string::npos; start = end + 1) {
    SendMessage(WM_SETREDRAW, FALSE);
    HTREEITEM item = SearchSiblingItem(current, wanted.substr(start, end - start).c_str());
    if (!item) break;
    // An item opened before is read again.
    if (itemState(item) & TVIS_EXPANDEDONCE) {
      Expand(item, TVE_EXPAND);
      Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
      insertPlaceholder(item);
    }
    Expand(item, TVE_EXPAND);
    current = found = item;
  }
  if (found) SelectItem(found);
  SendMessage(WM_SETREDRAW, TRUE);
  return found ? TRUE : FALSE;
}

void CDirTreeCtrl::TryToExpand(CPoint point) {
  CWnd* parent = GetParent();
  if (parent) ::MapWindowPoints(parent->m_hWnd, m_hWnd, &point, 1);
  TVHITTESTINFO hit{};
  hit.pt = point;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (!item || !(hit.flags & TVHT_ONITEM)) return;
  HTREEITEM child = GetChildItem(item);
  if (!child || !isPlaceholder(child)) return;
  Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
  insertPlaceholder(item);
  Expand(item, TVE_EXPAND);
}

HTREEITEM CDirTreeCtrl::insertPlaceholder(HTREEITEM parent) { return InsertItem(kPlaceholder, parent); }

void CDirTreeCtrl::deleteChildren(HTREEITEM item) {
  while (HTREEITEM child = GetChildItem(item)) SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
}

bool CDirTreeCtrl::isPlaceholder(HTREEITEM item) const { return GetItemText(item).IsEmpty(); }

UINT CDirTreeCtrl::itemState(HTREEITEM item) const {
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFF));
}
