// The list box of the center's dialogs that add applications: either the
// applications found on the computer for adding (named in "QCTR_APP.INI"
// and registered with Windows), or the center's current list, which it can
// extend and write back. Every item's data is the list node of its record.
#pragma once

#include "center/util/AppInfo.h"
#include "center/util/AppMgr.h"
#include "platform/classlib/classlib.h"
#include "platform/classlib/collections.h"

#include <memory>
#include <vector>

class CAppListBox : public CListBox {
 public:
  CAppListBox();
  ~CAppListBox() override;

  // Each answers the number of items shown.
  int ShowNewAppNames();
  int ShowExistingAppNames();
  // A copy joins the shown list; answers its position, -1 for null or
  // when no list is shown.
  int AddAppInfo(const tagVIEWAPPINFO* record);
  tagVIEWAPPINFO* GetSelAppInfo();
  // The current list (whichever is shown).
  int WriteAppListInRegistry();

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int ReadNewAppList();
  int ReadExistingAppList();
  int RefreshAppNames();
  void emptyNewAppList();
  void emptyExistingAppList();

  // Points into the two arrays below and to the copies added to it.
  CList<tagVIEWAPPINFO*> m_NewAppList;
  // Owned records.
  CList<tagVIEWAPPINFO*> m_ExistingAppList;
  CList<tagVIEWAPPINFO*>* m_pShownList = nullptr;
  CAppMgr m_AppMgr;
  tagVIEWAPPINFO* m_pIniApps = nullptr;
  tagVIEWAPPINFO* m_pRegistryApps = nullptr;
  std::vector<std::unique_ptr<tagVIEWAPPINFO>> m_AddedNewApps;
};
