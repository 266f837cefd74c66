// The file list's operations: the clipboard (copy, cut, paste), dragging
// out and dropping in, renaming in place, deleting to the recycle folder
// and opening a picture in the photo editor. Every change of files goes
// through the shell's file operation.
//
// Paths from another process (the clipboard, a drop) are read within the
// block: the DROPFILES offset must lie inside it, each name must end inside
// it, and a name of MAX_PATH characters or more is skipped, never cut (a cut
// path names another file).
#include "center/controls/GUIListCtrl.h"

#include "center/controls/ChainText.h"
#include "center/controls/DroppedFiles.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/IPTKInterface.h"
#include "center/util/UtilFunc.h"
#include "platform/modules/modules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CSpy.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 520 is MAX_PATH (260) two-byte units, so the longest accepted path, 259 units and its zero,
// fills one slot exactly. Names are packed, not aligned to slots; the figure only sizes the block.
constexpr long kPathSlot = 520;  // bytes a path may take in a path buffer
// Without FOF_NOCONFIRMATION the shell still asks before it overwrites a file during a paste.
constexpr FILEOP_FLAGS kPasteFlags = FOF_SILENT | FOF_ALLOWUNDO | FOF_FILESONLY;
// With FO_DELETE, FOF_ALLOWUNDO is what sends a file to the recycle folder instead of erasing it.
constexpr FILEOP_FLAGS kDeleteFlags = FOF_ALLOWUNDO | FOF_FILESONLY;
constexpr char kInvalidNameCharacters[] = "/\\?*|:<>\"";
constexpr char kPreferredDropEffect[] = "Preferred DropEffect";

void logOperationLine(const char* text) { CSpy().OutputData(CString(text)); }

// The names of a CF_HDROP block, checked against its size.
std::vector<std::string> droppedPaths(HGLOBAL block) {
  std::vector<std::string> paths;
  for (const CString& name : center::controls::droppedFileNames(block)) paths.push_back(name.str());
  return paths;
}

// The paths of a path buffer (n slots of 520 bytes, the names one after
// another), wide or ANSI.
std::vector<std::string> bufferPaths(HGLOBAL block, bool wide) {
  std::vector<std::string> paths;
  // A null or unlockable block gives an empty list, so callers need no check of their own.
  if (!block) return paths;
  const SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes) return paths;
  SIZE_T at = 0;
  // The walk ends at the first empty name, the list's terminator, or at the end of the block when
  // the list has none.
  while (at < size) {
    std::string path;
    if (wide) {
      std::vector<WCHAR> units;
      // Units are built from single bytes, low byte first, and only while both bytes lie inside
      // the block. "C:\a" takes bytes 0 to 7, its zero 8 and 9, and the next name starts at 10.
      while (at + 2 <= size && (bytes[at] | bytes[at + 1])) {
        units.push_back(static_cast<WCHAR>(bytes[at] | (bytes[at + 1] << 8)));
        at += 2;
      }
      at += 2;
      if (units.empty()) break;
      char converted[MAX_PATH * 2] = {};
      const int length = WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), converted,
                                             sizeof converted - 1, nullptr, nullptr);
      // With an explicit input length the conversion writes no terminating zero, so the returned
      // length decides how much is taken. A failed conversion leaves the path empty, and it is
      // dropped below while the walk goes on.
      path.assign(converted, length > 0 ? static_cast<std::size_t>(length) : 0);
    } else {
      while (at < size && bytes[at]) path.push_back(static_cast<char>(bytes[at++]));
      ++at;
      if (path.empty()) break;
    }
    if (!path.empty() && path.size() < MAX_PATH) paths.push_back(path);
  }
  GlobalUnlock(block);
  return paths;
}

// Works on a local copy, so the caller's string stays as it is whatever GetFileNameFromPath does
// with its buffer.
std::string fileNamePart(const std::string& path) {
  char copy[MAX_PATH * 2] = {};
  std::snprintf(copy, sizeof copy, "%s", path.c_str());
  return CGUIListCtrl::GetFileNameFromPath(copy);
}

// Stripping stops at three characters so that a drive root such as "C:\" keeps its backslash;
// "C:\a\" becomes "C:\a".
std::string withoutTrailingBackslash(std::string folder) {
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// One name after another, with the second terminating zero.
std::string doubleEnded(const std::string& text) { return text + std::string(2, '\0'); }

// True for folders as well as files; a path whose attributes can't be read counts as absent.
bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// 0x10 is FILE_ATTRIBUTE_DIRECTORY. A null record counts as no folder.
bool isFolderEntry(const tagLVDATA* record) { return record && (record->status.m_attribute & 0x10) != 0; }

}  // namespace

