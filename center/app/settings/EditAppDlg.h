// The application list editor: the programs that the task pages and the
// scan panel send scans to, and that the device's panel receives. A person
// adds (by hand or from the search), edits, deletes, moves and marks the
// default; every change is written to the center key at once, and Done
// sends the list to the panel again. Callers run it on their stack and
// reload their lists when m_bListChanged is set.
#pragma once

#include "center/app/settings/AddAppDlg.h"
#include "center/app/settings/AppSearchDlg.h"
#include "center/app/settings/AppTypeDlg2009.h"
#include "center/app/settings/AppTypeDlg2111.h"
#include "center/app/settings/AppTypeDlg2112.h"
#include "center/controls/AppListCtrl.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"

class CEditAppDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2012;
  static constexpr int kAdd = 2045, kDelete = 2028, kEdit = 2046, kMoveDown = 2048, kMoveUp = 2049, kSetDefault = 2029,
                       kDone = 2054, kHelp = 9, kShowGuiOn = 2052, kShowGuiOff = 2053, kSearch = 1010, kList = 2044,
                       kRadioCaption = 2051, kListCaption = 2050;

  CEditAppDlg();

  // Set once a change of the list was written (or Done sent it): callers
  // reload their lists then. Nothing clears it but the dialog's start.
  int m_bListChanged = 0;

  // 1: the list of a panel that shows double-byte names (two columns, the
  // panel's entry dialogs); the panel query at start may also choose it.
  void SetMode(int mode) { m_nMode = mode; }
  int GetMode() const { return m_nMode; }

  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnEdit();
  afx_msg void OnMoveDown();
  afx_msg void OnMoveUp();
  afx_msg void OnSetDefault();
  afx_msg void OnDone();
  afx_msg void OnHelp();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnShowGuiOn();
  afx_msg void OnShowGuiOff();
  afx_msg void OnSearch();
  afx_msg void OnListItemChanged(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr int kHelpTopic = 201;
  static constexpr const char* kShowGuiValue = "ShowGUIOnButtonPress";
  static constexpr UINT kDeleteQuestion = 1198, kDeleteCaption = 65, kNameHeading = 3795, kPanelNameHeading = 3796,
                        kVsiTitle = 2300, kVsiListCaption = 2301;

  // Delete, Edit, Move down, Move up and Set default.
  void EnableSelectionButtons(BOOL enable);
  void SelectRow(int row);
  // A list operation's answer: 1 when it changed the list, which is then
  // written.
  void TakeListResult(int changed);
  // The value written; the radios follow only a value that was stored.
  void WriteShowGui(DWORD value);

  CButton m_addButton;
  CAddAppDlg m_addDialog;
  CAppTypeDlg2111 m_panelAddDialog;
  CButton m_deleteButton;
  CButton m_editButton;
  CAppTypeDlg2009 m_editDialog;
  CAppTypeDlg2112 m_panelEditDialog;
  CButton m_moveDownButton, m_moveUpButton, m_setDefaultButton;
  CButton m_doneButton;
  CButton m_helpButton;
  CButton m_showGuiOn, m_showGuiOff;
  CButton m_searchButton;
  CAppListCtrl m_appList;
  CAppSearchDlg m_searchDialog;
  CStatic m_radioCaption, m_listCaption;
  CRegistry m_registry;
  int m_nMode = 0;
};
