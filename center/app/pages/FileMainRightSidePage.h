// FileMainRightSidePage: page 1 of the right-side sheet, the right half of
// the center's file view in the place the main right side page takes in
// the scan view. It stacks the open-with panel, the copy panel in its print
// mode and the task links panel, lays them out in one of three views
// (which panel is expanded), hands the number of chosen files to all three
// and answers the help key per view. It has no action of its own.
//
// The right-side sheet and the main dialog reach it as the sheet's page 1
// and switch its views.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/panels/CopyToControlDlg.h"
#include "center/app/panels/OpenWithControlDlg.h"
#include "center/app/panels/TaskLinksControlDlg.h"

class FileMainRightSidePage : public AIORSPropertyPage {
 public:
  static constexpr UINT kTemplate = 152;
  enum View { kCopyView = 2, kThirdView = 3, kAllView = 4 };

  FileMainRightSidePage();

  // The views: the panels' sizes and the view kept; no message to the main
  // window.
  void ShowCopyPanel();
  void ShowThirdPanel();
  void ShowAllPanels();

  // The chosen files' count to the copy, open-with and task links panels.
  void OnSelectionCountChanged(int count) override;
  // Help topics 8, 9 and 19 for views 2, 3 and 4; none for another view.
  void ShowPageHelp() override;
  CopyToControlDlg* GetCopyPanel() override { return &m_copyPanel; }
  OpenWithControlDlg* GetOpenWithPanel() { return &m_openWithPanel; }
  TaskLinksControlDlg* GetTaskLinksPanel() { return &m_taskLinksPanel; }

  BOOL OnInitDialog() override;
  // Reads the chosen files' count from the main window, then activates
  // without the page base's print-kiosk switch.
  BOOL OnSetActive() override;

  TaskLinksControlDlg m_taskLinksPanel;
  CopyToControlDlg m_copyPanel;
  OpenWithControlDlg m_openWithPanel;
  CStatic m_taskLinksExpanded;
  CStatic m_taskLinksCollapsed;
  CStatic m_taskLinksMiddle;
  CStatic m_copyMiddle;
  CStatic m_copyCollapsed;
  CStatic m_copySecondCollapsed;
  CStatic m_copyExpanded;
  CStatic m_openWithMiddle;  // middle and expanded
  CStatic m_openWithCollapsed;
  int m_nView = kAllView;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()
};
