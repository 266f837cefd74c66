/*
 * Builds the pages of a wizard-style sheet and passes the window's calls on to them. The order of
 * the AddPage calls fixes the page numbers that PreparePage takes: 0 home, 1 features, 2
 * troubleshooting, 3 ink, 4 contact, 5 advanced. Just one of the two ink page pointers is set, so
 * code that reaches the ink page tests which one exists. The sheet owns its pages, but it only
 * keeps a pointer to the status record.
 */
#include "ui/utility/window/CXKUTabSheet.h"

#include "ui/utility/ink/CXKUInkCartridgePage.h"
#include "ui/utility/ink/CXKUInkTanksPage.h"
#include "ui/utility/ink/CXKUPrinterFeaturesPage.h"
#include "ui/utility/ink/CXKUTroubleshootingPage.h"
#include "ui/utility/settings/CXKUAdvancedPage.h"
#include "ui/utility/settings/CXKUContactInfoPage.h"
#include "ui/utility/window/CXKUHomePage.h"
#include "ui/utility/window/SkinPainting.h"

BEGIN_MESSAGE_MAP(CXKUTabSheet, CWizardSheet)
ON_WM_CLOSE()
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CXKUTabSheet::CXKUTabSheet(CRect& rect, LPCSTR title, int, STATUSINFO* status, CWnd* parent)
    : CWizardSheet(rect, parent) {
  m_Palette.CreatePalette256(6025);
  m_pHomePage = std::make_unique<CXKUHomePage>();
  m_pFeaturesPage = std::make_unique<CXKUPrinterFeaturesPage>();
  m_pTroubleshootingPage = std::make_unique<CXKUTroubleshootingPage>();
  AddPage(m_pHomePage.get());
  AddPage(m_pFeaturesPage.get());
  AddPage(m_pTroubleshootingPage.get());
  // A missing status or ink record counts as style 0. Any style but 1 gets the cartridge page, so
  // position 3 is filled either way.
  const DWORD style = status && status->lpInk ? status->lpInk->InkStyle : 0;
  if (style == 1) {
    m_pInkTanksPage = std::make_unique<CXKUInkTanksPage>();
    AddPage(m_pInkTanksPage.get());
  } else {
    m_pInkCartridgePage = std::make_unique<CXKUInkCartridgePage>();
    AddPage(m_pInkCartridgePage.get());
  }
  m_pContactPage = std::make_unique<CXKUContactInfoPage>();
  m_pAdvancedPage = std::make_unique<CXKUAdvancedPage>();
  AddPage(m_pContactPage.get());
  AddPage(m_pAdvancedPage.get());
  SetWizardTitle(title);
  m_pStatus = status;
  m_bDropDownPending = 0;
}

// The sheet's window goes before the pages it shows.
CXKUTabSheet::~CXKUTabSheet() {
  // Members are destroyed after this body, so the page objects still exist while their windows go.
  if (m_hWnd) DestroyWindow();
}

void CXKUTabSheet::DropDownPendingCombo() {
  // The initial value 0 names no combo, so the call does nothing until a number from 1 to 3 is
  // set.
  if (m_nDropDownCombo >= 1 && m_nDropDownCombo <= 3 && m_pFeaturesPage)
    m_pFeaturesPage->DropDownCombo(m_nDropDownCombo);
}

void CXKUTabSheet::PreparePage(int page) {
  if (page == 1 && m_pFeaturesPage) m_pFeaturesPage->PreparePage();
  if (page == 2 && m_pTroubleshootingPage) m_pTroubleshootingPage->PreparePage();
  if (page == 3 && m_pInkTanksPage) m_pInkTanksPage->PreparePage();
  if (page == 3 && m_pInkCartridgePage) m_pInkCartridgePage->PreparePage();
}

void CXKUTabSheet::RefreshTroubleshooting() {
  if (m_pTroubleshootingPage) m_pTroubleshootingPage->RefreshStatus();
}

void CXKUTabSheet::UpdateInkLevels(INKINFO* ink) {
  const auto update = [ink](auto& page) {
    // Passes over the ink page that was not made and a page that has no window yet; such a page
    // does not take the record.
    if (page && page->m_hWnd) {
      page->m_InkDisplay.UpdateInkLevels(ink);
      page->Invalidate();
    }
  };
  update(m_pHomePage);
  update(m_pFeaturesPage);
  update(m_pTroubleshootingPage);
  update(m_pInkTanksPage);
  update(m_pInkCartridgePage);
  update(m_pContactPage);
  update(m_pAdvancedPage);
}

void CXKUTabSheet::PressInkPageButton(UINT id) {
  CWnd* page = m_pInkTanksPage ? static_cast<CWnd*>(m_pInkTanksPage.get()) : m_pInkCartridgePage.get();
  // SendMessage returns after the page's handler has run, so the task is started by then.
  if (page && page->m_hWnd) page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void CXKUTabSheet::OnClose() { DestroyWindow(); }

HBRUSH CXKUTabSheet::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

BOOL CXKUTabSheet::OnEraseBkgnd(CDC*) { return FALSE; }

void CXKUTabSheet::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }
