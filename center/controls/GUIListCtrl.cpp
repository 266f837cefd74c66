// The file list's folder reading, views, thumbnails, selection and
// settings; its file operations are in GUIListCtrlOperations.cpp.
#include "center/controls/GUIListCtrl.h"

#include "center/controls/ChainText.h"
#include "center/controls/ItemImageThread.h"
#include "center/util/IPTKInterface.h"
#include "center/util/UtilFunc.h"
#include "center/util/imaging/ThumbNail.h"
#include "platform/classlib/modulechain.h"
#include "ui/util/CFileName.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CSpy.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

int CGUIListCtrl::m_bDraggingFolderOnly = 0;
CGUIListCtrl* CGUIListCtrl::m_pDragSourceList = nullptr;

namespace {

constexpr char kAioKey[] = "AIO";
constexpr char kDefaultDirValue[] = "DefaultDir";
constexpr char kZoomLevelValue[] = "ZoomLevel";
constexpr char kFileExtsValue[] = "FileExts";
constexpr char kToolTipsValue[] = "ToolTips";
constexpr char kLastViewedValue[] = "LastViewedFolder";
constexpr const char* kColumnWidthValues[4] = {"NameColWidth", "SizeColWidth", "TypeColWidth", "DateColWidth"};
constexpr UINT kColumnTexts[4] = {24064, 24065, 24066, 24067};
constexpr int kColumnFormats[4] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_LEFT, LVCFMT_LEFT};
// The order is the one pictureIndex answers with, and it is also the second index of m_hPictures:
// 0 is 260 pixels, 1 is 114, 2 is 66 and 3 is 44.
constexpr int kPictureSizes[4] = {260, 114, 66, 44};
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFrameGrey = RGB(217, 217, 217);

// `capacity` counts image list slots, the two fixed pictures included, so a capacity of 100 holds
// 98 thumbnails. `page` is how many items the code takes as one screenful when it picks what to
// load after scrolling.
struct ZoomRow {
  int capacity;
  int page;
};

// Zoom 4 stands for the details view; the other values are the side of a thumbnail in pixels. A
// new value also needs its row in zoomRow and its place in pictureIndex, whose defaults are those
// of 114.
bool knownZoom(UINT zoom) { return zoom == 4 || zoom == 44 || zoom == 66 || zoom == 114 || zoom == 260; }

ZoomRow zoomRow(UINT zoom) {
  switch (zoom) {
    case 4:
    case 44:
      return {500, 24};
    case 66:
      return {200, 15};
    case 260:
      return {20, 2};
    default:
      return {100, 9};
  }
}

int pictureIndex(UINT zoom) {
  switch (zoom) {
    case 260:
      return 0;
    case 66:
      return 2;
    case 4:
    case 44:
      return 3;
    default:
      return 1;
  }
}

bool isFolderRecord(const tagLVDATA* record) { return record && (record->status.m_attribute & 0x10) != 0; }

// Files before folders, each group by full path without case.
int CALLBACK compareItems(LPARAM first, LPARAM second, LPARAM) {
  const auto* a = reinterpret_cast<const tagLVDATA*>(first);
  const auto* b = reinterpret_cast<const tagLVDATA*>(second);
  if (isFolderRecord(a) != isFolderRecord(b)) return isFolderRecord(a) ? 1 : -1;
  return CString(a->status.m_szFullName).CompareNoCase(b->status.m_szFullName);
}

// A folder the list may show: shorter than MAX_PATH, not a network
// neighbourhood path, and existing.
bool usableFolder(const CString& dir) {
  if (dir.IsEmpty() || dir.GetLength() >= static_cast<int>(MAX_PATH)) return false;
  if (dir.Find("\\\\") >= 0) return false;
  CString lower = dir;
  lower.MakeLower();
  if (lower.Find("nethood") >= 0) return false;
  const DWORD attributes = GetFileAttributesA(dir);
  // The invalid value has every bit set, the directory bit too, so it has to be ruled out before
  // that bit is tested.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The locale's double-byte repairs: Japanese for the icon names, the four
// East Asian locales for the drawn labels.
CString userLocaleId() {
  char locale[100] = {};
  char language[100] = {};
  Get32CountryLanguage(locale, language);
  return CString(locale);
}
bool japaneseLocale() { return userLocaleId().CompareNoCase("00000411") == 0; }
bool eastAsianLocale() {
  const CString id = userLocaleId();
  for (const char* asian : {"00000411", "00000804", "00000404", "00000412", "00000C04", "00001004"})
    if (id.CompareNoCase(asian) == 0) return true;
  return false;
}

// True when the last byte of the first `length` bytes is the lead byte of
// a double-byte character whose trail byte was cut off.
bool endsInCutLeadByte(const char* text, int length) {
  // The walk starts at the first byte because a trail byte can have the value of a lead byte;
  // looking at the last byte alone could not tell them apart. The byte after `length` is read as
  // well, so `text` must be the uncut string with its terminator.
  int at = 0;
  while (at < length) {
    if (IsDBCSLeadByte(static_cast<BYTE>(text[at])) && text[at + 1]) {
      if (at + 1 >= length) return true;
      at += 2;
    } else {
      at += 1;
    }
  }
  return false;
}

// The cut text with its dots: a cut double-byte character's lead byte
// becomes the first dot.
std::string withDots(const char* text, int length, bool repair) {
  std::string result(text, static_cast<std::size_t>(length));
  if (repair && length > 0 && endsInCutLeadByte(text, length)) {
    // With "ab" and a lead byte cut at length 3, the lead byte turns into a dot and two more
    // follow: "ab...". Without a cut character, all three dots are added after the text.
    result.back() = '.';
    return result + "..";
  }
  return result + "...";
}

int textWidth(CDC* dc, const std::string& text) {
  return dc->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
}

HBITMAP loadPicture(UINT id, int size) {
  const LPCSTR name = MAKEINTRESOURCEA(static_cast<WORD>(id));
  // The resource may lie in another module than the program, so the module that holds it is looked
  // up first. A size of 0 loads the bitmap at its own size, as the check-box strip needs. The
  // caller owns the bitmap.
  HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
  return static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, size, size, 0));
}

// The screen's device context for the thumbnail maker, given back at the
// end of its scope.
struct ScreenDc {
  HDC screen = ::GetDC(nullptr);
  CDC dc;
  ScreenDc() { dc.Attach(screen); }
  ~ScreenDc() {
    // The handle came from GetDC and has to go back through ReleaseDC. Left attached, the CDC's
    // destructor would delete it as if it were its own.
    dc.Detach();
    ::ReleaseDC(nullptr, screen);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
};

void logListLine(const char* text) { CSpy().OutputData(CString(text)); }

// The center key for one pass over the list's settings: where it lives is
// looked up once (that asks the edition's options), it is opened once for
// the reads with read access, and made (or opened) for writing at the first
// write. Failures leave the caller's value as it was.
class CenterKey {
 public:
  CenterKey() {
    m_Reading.InitMode(CRegistry::MODE_PRODUCT);
    m_bReadable = m_Reading.Open(nullptr, kAioKey, 0, KEY_READ);
  }
  CenterKey(const CenterKey&) = delete;
  CenterKey& operator=(const CenterKey&) = delete;

  bool Read(const char* name, BYTE* data, DWORD size, DWORD& read) {
    if (!m_bReadable) return false;
    try {
      // `read` goes in as the room in the buffer and comes back as the number of bytes stored, so
      // the caller can tell a short value from a full one.
      read = size;
      m_Reading.Read(data, &read, nullptr, name);
      return true;
    } catch (CRegistryException* error) {
      error->Delete();
      return false;
    }
  }

  bool Write(const char* name, const BYTE* data, DWORD size, DWORD type) {
    try {
      // The flag is set after Create has succeeded. When Create throws, it stays false and the
      // next write tries again.
      if (!m_bWritable) {
        // The machine's key that the reads selected; Create keeps the
        // user's own copy when the machine's is not his to write.
        DWORD disposition = 0;
        m_Writing.Create(disposition, HKEY_LOCAL_MACHINE, m_Reading.GetSubkeyPath(), 0, KEY_ALL_ACCESS);
        m_bWritable = true;
      }
      m_Writing.Write(name, data, size, type);
      return true;
    } catch (CRegistryException* error) {
      error->Delete();
      return false;
    }
  }

  // A DWORD setting; a value that cannot be read is written with `value`.
  void LoadDword(const char* name, int& value) {
    DWORD stored = 0;
    DWORD read = 0;
    // A value of another size than four bytes counts as unreadable, and is then replaced by the
    // caller's default like a missing one.
    if (Read(name, reinterpret_cast<BYTE*>(&stored), sizeof stored, read) && read == sizeof stored) {
      value = static_cast<int>(stored);
      return;
    }
    SaveDword(name, value);
  }