// Decides the character width of every path buffer here. CopyDataIntoGlobalBuffer writes by it,
// makeDropBlock announces it in fWide and DoPaste reads by it, so all three must go by the same
// answer.
bool CGUIListCtrl::wideBuffers() {
  const auto version = CRegistry::GetOSVer();
  return !(version == 4 || version == 5 || version == 6);
}

// ========================================================== clipboard

void CGUIListCtrl::FreeClipboardData() {
  // The handle is cleared after the free, so a second call does nothing.
  if (m_hClipboardBuffer) GlobalFree(m_hClipboardBuffer);
  m_hClipboardBuffer = nullptr;
}

// Drops both the private path buffer and the system clipboard. DoPaste calls it after a move,
// because the source paths no longer name the files and a second paste would find nothing.
void CGUIListCtrl::CleanClipBoardAndGlobal() {
  FreeClipboardData();
  if (::OpenClipboard(m_hWnd)) {
    ::EmptyClipboard();
    ::CloseClipboard();
  }
}

// Appends one path at a byte offset and returns the offset for the next, or -1. On failure it has
// already freed the block, so a caller must forget the handle and not free it again. "C:\a.txt" at
// offset 0 returns 18 in a wide buffer (9 units of 2 bytes) and 9 in an ANSI one.
long CGUIListCtrl::CopyDataIntoGlobalBuffer(void* block, char* path, long offset) {
  auto* memory = static_cast<HGLOBAL>(block);
  const SIZE_T size = GlobalSize(memory);
  if (!path || offset < 0 || static_cast<SIZE_T>(offset) >= size) {
    GlobalFree(memory);
    return -1;
  }
  auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
  const std::size_t length = std::strlen(path);
  long next = -1;
  if (wideBuffers()) {
    WCHAR wide[MAX_PATH] = {};
    // The text is converted without its zero and may take 259 units at most. A result of 0, from a
    // failure or an empty path, leaves next at -1.
    const int units = MultiByteToWideChar(CP_ACP, 0, path, static_cast<int>(length), wide, MAX_PATH - 1);
    const SIZE_T need = (static_cast<SIZE_T>(std::max(units, 0)) + 1) * 2;
    if (units > 0 && static_cast<SIZE_T>(offset) + need <= size) {
      // Only the characters are copied. The terminating zero is counted in the offset but comes
      // from the block itself, so the block must be allocated with GMEM_ZEROINIT.
      std::memcpy(bytes + offset, wide, static_cast<std::size_t>(units) * 2);
      next = offset + static_cast<long>(need);
    }
  } else if (static_cast<SIZE_T>(offset) + length + 1 <= size) {
    std::memcpy(bytes + offset, path, length);
    next = offset + static_cast<long>(length) + 1;
  }
  GlobalUnlock(memory);
  if (next < 0) GlobalFree(memory);
  return next;
}

// Collects the chosen rows when all is nonzero, otherwise just the given item. Returns the block's
// size in bytes (three rows give 1560), 0 when there is nothing to copy or no memory, and -1 when
// a path could not be written. *block is set only on success, and the caller then owns it.
int CGUIListCtrl::FillGlobalBuffer(void** block, int all, int item) {
  *block = nullptr;
  std::vector<int> items;
  if (all) {
    for (int i = 0; i < GetItemCount(); ++i) {
      tagLVDATA* record = GetItemRecord(i);
      // With check boxes the ticks count as the choice and the selection is ignored; without them
      // it is the other way round.
      const bool chosen =
          m_bCheckBoxes ? record && record->bChecked : (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
      if (chosen && record) items.push_back(i);
    }
  } else if (GetItemRecord(item)) {
    items.push_back(item);
  }
  if (items.empty()) return 0;
  // One full slot per row is the upper bound. Shorter names leave zeros behind the last one, and
  // those end the list.
  const SIZE_T size = items.size() * static_cast<SIZE_T>(kPathSlot);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!memory) return 0;
  long offset = 0;
  for (int i : items) {
    offset = CopyDataIntoGlobalBuffer(memory, GetItemRecord(i)->status.m_szFullName, offset);
    // The failed copy has freed the block already; *block is still null, so nothing dangles.
    if (offset < 0) return -1;
  }
  *block = memory;
  return static_cast<int>(size);
}

