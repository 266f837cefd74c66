// The property sheet that holds the utility window's six pages, tabs
// hidden: the window switches them with its own buttons. The ink page is
// the tanks page or the cartridges page by the printer's ink style.
#pragma once

#include "ui/util/CPalette256.h"
#include "ui/util/CWizardSheet.h"
#include "ui/util/HostRecords.h"

#include <memory>

class CXKUHomePage;
class CXKUPrinterFeaturesPage;
class CXKUTroubleshootingPage;
class CXKUInkTanksPage;
class CXKUContactInfoPage;
class CXKUAdvancedPage;
class CXKUInkCartridgePage;

class CXKUTabSheet : public CWizardSheet {
 public:
  CXKUTabSheet(CRect& rect, LPCSTR title, int unused, STATUSINFO* status, CWnd* parent);
  ~CXKUTabSheet() override;

  void DropDownPendingCombo();
  // The page's own preparation once it has its window (the window shows
  // every page once while building the sheet).
  void PreparePage(int page);
  // The troubleshooting page's headline and links from the new status.
  void RefreshTroubleshooting();
  // The ink gauges of all six pages take the record (and redraw).
  void UpdateInkLevels(INKINFO* ink);
  // A topic's task of the ink page, as if its button had been pressed.
  void PressInkPageButton(UINT id);

  STATUSINFO* m_pStatus = nullptr;
  std::unique_ptr<CXKUHomePage> m_pHomePage;
  std::unique_ptr<CXKUPrinterFeaturesPage> m_pFeaturesPage;
  std::unique_ptr<CXKUTroubleshootingPage> m_pTroubleshootingPage;
  std::unique_ptr<CXKUInkTanksPage> m_pInkTanksPage;
  std::unique_ptr<CXKUContactInfoPage> m_pContactPage;
  std::unique_ptr<CXKUAdvancedPage> m_pAdvancedPage;
  std::unique_ptr<CXKUInkCartridgePage> m_pInkCartridgePage;
  BYTE m_bDropDownPending = 0;
  int m_nDropDownCombo = 0;
  CPalette256 m_Palette;

 protected:
  afx_msg void OnClose();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  DECLARE_MESSAGE_MAP()
};