  void SaveDword(const char* name, int value) {
    const DWORD stored = static_cast<DWORD>(value);
    Write(name, reinterpret_cast<const BYTE*>(&stored), sizeof stored, REG_DWORD);
  }

 private:
  CRegistry m_Reading;
  bool m_bReadable = false;
  CRegistry m_Writing;
  bool m_bWritable = false;
};

}  // namespace

// What the worker's item step reads of an item, and hands back with its
// thumbnail.
struct CGUIListCtrl::WorkerItem {
  tagLVDATA* record = nullptr;
  int image = 0;
  int pending = 0;
  int folder = 0;
  char path[MAX_PATH] = {};
  HBITMAP bitmap = nullptr;
};

BEGIN_MESSAGE_MAP(CGUIListCtrl, CListCtrl)
ON_WM_DESTROY()
ON_WM_DROPFILES()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_VSCROLL()
ON_WM_TIMER()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_DRAWCLIPBOARD, OnDrawClipboard)
ON_MESSAGE(WM_CHANGECBCHAIN, OnChangeCbChain)
ON_MESSAGE(CGUIListCtrl::kWorkerReadItem, OnWorkerReadItem)
ON_MESSAGE(CGUIListCtrl::kWorkerSetImage, OnWorkerSetImage)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_REFLECT(LVN_INSERTITEM, OnInsertItem)
ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfo)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnDeleteItem)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITA, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndLabelEdit)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

CGUIListCtrl::CGUIListCtrl() : m_pIptk(std::make_unique<CIPTKInterface>()) {
  // Paired with OleUninitialize at the end of the destructor; OLE counts these calls per thread,
  // so both must run on the same one.
  OleInitialize(nullptr);
  CString folder;
  CUtilFunc::GetDefaultDirectory(folder);
  if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] != '\\') folder += "\\";
  if (folder.GetLength() < static_cast<int>(MAX_PATH)) std::snprintf(m_szCurrentDir, sizeof m_szCurrentDir, "%s", folder.str().c_str());
}

CGUIListCtrl::~CGUIListCtrl() {
  // The worker goes first: it uses the records, the pictures and the events released below. Where
  // OnDestroy has already stopped it, this call finds no thread and returns.
  stopWorker();
  FreeClipboardData();
  for (auto& sizes : m_hPictures)
    for (HBITMAP& picture : sizes)
      if (picture) {
        DeleteObject(picture);
        picture = nullptr;
      }
  freeRecords();
  for (HANDLE* event : {&m_stop, &m_work, &m_done, &m_cancel, &m_passEnded})
    if (*event) {
      CloseHandle(*event);
      *event = nullptr;
    }
  OleUninitialize();
}

BOOL CGUIListCtrl::Create(DWORD style, CRect rect, CWnd* parent, UINT id) {
  return CListCtrl::Create(style, rect, parent, id);
}

BOOL CGUIListCtrl::PreTranslateMessage(MSG* message) {
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(message);
  return CListCtrl::PreTranslateMessage(message);
}

// ============================================================ set-up

void CGUIListCtrl::Initialize() {
  // A second run would put the window into the clipboard viewer chain twice and start a second
  // worker over the first, so the flag is set before anything else happens.
  if (m_bInitialized) return;
  m_bInitialized = true;
  loadPictures();
  m_hNextViewer = ::SetClipboardViewer(m_hWnd);
  m_bInViewerChain = true;
  // The image lists are the list's members, destroyed by their own objects.
  ModifyStyle(LVS_SINGLESEL, LVS_SHAREIMAGELISTS);
  LoadRegistrySettings();
  applyZoomTable();
  CreateToolTipCtrl();
  // All five events reset themselves when a wait succeeds: one SetEvent releases one wait, and
  // signals set before anyone waits merge into one.
  m_stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  m_work = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  m_done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  m_cancel = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  m_passEnded = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // The thread is created suspended so that its events and its list are in place before it runs
  // its first step. Without a thread the list still works; it then shows the placeholder pictures.
  m_pImageThread = static_cast<CItemImageThread*>(
      AfxBeginThread(RUNTIME_CLASS(CItemImageThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
  if (!m_pImageThread) return;
  // With automatic deletion the object and its handle would vanish when the thread ends, but
  // stopWorker still has to wait on that handle and deletes the object itself.
  m_pImageThread->m_bAutoDelete = FALSE;
  m_pImageThread->m_hStop = m_stop;
  m_pImageThread->m_hWork = m_work;
  m_pImageThread->m_hDone = m_done;
  m_pImageThread->m_hCancel = m_cancel;
  m_pImageThread->m_pList = this;
  m_pImageThread->ResumeThread();
}

void CGUIListCtrl::loadPictures() {
  for (int size = 0; size < 4; ++size) {
    if (!m_hPictures[0][size]) m_hPictures[0][size] = loadPicture(kFolderBitmap, kPictureSizes[size]);
    if (!m_hPictures[1][size]) m_hPictures[1][size] = loadPicture(kPlaceholderBitmap, kPictureSizes[size]);
  }
}

// Changes the folder and reads it again. A null or empty `dir` skips the change and just reloads
// the current folder. A refused folder leaves list and path as they were, sets the last error and
// still answers the current path, so the caller has to compare the path or ask for the error.
const char* CGUIListCtrl::SetCurrentDir(char* dir) {
  if (dir && *dir) {
    CString folder(dir);
    if (folder[folder.GetLength() - 1] != '\\') folder += "\\";
    // Never cut: a cut path names another folder.
    if (folder.GetLength() >= static_cast<int>(MAX_PATH)) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return m_szCurrentDir;
    }
    // Tried both without and with the closing backslash. "C:" and "C:\\" do not mean the same: the
    // first is the drive's current folder, the second its root.
    if (!usableFolder(folder.Left(folder.GetLength() - 1)) && !usableFolder(folder)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return m_szCurrentDir;
    }
    std::snprintf(m_szCurrentDir, sizeof m_szCurrentDir, "%s", folder.str().c_str());
  }
  m_bReInit = 1;
  RefreshListContent();
  if (m_nTreeNotifyIndex != -1) {
    static const UINT refreshTree = RegisterWindowMessageA("RefreshTreeCtrl");
    CWnd* owner = GetParent();
    // GetParent has gone up one level and the loop goes up two more, so the message reaches the
    // window three levels above the list. If the chain is shorter, nothing is sent, but the index
    // is cleared all the same, so a request is tried once.
    for (int up = 1; owner && up < 3; ++up) owner = owner->GetParent();
    if (owner)
      owner->SendMessage(refreshTree, static_cast<WPARAM>(m_nTreeNotifyIndex), reinterpret_cast<LPARAM>(dir));
    m_nTreeNotifyIndex = -1;
  }
  PostSelectedImageCount();
  return m_szCurrentDir;
}

// Changes the numbers alone. The items and the image list keep their old size until the view is
// rebuilt, as RedrawIconItems or RefreshListContent does. The mutex keeps a starting pass from
// reading the new zoom with the old capacity.
int CGUIListCtrl::ZoomLevel(UINT zoom) {
  // A worker's pass reads the zoom and its table under the mutex as it
  // starts; the worker's item steps sent meanwhile are handled.
  const bool locked = m_pImageThread && waitHandlingSent(m_mutex, INFINITE);
  m_nZoomLevel = zoom;
  applyZoomTable();
  if (locked) m_mutex.Unlock();
  return 0;
}

void CGUIListCtrl::applyZoomTable() {
  // An unknown zoom is replaced before the table is read, so the zoom and the two numbers taken
  // from its row agree.
  if (!knownZoom(m_nZoomLevel)) m_nZoomLevel = 114;
  const ZoomRow row = zoomRow(m_nZoomLevel);
  m_nCapacity = row.capacity;
  m_nPage = row.page;
}

void CGUIListCtrl::ShowExtensions(int show) {
  m_bShowExts = show;
  redrawAll();
}

void CGUIListCtrl::SetViewType(DWORD view) { ModifyStyle(LVS_TYPEMASK, view & LVS_TYPEMASK); }

// Answers a pointer into the given buffer, not a copy: "C:\\a\\b.bmp" gives "b.bmp", and a path
// that ends in a backslash gives the empty rest. CharNextA steps over whole characters, because
// the second byte of a double-byte character can equal a backslash.
char* CGUIListCtrl::GetFileNameFromPath(char* path) {
  if (!path) return nullptr;
  char* name = path;
  for (char* at = path; *at; at = CharNextA(at))
    if (*at == '\\' || *at == ':') name = at + 1;
  return name;
}

void CGUIListCtrl::SetRedrawItem(int item, int value) {
  if (tagLVDATA* record = GetItemRecord(item)) record->bRedraw = value;
}

void CGUIListCtrl::SetRedrawFlag(CString name) {
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    // Compares names without case and without their folder, and marks every match. The mark alone
    // draws nothing; the next pass of the worker picks it up.
    if (record && name.CompareNoCase(GetFileNameFromPath(record->szDisplayPath)) == 0) record->bRedraw = 1;
  }
}

tagLVDATA* CGUIListCtrl::GetItemRecord(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<tagLVDATA*>(GetItemData(item));
}

// Makes the record of one path, or answers null when its status cannot be read. The caller owns
// the record until it is added to m_ItemList, whose records freeRecords deletes. Image 0 is the
// folder picture and image 1 the placeholder that a thumbnail later replaces.
tagLVDATA* CGUIListCtrl::CreateImageFileData(const char* path) {
  auto* record = new tagLVDATA{};
  if (!CFile::GetStatus(path, record->status)) {
    delete record;
    return nullptr;
  }
  record->nItem = static_cast<int>(m_ItemList.GetCount());
  record->bRedraw = 1;
  if (isFolderRecord(record)) {
    SHFILEINFOA info{};
    SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
    CString shown = CFileName(CString(path)).GetRoot() + (info.szDisplayName[0] ? info.szDisplayName : GetFileNameFromPath(const_cast<char*>(path)));
    std::snprintf(record->szDisplayPath, sizeof record->szDisplayPath, "%s", shown.str().c_str());
    record->nImage = 0;
  } else {
    std::snprintf(record->szDisplayPath, sizeof record->szDisplayPath, "%s", path);
    record->nImage = 1;
    SHFILEINFOA info{};
    SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_TYPENAME);
    const char* space = std::strchr(info.szTypeName, ' ');
    // Keeps the first word of the type name, so "Bitmap image" is stored as "Bitmap", cut to 19
    // characters at most.
    const int length = space ? static_cast<int>(space - info.szTypeName) : static_cast<int>(std::strlen(info.szTypeName));
    std::snprintf(record->szType, sizeof record->szType, "%.*s", std::min(length, 19), info.szTypeName);
  }
  return record;
}