// The CF_HDROP block of a path buffer: DROPFILES, the buffer, and a
// terminating zero of its own (a buffer whose slots are all full has none).
HGLOBAL CGUIListCtrl::makeDropBlock(HGLOBAL paths) {
  // The size is that of the whole buffer, not of the names in it. The input stays the caller's,
  // who must free it; the returned block is separate.
  const SIZE_T length = GlobalSize(paths);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + length + 2);
  if (!block) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  DROPFILES header{};
  // pFiles is the distance from the start of the block to the first name, which follows the header
  // directly.
  header.pFiles = sizeof(DROPFILES);
  header.fWide = wideBuffers() ? TRUE : FALSE;
  std::memcpy(bytes, &header, sizeof header);
  const void* source = GlobalLock(paths);
  std::memcpy(bytes + sizeof header, source, length);
  GlobalUnlock(paths);
  GlobalUnlock(block);
  return block;
}

void CGUIListCtrl::DoCopy() {
  // Takes the marks of an earlier cut away. Each pass clears the cut state of the row it found, so
  // searching from -1 again reaches the next one and the loop ends.
  for (int item = GetNextItem(-1, LVNI_CUT); item >= 0; item = GetNextItem(-1, LVNI_CUT))
    SetItemState(item, 0, LVIS_CUT | LVIS_SELECTED);
  // 2 stands for copy and 1 for cut. It must be set before DoGlobalClipboardOp, which turns it
  // into the drop effect other programs read.
  m_nClipboardOp = 2;
  FreeClipboardData();
  void* block = nullptr;
  // This buffer stays with the list for DoPaste. The system clipboard gets a block of its own,
  // since it takes over whatever is handed to it.
  if (FillGlobalBuffer(&block, 1, -1) > 0) m_hClipboardBuffer = static_cast<HGLOBAL>(block);
  DoGlobalClipboardOp();
}

void CGUIListCtrl::DoCut() {
  m_nClipboardOp = 1;
  FreeClipboardData();
  void* block = nullptr;
  if (FillGlobalBuffer(&block, 1, -1) > 0) m_hClipboardBuffer = static_cast<HGLOBAL>(block);
  DoGlobalClipboardOp();
  // Marks the rows just taken so they are drawn as cut; DoCopy later finds them by this state.
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    const bool chosen =
        m_bCheckBoxes ? record && record->bChecked : (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (chosen) SetItemState(item, LVIS_CUT | LVIS_SELECTED, LVIS_CUT | LVIS_SELECTED);
  }
}

void CGUIListCtrl::DoGlobalClipboardOp() {
  // The order is fixed: open, empty, then set. Emptying makes this window the clipboard's owner,
  // which is how CanPaste recognises the list's own data.
  if (!::OpenClipboard(m_hWnd)) return;
  BeginWaitCursor();
  ::EmptyClipboard();
  void* paths = nullptr;
  if (FillGlobalBuffer(&paths, 1, -1) > 0) {
    HGLOBAL drop = makeDropBlock(static_cast<HGLOBAL>(paths));
    HGLOBAL effect = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
    if (effect) {
      *static_cast<DWORD*>(GlobalLock(effect)) = m_nClipboardOp == 1 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
      GlobalUnlock(effect);
      // A successful SetClipboardData passes the block to the system, which must then be left to
      // free it. Only a refused block is freed here, and the same holds for the drop block.
      if (!::SetClipboardData(RegisterClipboardFormatA(kPreferredDropEffect), effect)) GlobalFree(effect);
    }
    if (drop && !::SetClipboardData(CF_HDROP, drop)) GlobalFree(drop);
    // makeDropBlock has copied the names, so this buffer is freed whether or not the clipboard
    // took the data.
    GlobalFree(static_cast<HGLOBAL>(paths));
  }
  ::CloseClipboard();
  EndWaitCursor();
}

