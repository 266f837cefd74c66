/*
 * Keeps two record lists, programs found for adding and the center's current ones, and shows one
 * of them at a time. A Show method reads its list, makes it the shown one through m_pShownList and
 * rebuilds the rows, whose data are list nodes. AddAppInfo and GetSelAppInfo work on the shown
 * list, while writing back takes the current list.
 */
#include "center/controls/AppListBox.h"

#include "center/controls/AppRecords.h"
#include "center/util/AppUtil.h"

BEGIN_MESSAGE_MAP(CAppListBox, CListBox)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAppListBox::CAppListBox() = default;

CAppListBox::~CAppListBox() {
  emptyNewAppList();
  emptyExistingAppList();
}

void CAppListBox::emptyNewAppList() {
  // The list is emptied before the arrays and copies go, because it points into them. The 0 leaves
  // the records alone; the existing list passes 1, as it owns its records.
  CAppUtil::DeleteAppList(m_NewAppList, nullptr, 0);
  m_AddedNewApps.clear();
  delete[] m_pIniApps;
  m_pIniApps = nullptr;
  delete[] m_pRegistryApps;
  m_pRegistryApps = nullptr;
}

void CAppListBox::emptyExistingAppList() { CAppUtil::DeleteAppList(m_ExistingAppList, nullptr, 1); }

int CAppListBox::ReadNewAppList() {
  emptyNewAppList();
  char iniName[] = "QCTR_APP.INI";
  const int iniCount = m_AppMgr.FindINIApp(&m_pIniApps, iniName, nullptr);
  const int registryCount = m_AppMgr.GetRegistryAppListCount();
  if (!CAppUtil::AllocAppList(m_pRegistryApps, registryCount)) {
    // Even after a failed allocation the emptied new list becomes the shown one, so AddAppInfo can
    // still extend it.
    m_pShownList = &m_NewAppList;
    return 0;
  }
  int got = 0;
  m_AppMgr.GetRegistryAppList(m_pRegistryApps, registryCount, &got);
  const int listed = CAppUtil::AddToListFromArray(m_NewAppList, m_pIniApps, iniCount, m_pRegistryApps, got, 0);
  m_pShownList = &m_NewAppList;
  return listed;
}

int CAppListBox::ReadExistingAppList() {
  emptyExistingAppList();
  center::controls::readAppRecords(m_AppMgr, m_ExistingAppList);
  m_pShownList = &m_ExistingAppList;
  return m_ExistingAppList.GetCount();
}

int CAppListBox::RefreshAppNames() {
  // Returns before ResetContent, so an empty list leaves the old rows standing. The Show methods
  // therefore answer the box's own count.
  if (!m_pShownList || m_pShownList->IsEmpty()) return 0;
  ResetContent();
  for (POSITION at = m_pShownList->GetHeadPosition(); at;) {
    // GetNext moves `at` on to the following node, so this record's node is kept first.
    const POSITION node = at;
    const tagVIEWAPPINFO* record = m_pShownList->GetNext(at);
    const int item = AddString(record->szDisplayName);
    if (item >= 0) SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
  }
  return GetCount();
}

int CAppListBox::ShowNewAppNames() {
  ReadNewAppList();
  RefreshAppNames();
  return GetCount();
}

int CAppListBox::ShowExistingAppNames() {
  ReadExistingAppList();
  RefreshAppNames();
  return GetCount();
}

int CAppListBox::AddAppInfo(const tagVIEWAPPINFO* record) {
  if (!record || !m_pShownList) return -1;
  auto copy = std::make_unique<tagVIEWAPPINFO>(*record);
  m_pShownList->AddTail(copy.get());
  // The new list does not own its records; the existing list does.
  if (m_pShownList == &m_NewAppList) m_AddedNewApps.push_back(std::move(copy));
  else copy.release();
  RefreshAppNames();
  return GetCount() - 1;
}

tagVIEWAPPINFO* CAppListBox::GetSelAppInfo() {
  const int selected = GetCurSel();
  if (selected < 0 || !m_pShownList) return nullptr;
  const auto node = reinterpret_cast<POSITION>(GetItemData(selected));
  // A list read empty leaves the box's items in place, their nodes gone.
  for (POSITION at = m_pShownList->GetHeadPosition(); at; m_pShownList->GetNext(at))
    if (at == node) return m_pShownList->GetAt(node);
  return nullptr;
}

int CAppListBox::WriteAppListInRegistry() { return m_AppMgr.UpdateAppList(m_ExistingAppList, 0); }

void CAppListBox::OnDestroy() {
  // The rows go before the lists whose nodes they hold. With m_pShownList null, a later AddAppInfo
  // answers -1.
  ResetContent();
  m_pShownList = nullptr;
  emptyNewAppList();
  emptyExistingAppList();
  Default();
}