// ===================================================== reading the folder

void CGUIListCtrl::RefreshListContent() {
  if (m_bBusy || !m_hWnd) return;
  GetLockForMain();
  if (!m_StateImageList.GetSafeHandle()) {
    // The strip lies in the resource library, found along the chain.
    HBITMAP strip = loadPicture(kCheckBitmap, 0);
    if (strip && m_StateImageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1)) {
      ImageList_AddMasked(m_StateImageList, strip, RGB(255, 0, 0));
      SetImageList(&m_StateImageList, LVSIL_STATE);
    }
    if (strip) DeleteObject(strip);
  }
  BeginWaitCursor();
  // The items go before their records: an item holds a bare pointer to its record, and the control
  // may still ask for an item's text while it exists.
  DeleteAllItems();
  DeleteImageLists();
  freeRecords();
  CreateColumns();

  CFileFind finder;
  BOOL more = finder.FindFile(CString(m_szCurrentDir) + "*.*");
  const bool cdFamily = CRegistry::GetOSPlatform() == 1 &&
                        GetDriveTypeA(CFileName(CString(m_szCurrentDir)).GetDrive()) == DRIVE_CDROM;
  while (more) {
    // The answer tells whether another entry follows, while the finder now stands on the current
    // one. The body therefore runs for the last entry too, and `continue` cannot skip the step
    // forward.
    more = finder.FindNextFile();
    if (finder.IsDots() || finder.IsHidden()) continue;
    if (finder.IsDirectory() && !m_bListFolders) continue;
    CString path = finder.GetFilePath();
    if (!finder.IsDirectory() && !m_pIptk->IsValidImageFile(path)) continue;
    tagLVDATA* record = CreateImageFileData(path);
    if (!record) continue;
    if (cdFamily) record->status.m_attribute |= 0x01;
    m_ItemList.AddTail(record);
  }
  const int count = rebuildView();
  PostSelectedImageCount();
  EndWaitCursor();
  ReleaseLock();
  if (count > 0) RunImageThreads();
}

// Rebuilds the view for a changed zoom without reading the folder again. The records stay alive,
// so their addresses still identify items after the rebuild, while item numbers are not relied on.
// The chosen files are remembered by path and chosen again afterwards.
void CGUIListCtrl::RedrawIconItems() {
  CWordArray chosen;
  GetSelectedItemIndex(chosen);
  CStringArray paths;
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
    if (tagLVDATA* record = GetItemRecord(chosen[i])) paths.Add(record->status.m_szFullName);
  const int top = std::max(GetSelectionMark(), GetItemTopIndex());
  tagLVDATA* topRecord = GetItemRecord(top);
  GetLockForMain();
  DeleteAllItems();
  DeleteImageLists();
  CreateColumns();
  rebuildView();
  ReleaseLock();
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    bool wanted = false;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) wanted = wanted || paths[i] == record->status.m_szFullName;
    record->bChecked = wanted ? 1 : 0;
    SetItemState(item, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
    // The item that was at the top, or marked below it, is found by its record and scrolled into
    // view again.
    if (record == topRecord) {
      EnsureVisible(item, FALSE);
      SetSelectionMark(item);
    }
  }
  RunImageThreads();
}

// The image list, pictures, view and items of the records read; answers
// how many there are.
int CGUIListCtrl::rebuildView() {
  const int count = static_cast<int>(m_ItemList.GetCount());
  // The two fixed pictures take slots too. At a capacity of 100, 98 records need 100 slots and
  // each keeps its own; with 99 records the slots have to be shared, and this flag turns on the
  // scroll handling that reuses them.
  m_bRecycle = count + 2 > m_nCapacity ? 1 : 0;
  CreateImageLists(std::min(m_nCapacity, count + 2));
  SetImageIconList();
  setView();
  insertItems();
  ResetImageIndexToDefault();
  return count;
}

void CGUIListCtrl::CreateImageLists() { CreateImageLists(m_nCapacity); }

void CGUIListCtrl::CreateImageLists(int count) {
  // The details view shows no thumbnails, but its image list is still made, with the 44 pixel side
  // that its row and pictures use.
  const int side = m_nZoomLevel == 4 ? 44 : static_cast<int>(m_nZoomLevel);
  m_ImageList.Create(side, side, ILC_COLOR24, count, 0);
  ImageList_SetBkColor(m_ImageList, kWhite);
  // Every slot exists from the start, so that a thumbnail replaces it.
  HBITMAP blank = m_hPictures[1][pictureIndex(m_nZoomLevel)];
  for (int i = 0; i < count && blank; ++i) ImageList_Add(m_ImageList, blank, nullptr);
}

void CGUIListCtrl::DeleteImageLists() {
  if (m_ImageList.GetSafeHandle()) {
    // The control lets go of the list before it is destroyed, so it does not draw from a handle
    // that no longer exists.
    SetImageList(nullptr, LVSIL_NORMAL);
    m_ImageList.DeleteImageList();
  }
}

// Puts the folder picture in slot 0 and the placeholder in slot 1. These are the values nImage
// starts with, and the reason why thumbnails begin at slot 2.
void CGUIListCtrl::SetImageIconList() {
  if (m_nZoomLevel != 4) {
    const int size = pictureIndex(m_nZoomLevel);
    if (m_ImageList.GetImageCount() > 0 && m_hPictures[0][size])
      ImageList_Replace(m_ImageList, 0, m_hPictures[0][size], nullptr);
    if (m_ImageList.GetImageCount() > 1 && m_hPictures[1][size])
      ImageList_Replace(m_ImageList, 1, m_hPictures[1][size], nullptr);
  }
}

void CGUIListCtrl::CreateColumns() {
  CHeaderCtrl* header = GetHeaderCtrl();
  const int existing = header ? header->GetItemCount() : 0;
  // Deleted from the last to the first, so the numbers of the columns still to go do not shift.
  for (int column = existing - 1; column >= 0; --column) DeleteColumn(column);
  for (int column = 0; column < 4; ++column)
    InsertColumn(column, center::controls::chainText(kColumnTexts[column]), kColumnFormats[column], m_nColumnWidths[column], column);
}

void CGUIListCtrl::CreateToolTipCtrl() {
  if (!m_ToolTip.Create(this)) return;
  CRect client;
  GetClientRect(&client);
  m_ToolTip.AddTool(this, "", &client, kToolId);
  m_ToolTip.Activate(TRUE);
  m_ToolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 280);
  m_ToolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
}