BOOL CGUIListCtrl::CanPaste(CWnd* wnd, CString path) {
  const BOOL available = ::IsClipboardFormatAvailable(CF_HDROP);
  if (!available) return FALSE;
  // Does more than answer. For files put there by another window it also loads their paths and the
  // operation into m_hClipboardBuffer and m_nClipboardOp, which DoPaste works from. For the list's
  // own data both are already in place, so it returns early.
  const HWND owner = ::GetClipboardOwner();
  const bool own = path.IsEmpty() ? owner == m_hWnd : (wnd && owner == wnd->GetSafeHwnd());
  if (own) return available;
  if (!::OpenClipboard(m_hWnd)) return available;
  BOOL answer = available;
  const std::vector<std::string> paths = droppedPaths(static_cast<HGLOBAL>(::GetClipboardData(CF_HDROP)));
  HGLOBAL buffer = paths.empty() ? nullptr
                                 : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, paths.size() * static_cast<SIZE_T>(kPathSlot));
  if (!paths.empty() && !buffer) {
    ::CloseClipboard();
    return FALSE;
  }
  // The old buffer is given up only once the new one has been allocated; the return above leaves
  // it untouched.
  FreeClipboardData();
  long offset = 0;
  for (const std::string& dropped : paths) {
    char copy[MAX_PATH] = {};
    std::snprintf(copy, sizeof copy, "%s", dropped.c_str());
    offset = CopyDataIntoGlobalBuffer(buffer, copy, offset);
    if (offset < 0) {
      // CopyDataIntoGlobalBuffer freed the block when it failed, so the handle is dropped here and
      // m_hClipboardBuffer becomes null.
      buffer = nullptr;
      answer = FALSE;
      break;
    }
    // Refuses a paste of a folder into itself. The loop runs on, so the buffer still receives all
    // the paths.
    if (wnd && !path.IsEmpty() && path.CompareNoCase(dropped.c_str()) == 0) answer = FALSE;
  }
  m_hClipboardBuffer = buffer;
  // Copy is the default when the source offers no drop effect.
  m_nClipboardOp = 2;
  if (HANDLE effect = ::GetClipboardData(RegisterClipboardFormatA(kPreferredDropEffect))) {
    // The block comes from another process, so its size is checked before four bytes are read from
    // it.
    if (GlobalSize(effect) >= sizeof(DWORD)) {
      const DWORD value = *static_cast<const DWORD*>(GlobalLock(effect));
      GlobalUnlock(effect);
      // Only an exact move counts. A value that combines copy and move (1 | 2 = 3) stays a copy,
      // which leaves the source files in place.
      if (value == DROPEFFECT_MOVE) m_nClipboardOp = 1;
    }
  }
  ::CloseClipboard();
  return answer;
}

void CGUIListCtrl::DoPaste() {
  m_bBusy = 1;
  // Cleared before the loop and set by DoFileOperation when a path goes into the current folder,
  // so the list is reread once at the end and only if something was pasted into it.
  m_bPastedHere = 0;
  if (m_hClipboardBuffer) {
    // Each path is its own shell operation, and the result is not looked at: one failed file does
    // not stop the others.
    for (const std::string& path : bufferPaths(m_hClipboardBuffer, wideBuffers())) DoFileOperation(path.c_str());
    if (m_nClipboardOp == 1) CleanClipBoardAndGlobal();
  }
  m_bBusy = 0;
  if (m_bPastedHere) RefreshListContent();
  m_bReInit = 1;
}

// Pastes one path, choosing the target by what is selected: the first selected item, each selected
// folder in turn, or else the current folder. Returns 1 for success and 0 for failure.
int CGUIListCtrl::DoFileOperation(const char* source) {
  const UINT operation = m_nClipboardOp == 1 ? FO_MOVE : FO_COPY;
  switch (GetSelectedItemType()) {
    case 0: {
      const int folder = GetNextItem(-1, LVNI_SELECTED);
      tagLVDATA* record = GetItemRecord(folder);
      if (!record) return 0;
      std::string destination = record->status.m_szFullName;
      // The copied folder is itself the selected one. Since it can't go into itself, the target
      // becomes the path MovePathBackward leaves.
      if (CString(source).CompareNoCase(destination.c_str()) == 0) {
        char parent[MAX_PATH] = {};
        std::snprintf(parent, sizeof parent, "%s", destination.c_str());
        CUtilFunc::MovePathBackward(parent);
        destination = parent;
      }
      return FileOperationToSubDir(source, operation, kPasteFlags, destination.c_str());
    }
    case 2: {
      // Each folder's own path, never the text it shows (cut short, its
      // extension hidden).
      for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED)) {
        tagLVDATA* record = GetItemRecord(item);
        if (!isFolderEntry(record)) continue;
        // The first failure ends the round; folders later in the selection are not tried.
        if (!FileOperationToSubDir(source, operation, kPasteFlags, record->status.m_szFullName)) return 0;
      }
      return 1;
    }
    default:
      m_bPastedHere = 1;
      return FileOperation(source, operation, kPasteFlags);
  }
}

int CGUIListCtrl::FileOperation(const char* from, UINT func, UINT flags) {
  return FileOperationToSubDir(from, func, flags, m_szCurrentDir);
}

