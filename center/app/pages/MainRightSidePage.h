// MainRightSidePage: page 0 of the right-side sheet, the right half of the
// center's scan view. It stacks the scan, copy and task links panels and
// lays them out in one of four views (which panel is expanded), answers the
// help key per view and hands the scan-settings query to the panel in
// front. The main dialog and the panels switch the views.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/panels/CopyToControlDlg.h"
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/panels/TaskLinksControlDlg.h"

class MainRightSidePage : public AIORSPropertyPage, public ScanPanelHost {
 public:
  DECLARE_DYNAMIC(MainRightSidePage)

  static constexpr UINT kTemplate = 132;
  enum View { kScanView = 1, kCopyView = 2, kThirdView = 3, kAllView = 4 };

  MainRightSidePage();

  // The views: the panels' sizes, the view kept, and message 1525 to the
  // main window (wParam 1 for the copy view).
  void ShowScanPanel() override;
  void ShowCopyPanel();
  void ShowThirdPanel();
  void ShowAllPanels() override;

  void ShowPageHelp() override;
  // The copy panel answers in the copy view; in every other view the scan
  // panel answers and the intent stays as the caller set it.
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;
  CopyToControlDlg* GetCopyPanel() override { return &m_copyPanel; }
  ScanToControlDlg& GetScanPanel() { return m_scanPanel; }
  TaskLinksControlDlg& GetTaskLinksPanel() { return m_taskLinksPanel; }

  BOOL OnInitDialog() override;

  ScanToControlDlg m_scanPanel;
  CStatic m_scanExpanded;
  CStatic m_scanCollapsed;
  CStatic m_scanMiddle;
  CopyToControlDlg m_copyPanel;
  CStatic m_copyExpanded;
  CStatic m_copyCollapsed;
  CStatic m_copySecondCollapsed;
  CStatic m_copyMiddle;
  TaskLinksControlDlg m_taskLinksPanel;
  CStatic m_taskLinksExpanded;
  CStatic m_taskLinksCollapsed;
  CStatic m_taskLinksMiddle;
  int m_nView = kAllView;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void SetView(int view, int scanSize, int copySize, int taskLinksSize, WPARAM message);
};