void CGUIListCtrl::setView() {
  if (m_nZoomLevel == 4) {
    ModifyStyle(LVS_TYPEMASK | LVS_NOCOLUMNHEADER, LVS_REPORT);
    SetImageList(&m_StateImageList, LVSIL_STATE);
  } else {
    ModifyStyle(LVS_TYPEMASK, LVS_ICON);
    // The cell is wider and higher than the thumbnail to leave room for the label: at zoom 114 it
    // is 146 by 139 pixels.
    SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(m_nZoomLevel + 32, m_nZoomLevel + 25));
    SetImageList(&m_ImageList, LVSIL_NORMAL);
  }
}

void CGUIListCtrl::insertItems() {
  int index = 0;
  for (POSITION at = m_ItemList.GetHeadPosition(); at;) {
    tagLVDATA* record = m_ItemList.GetNext(at);
    record->nItem = index;
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = index++;
    // The control does not store the name but asks for it through OnGetDispInfo, so a change of
    // zoom or of the extension setting shows after a redraw.
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = record->nImage;
    item.lParam = reinterpret_cast<LPARAM>(record);
    SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Sorting moves the items, so the details texts are set after it; set earlier by index they
  // would belong to other records. The `nItem` given above is the number before sorting, and
  // OnGetDispInfo brings it up to date.
  SortItems(compareItems, 0);
  if (m_nZoomLevel == 4)
    for (int i = 0; i < GetItemCount(); ++i) detailsTexts(i, GetItemRecord(i));
  redrawAll();
}

void CGUIListCtrl::detailsTexts(int item, tagLVDATA* record) {
  for (int column = 1; column < 4; ++column) {
    char text[MAX_PATH] = {};
    displayText(record, column, text, sizeof text);
    SetItemText(item, column, text);
  }
}

// Sends the records back to their starting picture and marks them for the worker. This is needed
// after the image list has been rebuilt, as an old slot number would then point at another
// picture.
void CGUIListCtrl::ResetImageIndexToDefault() {
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    if (!record) continue;
    // A placeholder whose pass was cancelled after reading it is pending
    // again too, or its thumbnail would never come.
    record->bRedraw = 1;
    if (record->nImage == 1) continue;
    record->nImage = isFolderRecord(record) ? 0 : 1;
    LVITEMA change{};
    change.mask = LVIF_IMAGE;
    change.iItem = item;
    change.iImage = record->nImage;
    SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
  }
  m_nPreviousTop = GetItemTopIndex();
}

int CGUIListCtrl::GetItemTopIndex() {
  if (GetItemCount() == 0) return 0;
  CRect client;
  GetClientRect(&client);
  POINT origin{};
  if (!SendMessage(LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&origin))) return 0;
  if (!client.PtInRect(origin)) return 0;
  for (int y = 1; client.PtInRect(CPoint(origin.x, y)); ++y) {
    LVHITTESTINFO hit{};
    hit.pt = POINT{origin.x + 1, y};
    const int item = HitTest(&hit);
    if (item >= 0 && (hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON))) return item;
  }
  return 0;
}

void CGUIListCtrl::freeRecords() {
  // The cached names are keyed by record address. They go with the records, or a new record at a
  // reused address would show an old name.
  m_shownNames.clear();
  while (!m_ItemList.IsEmpty()) delete m_ItemList.RemoveHead();
}

void CGUIListCtrl::redrawAll() {
  if (!m_hWnd) return;
  if (GetItemCount() > 0) SendMessage(LVM_REDRAWITEMS, 0, GetItemCount() - 1);
  Invalidate();
}

// Tells the parent how many pictures are chosen. In check-box mode this is the number of checked
// files; otherwise it is 1 when the selection holds files and no folder, and 0 in the other cases.
// The message is sent, so the parent has handled it when this returns.
void CGUIListCtrl::PostSelectedImageCount() {
  CWnd* parent = GetParent();
  if (!parent) return;
  int count = 0;
  if (m_bCheckBoxes) count = GetCheckboxedSelectedCount();
  else count = GetSelectedItemType() == 1 ? 1 : 0;
  parent->SendMessage(kSelectedCountMessage, static_cast<WPARAM>(count), 0);
}

// ========================================================= the worker

// Waits for the object while the worker's sent item steps are handled.
bool CGUIListCtrl::waitHandlingSent(HANDLE object, DWORD milliseconds) {
  // A plain wait here could lock both threads for good: the worker holds the mutex while its
  // SendMessage waits for this thread to answer. The wait therefore also wakes for sent messages.
  // Since such a message can run other methods of this list, callers must look at its state again
  // afterwards.
  const DWORD start = GetTickCount();
  for (;;) {
    // The unsigned difference stays right when the tick count wraps round to 0. Only the time
    // still left is waited for, so a stream of messages cannot stretch a limited wait.
    const DWORD elapsed = GetTickCount() - start;
    const DWORD left = milliseconds == INFINITE ? INFINITE : (elapsed >= milliseconds ? 0 : milliseconds - elapsed);
    const DWORD woke = MsgWaitForMultipleObjects(1, &object, FALSE, left, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0 || woke == WAIT_ABANDONED_0) return true;
    if (woke != WAIT_OBJECT_0 + 1) return false;
    MSG message{};
    // Handles the messages sent from other threads; nothing is removed.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
}

// Keeps the worker out by the m_bMainBusy flag, not by the mutex, which is given back before this
// returns. Taking the mutex once makes sure the worker is not in the middle of an item step; after
// that it sees the flag and ends its pass. Pair it with ReleaseLock.
void CGUIListCtrl::GetLockForMain() {
  if (!m_pImageThread) {
    m_bMainBusy = 1;
    return;
  }
  // Until the worker has left its item step: never on without the mutex.
  waitHandlingSent(m_mutex, INFINITE);
  // Signalled when the flag goes up and not again while it is up, so a nested call does not cancel
  // a second time.
  if (!m_bMainBusy) SetEvent(m_cancel);
  m_bMainBusy = 1;
  m_mutex.Unlock();
  // A message handled during the wait (the window's end) may have stopped
  // the worker.
  if (m_pImageThread) m_pImageThread->SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL);
}

void CGUIListCtrl::ReleaseLock() {
  if (!m_pImageThread) {
    m_bMainBusy = 0;
    return;
  }
  // The zero wait does not block; it takes back a signal still standing on this self-resetting
  // event.
  WaitForSingleObject(m_done, 0);
  m_pImageThread->SetThreadPriority(THREAD_PRIORITY_NORMAL);
  waitHandlingSent(m_mutex, INFINITE);
  // Cleared under the mutex, because the worker reads the flag while it holds the mutex.
  m_bMainBusy = 0;
  m_mutex.Unlock();
}

void CGUIListCtrl::RunImageThreads() {
  // The details view has no thumbnails to load, so no pass is started for it.
  if (!m_pImageThread || m_nZoomLevel == 4 || GetViewType() == LVS_REPORT) return;
  ++m_nWorkSignals;
  SetEvent(m_work);
}

// Ends the worker and joins it; without one it does nothing. It must run on the window's thread,
// since the worker may be waiting for this window to answer a message.
void CGUIListCtrl::stopWorker() {
  if (!m_pImageThread) return;
  GetLockForMain();
  if (!m_pImageThread) {  // stopped by a message handled while this waited
    m_bMainBusy = 0;
    return;
  }
  SetEvent(m_stop);
  m_pImageThread->SetThreadPriority(THREAD_PRIORITY_HIGHEST);
  // Joined, never left running: the pass in flight ends at its next step.
  waitHandlingSent(m_pImageThread->m_hThread, INFINITE);
  delete m_pImageThread;
  m_pImageThread = nullptr;
  m_bMainBusy = 0;
}

void CGUIListCtrl::lockMutex() { WaitForSingleObject(m_mutex, INFINITE); }