int CGUIListCtrl::FileOperationToSubDir(const char* from, UINT func, UINT flags, const char* to) {
  // Returns 1 for success and 0 for failure, the reverse of ShellFileOperation. For FO_DELETE the
  // folder in "to" is not used.
  if (!from || !*from) return 0;
  // Both strings must outlive the shell call, as the request holds only pointers into them. From
  // "C:\a\x.txt" and the folder "D:\b\" the target comes out as "D:\b\x.txt".
  const std::string source = doubleEnded(from);
  // The target is the folder and the source's own name.
  const std::string target =
      func == FO_DELETE ? std::string() : doubleEnded(withoutTrailingBackslash(to) + "\\" + fileNamePart(from));
  SHFILEOPSTRUCTA request{};
  CWnd* main = AfxGetMainWnd();
  request.hwnd = main ? main->GetSafeHwnd() : nullptr;
  request.wFunc = func;
  request.pFrom = source.c_str();
  request.pTo = func == FO_DELETE ? nullptr : target.c_str();
  request.fFlags = static_cast<FILEOP_FLAGS>(flags);
  // The shell can return 0 even though the user cancelled, so the abort flag is checked too.
  return SHFileOperationA(&request) == 0 && !request.fAnyOperationsAborted ? 1 : 0;
}

// Acts only while a cut is pending and asks no question. The 1 means that the deletion was
// attempted, not that every file went.
int CGUIListCtrl::DoPendingDelete() {
  if (m_nClipboardOp != 1) return 0;
  DeleteSelectedItems(0);
  return 1;
}

// The target comes first and is a full path including the file name, not a folder. Returns the
// shell's own code, where 0 is success.
int CGUIListCtrl::ShellFileOperation(CString to, CString from, UINT func) {
  const std::string source = doubleEnded(from.str());
  const std::string target = doubleEnded(to.str());
  SHFILEOPSTRUCTA request{};
  request.hwnd = m_hWnd;
  request.wFunc = func;
  request.pFrom = source.c_str();
  request.pTo = target.c_str();
  // The shell asks nothing here, neither before replacing a file nor before creating a folder, so
  // the drop methods call askReplace beforehand.
  request.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
  return SHFileOperationA(&request);
}

// ====================================================== drag and drop

void CGUIListCtrl::OnBeginDrag(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* drag = reinterpret_cast<NMLISTVIEW*>(header);
  CWordArray folders;
  GetSelectedFolderIndex(folders);
  // When the notice names no item, the row is looked up from the point where the drag began.
  const int item = drag->iItem >= 0 ? drag->iItem : HitTest(drag->ptAction);
  tagLVDATA* dragged = GetItemRecord(item);
  if (!dragged) return;
  m_bDraggingFolderOnly =
      (folders.GetSize() > 0 && folders.GetSize() == GetSelectedItemCount(1)) || isFolderEntry(dragged) ? 1 : 0;
  // dropOntoFolder compares this with the drop's row to ignore an item let go on itself.
  m_nDragStartItem = item;
  // Dragging a ticked row takes all chosen rows along; an unticked one travels alone.
  const bool several = dragged->bChecked != 0;
  void* paths = nullptr;
  if (FillGlobalBuffer(&paths, several ? 1 : 0, item) <= 0) return;
  HGLOBAL drop = makeDropBlock(static_cast<HGLOBAL>(paths));
  if (drop) {
    auto* source = new COleDataSource;
    // The data source takes over the drop block and frees it, so only the path buffer is left to
    // free below.
    source->CacheGlobalData(CF_HDROP, drop);
    // Must be set before DoDragDrop, which returns only when the drag is over: a drop on this list
    // is recognised by it, and OnDropFiles clears it.
    m_pDragSourceList = this;
    if (several) m_bDragSource = 1;
    source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    m_bDragSource = 0;
    source->Empty();
    delete source;
  }
  GlobalFree(static_cast<HGLOBAL>(paths));
  m_bReInit = 1;
}

BOOL CGUIListCtrl::IsFileDropAllowed(char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  // Unreadable attributes don't block the drop; the shell operation that follows is left to
  // succeed or fail.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    logOperationLine("CGUIListCtrl::IsFileDropAllowed unable to retrive file attibutes");
    return TRUE;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TRUE;
  CString file(path);
  if (m_pIptk->IsValidImageFile(file)) return TRUE;
  logOperationLine("CGUIListCtrl::IsFileDropAllowed file type not supported");
  return FALSE;
}

