// The clean-and-test-cartridge wizard: three pages shown one after the
// other (what a cleaning does; after the first cleaning; after the
// second), no way back. The host prints the cleaning file that fits the
// cartridges in the carrier. Topic 305 opens it modeless; the ink pages
// run it modally. Its pages end it; the session hears closer code 8.
#pragma once

#include "ui/util/CPalette256.h"
#include "ui/util/CWizardSheet.h"

#include <memory>

class CXKUTabDlg;
class CCleanAndTestCartPage1;
class CCleanAndTestCartPage2;
class CCleanAndTestCartPage3;

class CCleanAndTestCartWizardSheet : public CWizardSheet {
 public:
  // Posted by a page that ends a modeless wizard: the sheet destroys
  // itself, leaves the window and reports its end.
  static constexpr UINT kEndModeless = WM_APP + 0x150;

  explicit CCleanAndTestCartWizardSheet(CWnd* parent);
  ~CCleanAndTestCartWizardSheet() override;

  // Modal flag 0, created visible and shown; FALSE when the sheet has no
  // pages (an ink-tank printer) and no window was made.
  BOOL CreateModeless();
  // Topic 305's road: the wizard opened modeless as the window's
  // m_pCleanWizard; a wizard that cannot open closes the session the
  // window opened for it and ends its part of the session. The topic's
  // result.
  static int OpenForTopic(CXKUTabDlg& window);

  std::unique_ptr<CCleanAndTestCartPage1> m_pPage1;
  std::unique_ptr<CCleanAndTestCartPage2> m_pPage2;
  std::unique_ptr<CCleanAndTestCartPage3> m_pPage3;
  CPalette256 m_Palette;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  afx_msg void OnClose();
  afx_msg LRESULT OnEndModeless(WPARAM wParam, LPARAM lParam);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 private:
  // Escape and the close box end the wizard as its pages' close buttons do.
  void CloseFromActivePage();
  bool m_bDeleting = false;
};