// One pass of the worker over a window of items. Each item takes up to two short steps under the
// mutex, reading it and setting its picture, with the slow decoding between them outside the mutex
// so that the main thread can get in. Records and controls are touched only through messages to
// the window, never from here.
void CGUIListCtrl::LoadImageThreadFunc() {
  const HWND window = m_hWnd;
  const auto cancelled = [this] { return WaitForSingleObject(m_cancel, 0) == WAIT_OBJECT_0; };
  try {
    // The pass's view, read while nothing rebuilds it.
    lockMutex();
    // The main thread is rebuilding and will start another pass itself. The end of this one is
    // still signalled, as on the other ways out.
    if (m_bMainBusy) {
      m_mutex.Unlock();
      SetEvent(m_passEnded);
      return;
    }
    const int capacity = m_nCapacity;
    const int page = m_nPage;
    const int recycle = m_bRecycle;
    const int zoom = static_cast<int>(m_nZoomLevel);
    const int top = static_cast<int>(::SendMessageA(window, kWorkerReadItem, static_cast<WPARAM>(-1), 0));
    m_mutex.Unlock();
    // When slots are shared, the pass starts one page before the top: with top 40 and page 9 it
    // covers items 31 to 128. When each item has its own slot, it starts at 0 and covers the whole
    // list.
    const int first = recycle ? std::max(top - page, 0) : 0;
    // One thumbnail maker for the pass: the toolkit and GDI+ start once.
    ScreenDc screen;
    CThumbNail maker(&screen.dc, 1);
    // The two fixed slots are taken off, so one pass covers no more items than there are thumbnail
    // slots. With 98 neighbouring items and 98 slots, no two of them fall on the same slot.
    for (int item = first; item < first + capacity - 2; ++item) {
      lockMutex();
      WorkerItem step;
      // The read answers 0 once `item` is past the last one, which is how a pass over a short list
      // ends.
      if (m_bMainBusy || cancelled() ||
          !::SendMessageA(window, kWorkerReadItem, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&step))) {
        m_mutex.Unlock();
        break;
      }
      m_mutex.Unlock();
      if (!step.pending || step.folder) continue;
      if (cancelled()) break;
      step.bitmap = GetThumbNail(maker, &screen.dc, step.path, zoom);
      // A successful test resets the event, so a cancel is seen once. Each place that sees it
      // leaves the loop at once and does not test again. The bitmap has not been handed over yet,
      // so it is deleted here.
      if (cancelled()) {
        if (step.bitmap) DeleteObject(step.bitmap);
        break;
      }
      if (!step.bitmap) continue;
      lockMutex();
      // Tested again under the mutex, since the main thread may have begun a rebuild while the
      // picture was decoded. Once the message below is sent, the bitmap belongs to its handler.
      if (m_bMainBusy || cancelled()) {
        m_mutex.Unlock();
        DeleteObject(step.bitmap);
        break;
      }
      ::SendMessageA(window, kWorkerSetImage, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&step));
      m_mutex.Unlock();
    }
  } catch (CException* error) {
    error->Delete();
  }
  SetEvent(m_passEnded);
}

// Runs on the window's thread, so it may read the control and the records. Item -1 is the question
// for the top item; other numbers fill the worker's step, and 0 means there is no such item.
LRESULT CGUIListCtrl::OnWorkerReadItem(WPARAM wParam, LPARAM lParam) {
  const int item = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (item == -1) return GetItemTopIndex();
  auto* step = reinterpret_cast<WorkerItem*>(lParam);
  tagLVDATA* record = GetItemRecord(item);
  if (!step || !record) return 0;
  step->record = record;
  step->image = record->nImage;
  step->pending = record->bRedraw;
  step->folder = isFolderRecord(record) ? 1 : 0;
  std::snprintf(step->path, sizeof step->path, "%s", record->status.m_szFullName);
  // Cleared when the work is handed out, not when it is finished. A picture that cannot be read is
  // then not tried again on each pass, and a cancelled one waits until a reset marks it again.
  // Folders keep the flag, as the worker skips them.
  if (step->pending && !step->folder) record->bRedraw = 0;
  return 1;
}

LRESULT CGUIListCtrl::OnWorkerSetImage(WPARAM wParam, LPARAM lParam) {
  const int item = static_cast<int>(static_cast<INT_PTR>(wParam));
  auto* step = reinterpret_cast<WorkerItem*>(lParam);
  if (!step) return -1;
  tagLVDATA* record = GetItemRecord(item);
  int slot = -1;
  // The list may have been rebuilt while the picture was made. The item number may then belong to
  // another record, and the comparison drops a thumbnail that would land on the wrong file.
  if (record && record == step->record) slot = ReplaceImageItem(item, step->bitmap, record->nImage);
  // The image list has copied the picture, so the bitmap goes in every case, also when it was
  // turned down.
  DeleteObject(step->bitmap);
  step->bitmap = nullptr;
  if (slot < 0) return -1;
  record->nImage = slot;
  LVITEMA change{};
  change.mask = LVIF_IMAGE;
  change.iItem = item;
  change.iImage = slot;
  SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
  return slot;
}

int CGUIListCtrl::ReplaceImageItem(int item, HBITMAP thumbnail, int currentImage) {
  if (!thumbnail) return -1;
  int slot = -1;
  if (m_bRecycle) {
    // With shared slots, just an item still on the placeholder gets one.
    if (currentImage != 1 || m_nCapacity <= 2) return -1;
    // Slots are handed out in a ring behind the two fixed ones. At a capacity of 100, item 150
    // gets 2 + 150 % 98 = 54, the same slot as item 52, which is why items out of view have to
    // return to the placeholder.
    slot = 2 + item % (m_nCapacity - 2);
    if (slot >= m_nCapacity) return -1;
  } else {
    slot = item + 2;
  }
  if (slot >= m_ImageList.GetImageCount()) return -1;
  return ImageList_Replace(m_ImageList, slot, thumbnail, nullptr) ? slot : -1;
}

// Answers a square bitmap that the caller must delete, or null when there is no path or no
// picture. The maker is passed in so that one serves a whole pass.
HBITMAP CGUIListCtrl::GetThumbNail(CThumbNail& maker, CDC* dc, const char* path, int zoom) {
  if (!path || !*path) return nullptr;
  CSize size(0, 0);
  HBITMAP picture = maker.GetBitmap(CString(path), size, CSize(zoom, zoom), dc);
  if (!picture) return nullptr;
  HBITMAP centred = GetCenteredBitmap(picture, size, zoom, 0);
  DeleteObject(picture);
  return centred;
}

HBITMAP CGUIListCtrl::GetCenteredBitmap(HBITMAP bitmap, CSize size, int zoom, int frame) {
  HDC screen = ::GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HDC source = CreateCompatibleDC(screen);
  HBITMAP square = CreateCompatibleBitmap(screen, zoom, zoom);
  HGDIOBJ oldTarget = SelectObject(target, square);
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  RECT all{0, 0, zoom, zoom};
  HBRUSH white = CreateSolidBrush(kWhite);
  FillRect(target, &all, white);
  DeleteObject(white);
  // Half of the spare room goes on each side: a picture of 114 by 76 in a square of 114 is drawn
  // at 0, 19.
  BitBlt(target, (zoom - size.cx) / 2, (zoom - size.cy) / 2, size.cx, size.cy, source, 0, 0, SRCCOPY);
  HBRUSH edge = CreateSolidBrush(frame ? kFrameGrey : kWhite);
  // The outermost pixel line is drawn over the picture, white when no frame is asked for.
  FrameRect(target, &all, edge);
  DeleteObject(edge);
  // The bitmaps are taken out of the device contexts before these are deleted. A bitmap still
  // selected in one cannot be put into an image list or deleted.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ::ReleaseDC(nullptr, screen);
  return square;
}

// Fills the whole square and does not keep the proportions. The given bitmap stays the caller's,
// and the answered one must be deleted by the caller.
HBITMAP CGUIListCtrl::StretchBitmap(HBITMAP bitmap, int size) {
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HDC source = CreateCompatibleDC(screen);
  HBITMAP scaled = CreateCompatibleBitmap(screen, size, size);
  HGDIOBJ oldTarget = SelectObject(target, scaled);
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  SetStretchBltMode(target, HALFTONE);
  StretchBlt(target, 0, 0, size, size, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ::ReleaseDC(nullptr, screen);
  return scaled;
}

// ====================================================== scrolling

void CGUIListCtrl::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  CListCtrl::OnVScroll(code, position, bar);
  // Setting the timer again under the same id restarts it, so the thumbnails are looked at half a
  // second after the last scroll and not at each step. With a slot for each item there is nothing
  // to reload.
  if (m_bRecycle && code == SB_ENDSCROLL) SetTimer(kScrollTimer, 500, nullptr);
}

BOOL CGUIListCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (m_bRecycle) SetTimer(kScrollTimer, 500, nullptr);
  return CListCtrl::OnMouseWheel(flags, delta, point);
}

void CGUIListCtrl::OnTimer(UINT_PTR id) {
  if (id != kScrollTimer) return;
  KillTimer(kScrollTimer);
  // The slots are reassigned with the worker held off, and a new pass is asked for after the
  // release and only if something was reset.
  GetLockForMain();
  const int reset = ScrollResetImageIndex();
  ReleaseLock();
  if (reset) RunImageThreads();
}