bool CGUIListCtrl::askReplace(const char* shownPath) {
  CString text;
  text.Format(center::controls::chainText(kReplaceQuestion), shownPath);
  return QzvMessageBox(m_hWnd, text, center::controls::chainText(kReplaceCaption), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CGUIListCtrl::OnDropFiles(HDROP drop) {
  // An HDROP is the handle of a DROPFILES block, so it can be read by the same checked reader as
  // the clipboard.
  const std::vector<std::string> dropped = droppedPaths(reinterpret_cast<HGLOBAL>(drop));
  CStringArray paths;
  for (const std::string& path : dropped) paths.Add(path.c_str());
  POINT point{};
  DragQueryPoint(drop, &point);
  // Ctrl held means copy, otherwise the files are moved. Both the state as of the last message and
  // the current one are asked, and either is enough.
  const bool copy = GetKeyState(VK_CONTROL) < 0 || GetAsyncKeyState(VK_CONTROL) < 0;
  const int item = HitTest(CPoint(point));
  if (item >= 0 && IsFolder(item)) dropOntoFolder(paths, item, copy);
  else dropIntoCurrentFolder(paths, copy);
  m_bReInit = 1;
  // Cleared only after dropOntoFolder has read it.
  m_pDragSourceList = nullptr;
  // Frees the drop block, so it comes last, after the names and the point have been read.
  DragFinish(drop);
}

void CGUIListCtrl::dropOntoFolder(const CStringArray& paths, int item, bool copy) {
  // Onto the item the drag started from: nothing.
  if (m_pDragSourceList == this && item == m_nDragStartItem) return;
  tagLVDATA* folder = GetItemRecord(item);
  for (int i = 0; i < paths.GetSize(); ++i) {
    CString path = paths.GetAt(i);
    char buffer[MAX_PATH] = {};
    std::snprintf(buffer, sizeof buffer, "%s", path.str().c_str());
    if (!IsFileDropAllowed(buffer)) continue;
    const std::string target = withoutTrailingBackslash(folder->status.m_szFullName) + "\\" + fileNamePart(path.str());
    if (pathExists(target) && !askReplace(path)) continue;
    if (copy) {
      ShellFileOperation(target.c_str(), path, FO_COPY);
    } else {
      CFileUtilFunc::ShellFileOperation(target.c_str(), path, FO_MOVE);
      RefreshListContent();
    }
  }
}

void CGUIListCtrl::dropIntoCurrentFolder(const CStringArray& paths, bool copy) {
  CWnd* owner = GetParent();
  // Climbs to the third ancestor at most: GetParent gives the first, and the loop can add two
  // more, stopping earlier where a window has no parent.
  for (int up = 1; owner && up < 3 && owner->GetParent(); ++up) owner = owner->GetParent();
  if (owner) owner->SetForegroundWindow();
  // m_szCurrentDir has to end in a backslash, because names are appended to it directly. The
  // prefix test needs it too: with "C:\a\" the file "C:\a\x.jpg" is passed over but "C:\ab\x.jpg"
  // is not.
  const CString folder(m_szCurrentDir);
  for (int i = 0; i < paths.GetSize(); ++i) {
    CString path = paths.GetAt(i);
    // Already in this folder or below it.
    if (path.GetLength() >= folder.GetLength() && path.Left(folder.GetLength()).CompareNoCase(folder) == 0) continue;
    char buffer[MAX_PATH] = {};
    std::snprintf(buffer, sizeof buffer, "%s", path.str().c_str());
    if (!IsFileDropAllowed(buffer)) continue;
    const std::string target = folder.str() + fileNamePart(path.str());
    if (pathExists(target) && !askReplace(target.c_str())) continue;
    if (copy) ShellFileOperation(target.c_str(), path, FO_COPY);
    else CFileUtilFunc::ShellFileOperation(target.c_str(), path, FO_MOVE);
  }
}

// ============================================================= rename

void CGUIListCtrl::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
  CEdit* edit = reinterpret_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
  if (!edit || !edit->GetSafeHwnd()) return;
  // In this mode a rename may start only if m_bLastClickChecked is set; destroying the edit window
  // cancels the edit.
  if (m_bCheckBoxes && m_nZoomLevel != 4 && !m_bLastClickChecked) {
    edit->DestroyWindow();
    return;
  }
  tagLVDATA* record = GetItemRecord(info->item.iItem);
  if (!record) return;
  m_bRenameInProgress = 1;
  // The edit box gets the name from the real path, since the label on show may be cut short.
  CString name(GetFileNameFromPath(record->szDisplayPath));
  if (!m_bShowExts && !isFolderEntry(record)) {
    const int point = name.ReverseFind('.');
    // "photo.jpg" is edited as "photo" when extensions are hidden; RenameItem puts the ending
    // back. A point in first place is no extension, so such a name stays whole.
    if (point > 0) name = name.Left(point);
  }
  edit->SetWindowText(name);
}

void CGUIListCtrl::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_bRenameInProgress = 0;
  auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
  // The control passes a null text when the edit was cancelled.
  if (!info->item.pszText) return;
  RenameItem(info->item.iItem, info->item.pszText);
}

