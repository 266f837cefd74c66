// The application search: the applications of the center's list beside
// those found on the computer; a found one is added to the list (its file
// types asked first when it has none) and Save writes the list. The
// application editor owns one and runs it for Search in its own mode.
#pragma once

#include "center/app/settings/AppTypeDlg2009.h"
#include "center/app/settings/AppTypeDlg2112.h"
#include "center/controls/AppListBox.h"
#include "platform/classlib/classlib.h"

class CAppSearchDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2100;
  static constexpr int kFoundList = 2031, kExistingList = 2032, kAdd = 2018, kSave = 2016, kHelp = 9;

  CAppSearchDlg();

  // 1 asks a panel list's file types (2112), any other value the standard
  // list's (2009).
  int m_nMode = 0;

  BOOL OnInitDialog() override;

 protected:
  // Cancel answers 2 and writes nothing.
  void OnCancel() override;
  afx_msg void OnAdd();
  afx_msg void OnSave();
  afx_msg void OnHelp();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr int kHelpTopic = 205;
  CAppListBox m_existingList;
  CAppListBox m_foundList;
  CAppTypeDlg2009 m_typeDialog;
  CAppTypeDlg2112 m_panelTypeDialog;
};
