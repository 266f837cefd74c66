// The list of the center's application-list editor: one row per
// application with its icon, the default marked by a suffix, and the
// editor's operations (add, remove, move up and down, set the default,
// clear a panel name taken by another application) and the write-back to
// the center key. Every item's data is the list node of its record.
#pragma once

#include "center/util/AppInfo.h"
#include "center/util/AppMgr.h"
#include "platform/classlib/classlib.h"
#include "platform/classlib/collections.h"

class CAppListCtrl : public CListCtrl {
 public:
  // The default mark (the hosting program's string).
  static constexpr UINT kDefaultSuffix = 85;

  CAppListCtrl();
  ~CAppListCtrl() override;

  void PreSubclassWindow() override;
  // Each answers the number of rows, 0 when the list is empty.
  int ShowAppNames();
  int RefreshAppNames();
  // Answers the new row's position, -1 for null.
  int AddAppInfo(const tagVIEWAPPINFO* record);
  // `record` takes the panel name (its second name): every other
  // application stored with that name loses it, in the center key and in
  // its row.
  void UpdateAppInfo(const tagVIEWAPPINFO* record);
  // 0 without a selected row, else 1.
  int RemoveAppName();
  // 1 when the row moved, 0 at the edge or without a selected row.
  int MoveUp();
  int MoveDown();
  int SetDefaultApp();
  // The marked default row's text (empty when no row is the default).
  void SetDefaultString(CString& text);
  tagVIEWAPPINFO* GetSelAppInfo();
  // The rows and the default, to the center key; answers the rows written.
  int WriteAppListInRegistry();

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int ReadAppList();
  void CreateImageList();
  void InsertAppName(POSITION node, int position);
  void selectItem(int item);
  int move(bool up);
  void freeRecords();
  POSITION nodeOf(int item) const;

  // Owned records.
  CList<tagVIEWAPPINFO*> m_AppList;
  CAppMgr m_AppMgr;
  CImageList m_ImageList;
  tagVIEWAPPINFO m_DefaultApp = {};
  char m_szDefaultText[260] = {};
  int m_nEntries = 0;
  CString m_strDefaultSuffix;
};