void CGUIListCtrl::RenameItem(int item, const char* text) {
  tagLVDATA* record = GetItemRecord(item);
  if (!record || !text) return;
  std::string name = text;
  // For a name of blanks alone the search returns npos, which erases everything, and the empty
  // name ends the rename below.
  name.erase(0, name.find_first_not_of(" \t\r\n"));
  while (!name.empty() && name.back() == '.') name.pop_back();
  if (name.empty()) return;
  const bool folder = isFolderEntry(record);
  if (name.find_first_of(kInvalidNameCharacters) != std::string::npos || name[0] == '.') {
    const int mark = GetSelectionMark();
    if (mark == -1 || IsFolder(mark))
      QzvMessageBox(m_hWnd, center::controls::chainText(kBadFolderName), center::controls::chainText(kBadFolderNameCaption), MB_OK);
    else
      QzvMessageBox(m_hWnd, center::controls::chainText(kBadFileName), center::controls::chainText(kBadFileNameCaption), MB_OK);
    return;
  }
  if (name.size() > 180) {
    if (folder || !m_bShowExts) name = name.substr(0, 180);
    else name = name.substr(0, 177) + name.substr(name.size() - 3);
  }
  // 0x01 is FILE_ATTRIBUTE_READONLY: such an entry is not renamed, and no message is shown.
  if (record->status.m_attribute & 0x01) return;
  if (!folder) {
    const std::string old = GetFileNameFromPath(record->szDisplayPath);
    const std::size_t oldPoint = old.rfind('.');
    const std::string oldExtension = oldPoint == std::string::npos ? std::string() : old.substr(oldPoint);
    const std::size_t newPoint = name.rfind('.');
    const std::string newExtension = newPoint == std::string::npos ? std::string() : name.substr(newPoint);
    // A file keeps its extension. For "b.jpg" the input "a" becomes "a.jpg" and "a.png" becomes
    // "a.png.jpg", while "a.JPG" stays, as case is ignored.
    if (CString(newExtension.c_str()).CompareNoCase(oldExtension.c_str()) != 0) {
      // Shortens the name, not the extension, so that both together fit in 259 characters.
      if (name.size() + oldExtension.size() > MAX_PATH - 1) name.resize(MAX_PATH - 1 - oldExtension.size());
      name += oldExtension;
    }
  }
  std::string path = std::string(m_szCurrentDir) + name;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  if (path.size() >= MAX_PATH) return;
  // The record is changed only after the shell reports success, so a failed rename leaves the row
  // and the disk in agreement.
  if (ShellFileOperation(path.c_str(), record->szDisplayPath, FO_RENAME) != 0) return;
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  // The entry kept under this record belongs to the old name and has to go with it.
  m_shownNames.erase(record);
  if (CString(record->status.m_szFullName).CompareNoCase(windows) != 0) {
    std::snprintf(record->szDisplayPath, sizeof record->szDisplayPath, "%s", path.c_str());
    std::snprintf(record->status.m_szFullName, sizeof record->status.m_szFullName, "%s", path.c_str());
  }
  CRect bounds;
  GetItemRect(item, &bounds, LVIR_BOUNDS);
  InvalidateRect(&bounds);
}

int CGUIListCtrl::RenameFiles(const char* oldPath, const char* newPath) {
  // MoveFileA fails if the new name is already taken, so nothing is overwritten. Once the move has
  // worked the result is 1, even if no row shows the file.
  if (!oldPath || !newPath || !MoveFileA(oldPath, newPath)) return 0;
  LVFINDINFOA find{};
  find.flags = 0x100;
  find.psz = oldPath;
  const int item = FindImageItem(&find);
  if (tagLVDATA* record = GetItemRecord(item)) {
    m_shownNames.erase(record);
    std::snprintf(record->szDisplayPath, sizeof record->szDisplayPath, "%s", newPath);
    std::snprintf(record->status.m_szFullName, sizeof record->status.m_szFullName, "%s", newPath);
    SendMessage(LVM_REDRAWITEMS, item, item);
  }
  return 1;
}

// ============================================================= delete

