/*
 * Edits the center's application list in a list view: rows are added, removed, moved and marked as
 * default in memory, and WriteAppListInRegistry stores the result. m_AppList owns the records,
 * each row's data is its list node, and m_DefaultApp is a separate copy matched to rows by program
 * path. Most edits change the list first, then rebuild all rows with RefreshAppNames and select
 * again, since the rebuild drops the selection. UpdateAppInfo is the exception: it changes stored
 * records directly to keep a short name with one application.
 */
#include "center/controls/AppListCtrl.h"

#include "center/controls/AppIcons.h"
#include "center/controls/AppRecords.h"
#include "center/util/AppUtil.h"
#include "center/util/PathRules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Paths are compared without regard to case, and strnlen keeps the read within a field that has no
// terminator.
bool samePath(const tagVIEWAPPINFO& a, const tagVIEWAPPINFO& b) {
  return platform::equalsIgnoreCase(std::string(a.szAppPath, strnlen(a.szAppPath, sizeof a.szAppPath)),
                                    std::string(b.szAppPath, strnlen(b.szAppPath, sizeof b.szAppPath)));
}

// Unlike paths, short names must match in case too.
bool sameShortName(const tagVIEWAPPINFO& a, const tagVIEWAPPINFO& b) {
  return std::strncmp(a.szShortName, b.szShortName, sizeof a.szShortName) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAppListCtrl, CListCtrl)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAppListCtrl::CAppListCtrl() = default;

CAppListCtrl::~CAppListCtrl() { freeRecords(); }

void CAppListCtrl::freeRecords() { CAppUtil::DeleteAppList(m_AppList, nullptr, 1); }

void CAppListCtrl::PreSubclassWindow() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // The image list is the control's own object's, not the list view's.
  ModifyStyle(0, LVS_SINGLESEL | LVS_SHAREIMAGELISTS);
  InsertColumn(0, "", LVCFMT_LEFT, 480);
}

// Turns a row into its list node. A selection mark of -1, or one past the rows, gives null, which
// the callers take as nothing selected.
POSITION CAppListCtrl::nodeOf(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<POSITION>(GetItemData(item));
}

int CAppListCtrl::ReadAppList() {
  freeRecords();
  m_nEntries = center::controls::readAppRecords(m_AppMgr, m_AppList);
  // Cleared first, so that no earlier default is left over if the manager fills nothing in.
  m_DefaultApp = tagVIEWAPPINFO{};
  m_AppMgr.GetDefaultAppInfo(&m_DefaultApp);
  return m_nEntries;
}

void CAppListCtrl::CreateImageList() {
  center::controls::createAppImageList(m_ImageList);
  SetImageList(&m_ImageList, LVSIL_SMALL);
}

int CAppListCtrl::RefreshAppNames() {
  DeleteAllItems();
  // The suffix is loaded again for each rebuild because InsertAppName empties it once a row has
  // taken it. The default text is cleared too and stays empty if no row matches the default.
  m_strDefaultSuffix.Empty();
  m_strDefaultSuffix.LoadString(kDefaultSuffix);
  m_szDefaultText[0] = '\0';
  CreateImageList();
  int position = 0;
  for (POSITION at = m_AppList.GetHeadPosition(); at; m_AppList.GetNext(at)) InsertAppName(at, position++);
  return position;
}

int CAppListCtrl::ShowAppNames() { return ReadAppList() ? RefreshAppNames() : 0; }

void CAppListCtrl::InsertAppName(POSITION node, int position) {
  const tagVIEWAPPINFO& record = *m_AppList.GetAt(node);
  center::controls::addAppIcon(m_ImageList, record);
  std::string text(record.szDisplayName, strnlen(record.szDisplayName, sizeof record.szDisplayName));
  // Only the first row of the default's program carries the mark.
  if (!m_strDefaultSuffix.IsEmpty() && samePath(record, m_DefaultApp)) {
    text += m_strDefaultSuffix.str();
    std::snprintf(m_szDefaultText, sizeof m_szDefaultText, "%s", text.c_str());
    m_strDefaultSuffix.Empty();
  }
  // The position serves as image index as well, which holds because the image list was created
  // empty and gets one icon per row in the same order.
  const int item = InsertItem(position, text.c_str(), position);
  if (item < 0) return;
  SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
  CHeaderCtrl* header = GetHeaderCtrl();
  // The short name needs a second column; PreSubclassWindow makes just one, so this applies where
  // another has been added.
  if (header && header->GetItemCount() > 1)
    SetItemText(item, 1,
                std::string(record.szShortName, strnlen(record.szShortName, sizeof record.szShortName)).c_str());
}

void CAppListCtrl::selectItem(int item) {
  SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetSelectionMark(item);
  EnsureVisible(item, FALSE);
  SetFocus();
}

int CAppListCtrl::AddAppInfo(const tagVIEWAPPINFO* record) {
  if (!record) return -1;
  auto* copy = new (std::nothrow) tagVIEWAPPINFO(*record);
  if (!copy) return -1;
  // The list owns the copy from here on, and freeRecords deletes it.
  m_AppList.AddTail(copy);
  const int last = RefreshAppNames() - 1;
  selectItem(last);
  return last;
}

