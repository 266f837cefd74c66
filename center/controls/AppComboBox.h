// The destination combo of the center's scan pages: the applications of
// the center's list (each with its icon), optionally behind entries that
// are no application (file, e-mail, fax, printer ...) and before one at the
// end. Every item's data is the address of its record. The list comes from
// the combo's own application list manager.
#pragma once

#include "center/util/AppInfo.h"
#include "center/util/AppMgr.h"
#include "platform/classlib/classlib.h"
#include "platform/classlib/morecontrols.h"

class CAppComboBox : public CComboBoxEx {
 public:
  // SetNonAppItems' flags, the entries' types and their texts (the hosting
  // program's strings).
  static constexpr DWORD kFirstEntry = 0x1, kSecondEntry = 0x2, kThirdEntry = 0x4, kMailEntry = 0x8, kLastEntry = 0x100;
  static constexpr UINT kFirstText = 103, kSecondText = 104, kThirdText = 109, kMailText = 110, kLastText = 2144;
  // ShowAppNames' kinds.
  static constexpr int kAllApps = 1, kTextApps = 2, kImageApps = 3;

  CAppComboBox();
  ~CAppComboBox() override;

  // Answers the number of entries made.
  int SetNonAppItems(DWORD flags);
  // Answers the number of items; selects the default application.
  int ShowAppNames(int kind);
  tagVIEWAPPINFO* GetAppInfo(int position);
  tagVIEWAPPINFO* GetSelAppInfo();
  int GetSelAppType();
  int GetNumNonAppItems();
  int SetTextOnlyDefault();
  int SetDefault(CString name);

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int AllocAppInfo(tagVIEWAPPINFO*& records, int count);
  void CreateImageList();
  int InsertAppName(tagVIEWAPPINFO* records, int index, int position);
  void freeRecords();

  CAppMgr m_AppMgr;
  CImageList m_ImageList;
  tagVIEWAPPINFO* m_pAppInfo = nullptr;
  tagVIEWAPPINFO m_FrontItems[4] = {};
  int m_nFrontItems = 0;
  tagVIEWAPPINFO m_BackItems[1] = {};
  int m_nBackItems = 0;
};