int CGUIListCtrl::DeleteSelectedItems(int confirm) {
  // Always to the recycle folder; without confirm no question.
  const UINT flags = kDeleteFlags | (confirm ? 0 : FOF_NOCONFIRMATION);
  GetLockForMain();
  m_bBusy = 1;
  try {
    int item = GetNextItem(-1, LVNI_SELECTED);
    while (item >= 0) {
      tagLVDATA* record = GetItemRecord(item);
      if (record && FileOperation(record->status.m_szFullName, FO_DELETE, flags)) {
        // The row, the list entry and the shown name all refer to the record, so they are removed
        // before it is deleted.
        DeleteItem(item);
        if (POSITION at = m_ItemList.Find(record)) m_ItemList.RemoveAt(at);
        m_shownNames.erase(record);
        delete record;
        // Removing a row shifts the numbers of those after it, so the search starts over. Each
        // restart follows a removed row, which keeps the loop finite.
        item = GetNextItem(-1, LVNI_SELECTED);
      } else {
        // The file was not deleted: its row stays and the search moves on past it.
        item = GetNextItem(item, LVNI_SELECTED);
      }
    }
    m_bReInit = 1;
  } catch (CException* error) {
    // An MFC exception caught by pointer must be deleted by its catcher. Catching it here also
    // lets the busy flag and the lock be released below.
    error->Delete();
  }
  m_bBusy = 0;
  ReleaseLock();
  RefreshAfterDeletetion();
  return 0;
}

// ======================================================= photo editor

void CGUIListCtrl::GetUtiltyDir(CString& dir) {
  // Falls back to the folder of the running program. If that fails too, dir is left as it was,
  // which DoEdit detects as an empty string.
  if (CUtilFunc::GetAIOPath(dir)) return;
  char own[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
  // A length equal to the buffer's size means the path was cut off, so it is not used.
  if (length == 0 || length >= sizeof own) return;
  char* last = std::strrchr(own, '\\');
  if (!last) return;
  // Keeps the backslash: "C:\p\a.exe" becomes "C:\p\", and DoEdit can append the program's name
  // directly.
  last[1] = 0;
  dir = own;
}

void CGUIListCtrl::LaunchApp(char* file, char* parameters) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = m_hWnd;
  info.lpVerb = "open";
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOW;
  ShellExecuteExA(&info);
}

void CGUIListCtrl::DoEdit() {
  CString folder;
  GetUtiltyDir(folder);
  if (folder.IsEmpty()) return;
  const CString program = folder + "nuvelpe.exe";
  int item = GetNextItem(-1, LVNI_SELECTED);
  // With check boxes the row last clicked takes precedence over the first selected one.
  if (m_bCheckBoxes && m_nClickPosition != -1) item = m_nClickPosition;
  tagLVDATA* record = GetItemRecord(item);
  if (!record || isFolderEntry(record)) return;
  // One argument: a quote inside the path would end it early.
  if (std::strchr(record->status.m_szFullName, '"')) {
    logOperationLine("CGUIListCtrl::DoEdit a path with a double quote is not opened");
    return;
  }
  record->bRedraw = 1;
  char file[MAX_PATH] = {};
  std::snprintf(file, sizeof file, "%s", program.str().c_str());
  // Room for a path, the two quotes around it and the zero. The quotes keep a path with spaces in
  // one piece.
  char parameters[MAX_PATH + 3] = {};
  std::snprintf(parameters, sizeof parameters, "\"%s\"", record->status.m_szFullName);
  LaunchApp(file, parameters);
  // Forgets the click, so the next call goes by the selection unless another click is recorded.
  m_nClickPosition = -1;
}

// ================================================ clipboard viewer chain

LRESULT CGUIListCtrl::OnDrawClipboard(WPARAM wParam, LPARAM lParam) {
  const HWND owner = ::GetClipboardOwner();
  // Only a change made by another window counts; the list's own copy and cut don't set the flag.
  if (owner && owner != m_hWnd) m_bClipboardChanged = 1;
  // Each viewer has to pass the message on, or those behind it in the chain would miss the change.
  if (m_hNextViewer && ::IsWindow(m_hNextViewer)) ::SendMessageA(m_hNextViewer, WM_DRAWCLIPBOARD, wParam, lParam);
  return 0;
}

LRESULT CGUIListCtrl::OnChangeCbChain(WPARAM wParam, LPARAM lParam) {
  const HWND leaving = reinterpret_cast<HWND>(wParam);
  // If the next viewer is the one leaving, its successor takes its place and the message ends
  // here. Otherwise it travels on until it reaches the window in front of the one leaving.
  if (leaving == m_hNextViewer) m_hNextViewer = reinterpret_cast<HWND>(lParam);
  else if (m_hNextViewer && ::IsWindow(m_hNextViewer))
    ::SendMessageA(m_hNextViewer, WM_CHANGECBCHAIN, wParam, lParam);
  return 0;
}