// Prepares shared slots for a new scroll position: items outside the window give their slots up
// and items inside are marked for loading. Answers 1 when a new pass is needed.
int CGUIListCtrl::ScrollResetImageIndex() {
  const int top = GetItemTopIndex();
  const int end = std::min(top + m_nPage, GetItemCount());
  const auto showsPlaceholder = [this](int item) {
    tagLVDATA* record = GetItemRecord(item);
    return record && record->nImage == 1;
  };
  // If neither end of the window shows the placeholder, the pictures there are taken as present.
  // An `end` equal to the item count has no record and counts as not missing.
  if (!showsPlaceholder(top) && !showsPlaceholder(end)) {
    m_nPreviousTop = top;
    return 0;
  }
  // Covers the stretch the last pass may have filled. With a previous top of 50, page 9 and
  // capacity 100, it looks at items 41 to 141, or stops where the list ends.
  const int first = std::max(m_nPreviousTop - m_nPage, 0);
  for (int item = first; item < first + m_nCapacity + 1; ++item) {
    tagLVDATA* record = GetItemRecord(item);
    if (!record) break;
    const bool inWindow = top <= item && item < end;
    const bool placeholder = record->nImage == 1;
    // Three cases are reset: a missing picture in the window, a loaded one outside it whose slot
    // may be reused, and a placeholder outside it whose mark was cleared without a picture
    // arriving.
    if ((placeholder && inWindow) || (!placeholder && !inWindow) || (placeholder && !inWindow && !record->bRedraw)) {
      record->nImage = isFolderRecord(record) ? 0 : 1;
      record->bRedraw = 1;
      LVITEMA change{};
      change.mask = LVIF_IMAGE;
      change.iItem = item;
      change.iImage = record->nImage;
      SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
    }
  }
  m_nPreviousTop = top;
  return 1;
}

// ================================================= display and drawing

CString CGUIListCtrl::itemName(const tagLVDATA* record) const {
  CString name(GetFileNameFromPath(const_cast<char*>(record->szDisplayPath)));
  if (!m_bShowExts && !isFolderRecord(record)) {
    const int point = name.ReverseFind('.');
    // A dot at the very start is not taken for an extension, so ".bmp" keeps its name while
    // "photo.bmp" becomes "photo".
    if (point > 0) name = name.Left(point);
  }
  return name;
}

// Writes the text of one column into `out`, cut to `size`, which must be at least 1. Columns 1 to
// 3 are size, type and date, and a single blank for folders.
void CGUIListCtrl::displayText(tagLVDATA* record, int subItem, char* out, int size) {
  out[0] = 0;
  if (!record) return;
  if (subItem == 0) {
    // In this mode drawCheckBoxItem paints the label itself; a text given here would be drawn a
    // second time by the control.
    if (m_bCheckBoxes && m_nZoomLevel != 4 && !isFolderRecord(record)) return;
    std::string name = itemName(record).str();
    if (m_nZoomLevel != 4 && m_hWnd) {
      // Measuring text for each paint is slow, so the shortened name is kept for its record. The
      // entry holds as long as the zoom and the extension setting are those it was made with.
      auto cached = m_shownNames.find(record);
      if (cached != m_shownNames.end() && cached->second.zoom == m_nZoomLevel &&
          cached->second.extensions == m_bShowExts) {
        std::snprintf(out, static_cast<std::size_t>(size), "%s", cached->second.text.c_str());
        return;
      }
      CClientDC dc(this);
      CFont* font = GetFont();
      CFont* old = font ? dc.SelectObject(font) : nullptr;
      const int zoom = static_cast<int>(m_nZoomLevel);
      if (textWidth(&dc, name) > zoom) {
        int length = static_cast<int>(name.size());
        const int dots = textWidth(&dc, "...");
        // Takes two bytes off at a time until the text and its dots fit, so a name of 20 bytes is
        // tried at 20, 18, 16 and so on. One byte is kept at the least, even when that is still
        // too wide.
        while (length > 1 && textWidth(&dc, name.substr(0, static_cast<std::size_t>(length))) + dots > zoom)
          length = std::max(1, length - 2);
        name = withDots(name.c_str(), length, japaneseLocale());
      }
      if (old) dc.SelectObject(old);
      m_shownNames[record] = ShownName{m_nZoomLevel, m_bShowExts, name};
    }
    std::snprintf(out, static_cast<std::size_t>(size), "%s", name.c_str());
    return;
  }
  if (isFolderRecord(record)) {
    std::snprintf(out, static_cast<std::size_t>(size), " ");
    return;
  }
  switch (subItem) {
    case 1:
      std::snprintf(out, static_cast<std::size_t>(size), "%s", SizeText(record->status.m_size).str().c_str());
      break;
    case 2:
      std::snprintf(out, static_cast<std::size_t>(size), "%s", record->szType);
      break;
    case 3:
      std::snprintf(out, static_cast<std::size_t>(size), "%s", TimeText(record->status.m_mtime).str().c_str());
      break;
    default:
      break;
  }
}

CString CGUIListCtrl::SizeText(ULONGLONG size) {
  CString text;
  // Rounded up to full kilobytes: 1 byte shows as 1 KB, 1024 bytes as 1 KB and 1025 as 2 KB; an
  // empty file shows 0 KB.
  text.Format("%ld KB", static_cast<long>((size + 1023) / 1024));
  return text;
}

CString CGUIListCtrl::TimeText(const CTime& time) {
  const int hour = time.GetHour();
  CString text;
  // Hours 0 and 12 both show as 12: 00:05 becomes 12:05 AM, 12:05 becomes 12:05 PM and 13:05
  // becomes 1:05 PM.
  text.Format("%s%d:%02d %s", time.Format("%m/%d/%Y ").str().c_str(), hour % 12 == 0 ? 12 : hour % 12, time.GetMinute(),
              hour < 12 ? "AM" : "PM");
  return text;
}

// Answers the text, shortened with dots if it and `margin` do not fit into `width`. The result
// lies in a buffer kept for the calling thread and holds until its next call here; it must not be
// freed.
const char* CGUIListCtrl::MakeShortString(CDC* dc, const char* text, int width, int margin) {
  static thread_local std::string shared;
  shared = text ? text : "";
  if (!dc || width >= margin + textWidth(dc, shared)) return shared.c_str();
  const int dots = textWidth(dc, "...");
  int length = static_cast<int>(shared.size());
  while (length > 0 && width < margin + dots + textWidth(dc, shared.substr(0, static_cast<std::size_t>(length))))
    --length;
  shared = withDots(text, length, eastAsianLocale());
  return shared.c_str();
}

// Answers the index of the last byte before the first dot, or -1 when there is none: "ab.c" gives
// 1. A double-byte character counts as one step, and the index is that of its second byte.
int CGUIListCtrl::LastDB(char* text) {
  int last = -1;
  for (int at = 0; text[at] && text[at] != '.';) {
    const int step = IsDBCSLeadByte(static_cast<BYTE>(text[at])) && text[at + 1] ? 2 : 1;
    last = at + step - 1;
    at += step;
  }
  return last;
}

void CGUIListCtrl::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
  auto* record = reinterpret_cast<tagLVDATA*>(info->item.lParam);
  if (!record) record = GetItemRecord(info->item.iItem);
  if (!record) return;
  // Sorting and deleting change the item numbers, so the record learns its current one whenever it
  // is asked for.
  record->nItem = info->item.iItem;
  if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0)
    displayText(record, info->item.iSubItem, info->item.pszText, info->item.cchTextMax);
  if (info->item.mask & LVIF_IMAGE) info->item.iImage = record->nImage;
  // This is how a width the user has dragged is noticed: the next request for a cell copies it,
  // and WriteRegistrySettings saves it later.
  if (m_nZoomLevel == 4 && info->item.iSubItem >= 0 && info->item.iSubItem < 4)
    m_nColumnWidths[info->item.iSubItem] = GetColumnWidth(info->item.iSubItem);
}

void CGUIListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT: {
      *result = CDRF_NEWFONT;
      const int item = static_cast<int>(draw->nmcd.dwItemSpec);
      tagLVDATA* record = GetItemRecord(item);
      // Only files in check-box mode ask for the call after painting, so drawCheckBoxItem does not
      // run for folders or outside that mode.
      if (m_bCheckBoxes && record && !isFolderRecord(record)) {
        if (record->bChecked) {
          draw->clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
          draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
        } else {
          draw->clrText = GetSysColor(COLOR_WINDOWTEXT);
          draw->clrTextBk = GetSysColor(COLOR_WINDOW);
        }
        *result |= CDRF_NOTIFYPOSTPAINT;
      }
      return;
    }
    case CDDS_ITEMPOSTPAINT:
      drawCheckBoxItem(draw, result);
      return;
    default:
      *result = CDRF_DODEFAULT;
  }
}