int CAppListCtrl::RemoveAppName() {
  const int mark = GetSelectionMark();
  const POSITION node = nodeOf(mark);
  if (!node) return 0;
  // Compared now, because the record is deleted with its node below.
  const bool wasDefault = samePath(*m_AppList.GetAt(node), m_DefaultApp);
  DeleteItem(mark);
  CAppUtil::DeleteAppList(m_AppList, node, 1);
  if (m_AppList.IsEmpty()) return 1;
  if (wasDefault) {
    // The first remaining application inherits the default, and a rebuild is needed to put the
    // mark on its row. Otherwise the other rows can stay, and the row above is selected: removing
    // row 2 selects row 1, while removing row 0 selects none.
    m_DefaultApp = *m_AppList.GetHead();
    RefreshAppNames();
    selectItem(0);
  } else if (mark > 0) {
    selectItem(mark - 1);
  }
  return 1;
}

int CAppListCtrl::move(bool up) {
  const int mark = GetSelectionMark();
  const POSITION node = nodeOf(mark);
  if (!node) return 0;
  // GetPrev and GetNext step `neighbour` on and leave it null at either end of the list, where the
  // row is just selected again.
  POSITION neighbour = node;
  if (up) m_AppList.GetPrev(neighbour);
  else m_AppList.GetNext(neighbour);
  if (!neighbour) {
    selectItem(mark);
    return 0;
  }
  // The two nodes swap their records and keep their places. Moving row 2 up puts its record in row
  // 1's node, and the rebuild then shows it at row 1, which is selected.
  tagVIEWAPPINFO* record = m_AppList.GetAt(node);
  m_AppList.SetAt(node, m_AppList.GetAt(neighbour));
  m_AppList.SetAt(neighbour, record);
  RefreshAppNames();
  selectItem(up ? mark - 1 : mark + 1);
  return 1;
}

int CAppListCtrl::MoveUp() { return move(true); }

int CAppListCtrl::MoveDown() { return move(false); }

int CAppListCtrl::SetDefaultApp() {
  const int mark = GetSelectionMark();
  const POSITION node = nodeOf(mark);
  if (!node || !m_AppList.GetAt(node)) return 0;
  // A copy, so the default survives the removal or reordering of list records.
  m_DefaultApp = *m_AppList.GetAt(node);
  RefreshAppNames();
  selectItem(mark);
  return 1;
}

void CAppListCtrl::SetDefaultString(CString& text) { text = m_szDefaultText; }

tagVIEWAPPINFO* CAppListCtrl::GetSelAppInfo() {
  const POSITION node = nodeOf(GetSelectionMark());
  return node ? m_AppList.GetAt(node) : nullptr;
}

// Takes the record's short name away from the other stored applications that carry it. If the
// record is program B with short name "X" and AppInfo0 is program A with "X", AppInfo0 is written
// back with an empty short name, while B's own entry is passed over.
void CAppListCtrl::UpdateAppInfo(const tagVIEWAPPINFO* record) {
  if (!record || !record->szShortName[0]) return;
  // Written back: the only place the controls open the center key for more
  // than reading.
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  if (!registry.Open(nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS)) return;
  // The icons are added again in row order, as the rows' images expect.
  CreateImageList();
  for (POSITION at = m_AppList.GetHeadPosition(); at;)
    center::controls::addAppIcon(m_ImageList, *m_AppList.GetNext(at));

  const int rows = m_AppList.GetCount();
  for (int i = 0; i < rows; ++i) {
    char name[32] = {};
    std::snprintf(name, sizeof name, "AppInfo%d", i);
    std::vector<BYTE> data(sizeof(tagVIEWAPPINFO) + 1);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    tagVIEWAPPINFO stored{};
    try {
      registry.Read(data.data(), &size, &type, name);
    } catch (CRegistryException* error) {
      error->Delete();
      return;
    }
    // A value of another size is not a record and ends the whole pass; entries already rewritten
    // stay so.
    if (size != sizeof stored) return;
    std::memcpy(&stored, data.data(), sizeof stored);
    // The stored bytes may lack terminators, so both fields are closed before they are compared.
    stored.szShortName[sizeof stored.szShortName - 1] = '\0';
    stored.szAppPath[sizeof stored.szAppPath - 1] = '\0';
    // The application that takes the name keeps it.
    if (samePath(stored, *record) || !sameShortName(stored, *record)) continue;
    // The whole field is zeroed, so no remains of the old name are written back.
    std::memset(stored.szShortName, 0, sizeof stored.szShortName);
    try {
      registry.Write(name, reinterpret_cast<const BYTE*>(&stored), sizeof stored, REG_BINARY);
    } catch (CRegistryException* error) {
      error->Delete();
      return;
    }
    // The row of that application, wherever the editor moved it.
    for (POSITION at = m_AppList.GetHeadPosition(); at;) {
      tagVIEWAPPINFO* row = m_AppList.GetNext(at);
      // The row still has the old short name, so it is matched against the record's name and not
      // the cleared one. It then takes over the stored record whole.
      if (samePath(*row, stored) && sameShortName(*row, *record)) *row = stored;
    }
  }
}

int CAppListCtrl::WriteAppListInRegistry() {
  const int written = m_AppMgr.UpdateAppList(m_AppList, 0);
  // The default is written by a call of its own, since it is a copy and not a place in the list.
  m_AppMgr.SetDefaultAppInfo(&m_DefaultApp);
  return written;
}

void CAppListCtrl::OnDestroy() {
  // The view lets go of the image list before it is deleted, and the rows go before the records
  // whose nodes they hold.
  SetImageList(nullptr, LVSIL_SMALL);
  m_ImageList.DeleteImageList();
  DeleteAllItems();
  freeRecords();
  Default();
}
