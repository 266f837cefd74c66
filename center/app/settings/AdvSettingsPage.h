// What the four pages of the advanced settings sheet share: the page mode
// the sheet sets before the page window exists, tool tips from the center's
// strings, a plain button-face background, and the page's help topic opened
// by the sheet's Help button, the help command and the help key.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/QzvToolTipCtrl.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

class CAdvSettingsPage : public CPropertyPage {
 public:
  explicit CAdvSettingsPage(UINT templateId);

  // 0 in a sheet of both records, 1 in a sheet of one kind; the paper page
  // alone takes the print record's paper list mode.
  int m_nPageMode = 0;
  // A list the page could drop down when it starts; the sheet passes no
  // such request, so the pages never act on it.
  int m_bOpenListAtStart = 0;
  int m_nListToOpen = 0;

  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The page's topic in the center's help file.
  virtual int HelpTopic() const = 0;

 protected:
  // Tool tips of (control, string) pairs: each only when its string loads.
  void AddToolTips(std::initializer_list<std::pair<int, UINT>> tips);
  // The page's plain list `id`, bound on first use.
  CComboBox* List(int id);
  void ShowControl(int id, bool show);
  void EnableControl(int id, bool enable);
  bool IsChecked(int id) const;
  void Check(int id, bool checked);

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

  QzvToolTipCtrl m_toolTip;

 private:
  std::map<int, std::unique_ptr<CComboBox>> m_lists;
};