// The check box of a file in check-box mode, and in the icon views its
// label in the line under the picture.
void CGUIListCtrl::drawCheckBoxItem(NMLVCUSTOMDRAW* draw, LRESULT* result) {
  *result = CDRF_DODEFAULT;
  const int item = static_cast<int>(draw->nmcd.dwItemSpec);
  tagLVDATA* record = GetItemRecord(item);
  if (!record || !m_StateImageList.GetSafeHandle()) return;
  CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
  const int state = record->bChecked ? 1 : 0;
  if (m_nZoomLevel == 4) {
    CRect bounds;
    GetItemRect(item, &bounds, LVIR_BOUNDS);
    m_StateImageList.Draw(dc, state, CPoint(bounds.left, bounds.top), ILD_TRANSPARENT);
    return;
  }
  CRect icon;
  GetItemRect(item, &icon, LVIR_ICON);
  CRect bounds;
  GetItemRect(item, &bounds, LVIR_BOUNDS);
  m_StateImageList.Draw(dc, state, CPoint(icon.left, icon.bottom - 16), ILD_TRANSPARENT);
  // The box covers the lowest 16 pixels of the picture's left edge. The label line lies directly
  // below the picture, starts 16 pixels in and reaches to the wider of the two right edges.
  CRect line(icon.left + 16, icon.bottom, std::max<LONG>(bounds.right, icon.right), icon.bottom + 16);
  const bool renaming = m_bRenameInProgress && item == m_nSelectedIndex;
  const bool chosen = record->bChecked && !renaming;
  HBRUSH brush = GetSysColorBrush(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  FillRect(dc->m_hDC, &line, brush);
  // While the item is being renamed, its line is cleared but no name is drawn, as it would show
  // beside the edit box.
  if (renaming) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CFont* font = GetFont();
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  const CString name = itemName(record);
  const char* shown = MakeShortString(dc, name, line.Width(), 4);
  dc->DrawText(shown, -1, &line, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
  if (old) dc->SelectObject(old);
}

void CGUIListCtrl::OnInsertItem(NMHDR*, LRESULT* result) { *result = 0; }

void CGUIListCtrl::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // Notices without a state change, or with item -1 for the list as a whole, say nothing about one
  // record.
  if (!(change->uChanged & LVIF_STATE) || change->iItem < 0) return;
  const bool selected = (change->uNewState & LVIS_SELECTED) != 0;
  if (selected && (change->uNewState & LVIS_FOCUSED)) {
    m_nSelectedIndex = change->iItem;
    m_nWorkingItem = change->iItem;
  }
  // Outside check-box mode an item's chosen mark is its selection.
  if (!m_bCheckBoxes)
    if (tagLVDATA* record = GetItemRecord(change->iItem)) record->bChecked = selected ? 1 : 0;
}

void CGUIListCtrl::OnDeleteItem(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.Activate(FALSE);
  m_nTipItem = -1;
}

void CGUIListCtrl::OnMouseMove(UINT flags, CPoint point) {
  CListCtrl::OnMouseMove(flags, point);
  if (!m_ToolTip.GetSafeHwnd()) return;
  const int item = HitTest(point);
  if (item < 0) {
    m_ToolTip.Activate(FALSE);
    m_nTipItem = -1;
    return;
  }
  // Moving within the same item leaves the tip alone; updating it on each move would keep
  // restarting it.
  if (item == m_nTipItem) return;
  m_nTipItem = item;
  tagLVDATA* record = GetItemRecord(item);
  CString text;
  if (record && m_nToolTips == 1) text = GetFileNameFromPath(record->szDisplayPath);
  else if (record && m_nToolTips == 2) text = record->szDisplayPath;
  m_ToolTip.UpdateTipText(text, this);
  m_ToolTip.Activate(TRUE);
}

// ========================================================= clicks

void CGUIListCtrl::OnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  CString line;
  line.Format("CGuiListCtrl::OnClick pNMIA: item %d, sub-item %d, point %ld,%ld", click->iItem, click->iSubItem,
              static_cast<long>(click->ptAction.x), static_cast<long>(click->ptAction.y));
  logListLine(line);
  if (m_bCheckBoxes) {
    if (click->iItem >= 0) {
      logListLine("Single Item OnClick");
      tagLVDATA* record = GetItemRecord(click->iItem);
      if (!record) {
        logListLine("Unable to GetItem, exiting");
        return;
      }
      // A negative key state means Ctrl is down. Without Ctrl, the other folders lose their check,
      // while checked files keep theirs, so several files can be picked with plain clicks.
      if (GetKeyState(VK_CONTROL) >= 0)
        for (int item = 0; item < GetItemCount(); ++item)
          if (tagLVDATA* other = GetItemRecord(item); other && isFolderRecord(other) && other != record)
            other->bChecked = 0;
      record->bChecked = record->bChecked ? 0 : 1;
      if (!record->bChecked) m_bRenameInProgress = 0;
      m_bLastClickChecked = record->bChecked;
    } else {
      logListLine("Multi-Item OnClick");
      for (int item = 0; item < GetItemCount(); ++item) {
        tagLVDATA* record = GetItemRecord(item);
        if (!record) {
          logListLine("Unable to GetItem, exiting");
          return;
        }
        // A click beside the items takes over the selection the control shows, for example one
        // drawn with a frame around several items.
        record->bChecked = (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) ? 1 : 0;
      }
    }
    // Checked items stay selected, the others not.
    for (int item = 0; item < GetItemCount(); ++item)
      if (tagLVDATA* record = GetItemRecord(item))
        SetItemState(item, record->bChecked ? LVIS_SELECTED : 0, LVIS_SELECTED);
    Invalidate();
  }
  PostSelectedImageCount();
}

void CGUIListCtrl::OnRButtonDown(UINT flags, CPoint point) {
  const int item = HitTest(point);
  m_nSelectedIndex = item;
  m_nClickPosition = item;
  // Selecting the folder makes it the target of what follows; a file under the pointer is left to
  // the control's own handling below.
  if (item >= 0 && IsFolder(item)) Select(item);
  PostSelectedImageCount();
  CListCtrl::OnRButtonDown(flags, point);
}

// ============================================== selection and check boxes

void CGUIListCtrl::EnableCheckBoxes(int on) {
  m_bCheckBoxes = on ? 1 : 0;
  if (on) {
    ModifyStyle(LVS_SINGLESEL, 0);
    for (int item = 0; item < GetItemCount(); ++item)
      if (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)
        if (tagLVDATA* record = GetItemRecord(item)) record->bChecked = 1;
  } else {
    ModifyStyle(0, LVS_SINGLESEL);
    bool first = true;
    for (int item = 0; item < GetItemCount(); ++item) {
      if (tagLVDATA* record = GetItemRecord(item)) record->bChecked = 0;
      if (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) {
        if (first) {
          first = false;
          if (tagLVDATA* record = GetItemRecord(item)) record->bChecked = 1;
        } else {
          SetItemState(item, 0, LVIS_SELECTED);
        }
      }
    }
  }
  redrawAll();
}

int CGUIListCtrl::Select(int item) {
  tagLVDATA* record = GetItemRecord(item);
  if (!record) return 0;
  record->bChecked = 1;
  SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  PostSelectedImageCount();
  // Redraws this one item, since its check changed and the control knows nothing of it.
  SendMessage(LVM_REDRAWITEMS, item, item);
  return 1;
}

void CGUIListCtrl::SelectAll() {
  for (int item = 0; item < GetItemCount(); ++item) {
    if (tagLVDATA* record = GetItemRecord(item)) record->bChecked = 1;
    SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  }
  PostSelectedImageCount();
  redrawAll();
}

void CGUIListCtrl::DeselectAll() {
  for (int item = 0; item < GetItemCount(); ++item) {
    if (tagLVDATA* record = GetItemRecord(item)) record->bChecked = 0;
    SetItemState(item, 0, LVIS_SELECTED);
  }
  PostSelectedImageCount();
  redrawAll();
}

int CGUIListCtrl::GetSelectedItemCount(int any) {
  int count = 0;
  int folders = 0;
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    const bool chosen = m_bCheckBoxes ? record && record->bChecked
                                      : (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (!chosen) continue;
    ++count;
    if (isFolderRecord(record)) ++folders;
  }
  // Outside check-box mode, a selection of folders alone counts as nothing unless `any` is set.
  // With files among them the folders are counted too.
  if (!m_bCheckBoxes && !any && count > 0 && folders == count) return 0;
  return count;
}

int CGUIListCtrl::GetCheckboxedSelectedCount() {
  int count = 0;
  for (int item = 0; item < GetItemCount(); ++item)
    if (tagLVDATA* record = GetItemRecord(item); record && record->bChecked && !isFolderRecord(record)) ++count;
  return count;
}

// Answers 2 for files and folders together, 1 for files, 0 for folders and -1 for no selection. A
// selected item without a record also gives 0.
int CGUIListCtrl::GetSelectedItemType() {
  bool files = false;
  bool folders = false;
  for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED)) {
    tagLVDATA* record = GetItemRecord(item);
    if (!record) return 0;
    (isFolderRecord(record) ? folders : files) = true;
  }
  if (files && folders) return 2;
  if (files) return 1;
  return folders ? 0 : -1;
}

int CGUIListCtrl::IsFolder(int item) { return item != -1 && isFolderRecord(GetItemRecord(item)) ? 1 : 0; }

int CGUIListCtrl::IsFolder() {
  const int mark = GetSelectionMark();
  // With no selection mark the answer is 1, as for a folder, so a 0 means that the mark is on an
  // item that is no folder.
  return mark == -1 || IsFolder(mark) ? 1 : 0;
}

void CGUIListCtrl::GetSelectedItemIndex(CWordArray& items) {
  items.RemoveAll();
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    // A file must be both checked and selected to be listed; folders are left out and have
    // GetSelectedFolderIndex.
    if (record && record->bChecked && !isFolderRecord(record) &&
        (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED))
      items.Add(static_cast<WORD>(item));
  }
}

void CGUIListCtrl::SetSelectedItemIndex(CWordArray& items) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    if (tagLVDATA* record = GetItemRecord(items[i])) {
      record->bChecked = 1;
      SetItemState(items[i], LVIS_SELECTED, LVIS_SELECTED);
    }
  }
  PostSelectedImageCount();
  redrawAll();
}

void CGUIListCtrl::GetSelectedFolderIndex(CWordArray& items) {
  items.RemoveAll();
  for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED))
    if (IsFolder(item)) items.Add(static_cast<WORD>(item));
}

// Takes the check off the folders and answers how many had one. Their selection in the control
// stays, so a caller that wants it gone must clear it as well.
int CGUIListCtrl::DeSelectFolders() {
  int count = 0;
  for (int item = 0; item < GetItemCount(); ++item)
    if (tagLVDATA* record = GetItemRecord(item); record && isFolderRecord(record) && record->bChecked) {
      record->bChecked = 0;
      ++count;
    }
  return count;
}

int CGUIListCtrl::IsAnyFilesSelected() {
  CWordArray folders;
  GetSelectedFolderIndex(folders);
  // Folders are taken off the total by comparison: three chosen items with two folders among them
  // leave a file, so the answer is 1.
  return GetSelectedItemCount(1) > folders.GetSize() ? 1 : 0;
}

int CGUIListCtrl::IsSelectedFileInDir() {
  for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED)) {
    tagLVDATA* record = GetItemRecord(item);
    if (record && !isFolderRecord(record) && GetFileAttributesA(record->status.m_szFullName) != INVALID_FILE_ATTRIBUTES)
      return 1;
  }
  return 0;
}

// Joins the chosen paths with a null after each. The answer is the number of chosen items with
// folders included, even when `filesOnly` has left them out of the text, so it is not a count of
// the paths.
int CGUIListCtrl::GetSelectedPathNames(CString& out, int filesOnly) {
  std::string joined;
  int paths = 0;
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    const bool chosen = m_bCheckBoxes ? record && record->bChecked
                                      : (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (!chosen || !record || (filesOnly && isFolderRecord(record))) continue;
    joined += record->status.m_szFullName;
    joined += '\0';
    ++paths;
  }
  // Two paths give "a", null, "b", null, null. A single path gets no second null of its own,
  // because the string's terminator already follows its first.
  if (paths >= 2) joined += '\0';
  // The length is passed because the text holds nulls; built from the pointer alone, the string
  // would end after the first path.
  out = CString(joined.data(), static_cast<int>(joined.size()));
  return GetSelectedItemCount(1);
}

CString CGUIListCtrl::GetSelectedFilePath(int n) {
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    // `n` counts from 0 and goes down at checked items alone. With items 2 and 5 checked, n = 1
    // gives item 5; past the last one the answer is empty.
    if (record && record->bChecked && n-- == 0) return CString(record->status.m_szFullName);
  }
  return CString();
}

const char* CGUIListCtrl::GetSelectedPath(int n) {
  const CString path = GetSelectedFilePath(n);
  if (path.IsEmpty()) return nullptr;
  // The caller owns this array and must free it with delete[].
  char* copy = new char[MAX_PATH]();
  std::snprintf(copy, MAX_PATH, "%s", path.str().c_str());
  return copy;
}

// Flag 0x80 compares the file name and 0x100 the full path, both without case. With neither flag
// set nothing matches and the answer is -1.
int CGUIListCtrl::FindImageItem(LVFINDINFOA* find) {
  if (!find || !find->psz) return -1;
  for (int item = 0; item < GetItemCount(); ++item) {
    tagLVDATA* record = GetItemRecord(item);
    if (!record) continue;
    if ((find->flags & 0x80) && CString(find->psz).CompareNoCase(GetFileNameFromPath(record->status.m_szFullName)) == 0)
      return item;
    if ((find->flags & 0x100) && CString(find->psz).CompareNoCase(record->status.m_szFullName) == 0) return item;
  }
  return -1;
}

// ========================================================= settings

void CGUIListCtrl::LoadRegistrySettings() {
  CenterKey key;
  char folder[MAX_PATH] = {};
  DWORD read = 0;
  // One byte less than the buffer is offered, so a value stored without its terminator still ends
  // in a null.
  if (key.Read(kDefaultDirValue, reinterpret_cast<BYTE*>(folder), sizeof folder - 1, read)) {
    const CString stored(folder, static_cast<int>(strnlen(folder, read)));
    // Refused, never cut: a folder too long or missing gives the default.
    CString chosen = usableFolder(stored) ? stored : m_strDefaultDir;
    // The folder set as default may be missing too, so it goes through the same test before the
    // general default is used.
    if (!usableFolder(chosen)) CUtilFunc::GetDefaultDirectory(chosen);
    if (!chosen.IsEmpty() && chosen[chosen.GetLength() - 1] != '\\') chosen += "\\";
    if (chosen.GetLength() < static_cast<int>(MAX_PATH))
      std::snprintf(m_szCurrentDir, sizeof m_szCurrentDir, "%s", chosen.str().c_str());
  } else {
    const CString fallback = m_strDefaultDir.IsEmpty() ? CString(m_szCurrentDir) : m_strDefaultDir;
    CString stored = fallback;
    // Stored without its closing backslash, except for a drive's root: "C:\\" has three characters
    // and stays as it is.
    if (stored.GetLength() > 3 && stored[stored.GetLength() - 1] == '\\') stored = stored.Left(stored.GetLength() - 1);
    key.Write(kDefaultDirValue, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(stored)),
              static_cast<DWORD>(stored.GetLength()) + 1, REG_SZ);
  }
  int zoom = static_cast<int>(m_nZoomLevel);
  key.LoadDword(kZoomLevelValue, zoom);
  m_nZoomLevel = knownZoom(static_cast<UINT>(zoom)) ? static_cast<UINT>(zoom) : 114;
  key.LoadDword(kFileExtsValue, m_bShowExts);
  key.LoadDword(kToolTipsValue, m_nToolTips);
  for (int column = 0; column < 4; ++column) key.LoadDword(kColumnWidthValues[column], m_nColumnWidths[column]);
}

void CGUIListCtrl::WriteRegistrySettings() {
  CenterKey key;
  DWORD lastViewed = 0;
  DWORD read = 0;
  // The current folder becomes the stored default only when this setting can be read and is 1;
  // otherwise the stored folder is left alone.
  if (key.Read(kLastViewedValue, reinterpret_cast<BYTE*>(&lastViewed), sizeof lastViewed, read) && lastViewed == 1) {
    CString stored(m_szCurrentDir);
    if (stored.GetLength() > 3 && stored[stored.GetLength() - 1] == '\\') stored = stored.Left(stored.GetLength() - 1);
    key.Write(kDefaultDirValue, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(stored)),
              static_cast<DWORD>(stored.GetLength()) + 1, REG_SZ);
  }
  key.SaveDword(kZoomLevelValue, static_cast<int>(m_nZoomLevel));
  key.SaveDword(kFileExtsValue, m_bShowExts);
  key.SaveDword(kToolTipsValue, m_nToolTips);
  for (int column = 0; column < 4; ++column) key.SaveDword(kColumnWidthValues[column], m_nColumnWidths[column]);
}

// ========================================================= destroy

void CGUIListCtrl::OnDestroy() {
  // Leaving the chain needs the window handle and the next viewer, so it is done before the window
  // goes. Otherwise the viewers behind this one would be cut off.
  if (m_bInViewerChain) {
    ::ChangeClipboardChain(m_hWnd, m_hNextViewer);
    m_bInViewerChain = false;
  }
  // Only what this list put on the clipboard is taken off it.
  if (::GetClipboardOwner() == m_hWnd) CleanClipBoardAndGlobal();
  else FreeClipboardData();
  // The worker is joined while the window can still answer its messages and the records still
  // exist. Settings are written only after Initialize has run, so values that were not loaded do
  // not replace the stored ones.
  stopWorker();
  if (m_bInitialized) WriteRegistrySettings();
  CListCtrl::OnDestroy();
}
