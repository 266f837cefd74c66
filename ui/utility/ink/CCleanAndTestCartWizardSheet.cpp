/*
 * Holds the wizard's three pages and governs how its window and object come to an end.
 * OpenForTopic makes the sheet on the heap and records it in the window's m_pCleanWizard. Escape
 * and the close box are passed to the active page, whose close routine posts kEndModeless; the
 * handler clears that pointer, destroys the window and reports the end, and PostNcDestroy frees
 * the object. A modal sheet stays with its caller.
 */
#include "ui/utility/ink/CCleanAndTestCartWizardSheet.h"

#include "ui/utility/ink/CCleanAndTestCartPage1.h"
#include "ui/utility/ink/CCleanAndTestCartPage2.h"
#include "ui/utility/ink/CCleanAndTestCartPage3.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

constexpr UINT kCaption = 6148;

}  // namespace

BEGIN_MESSAGE_MAP(CCleanAndTestCartWizardSheet, CWizardSheet)
ON_WM_CLOSE()
ON_MESSAGE(kEndModeless, OnEndModeless)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CCleanAndTestCartWizardSheet::CCleanAndTestCartWizardSheet(CWnd* parent) : CWizardSheet(parent) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  // Ink tanks have no cartridges to clean: the sheet stays without pages.
  if (!window || window->m_InkInfo.InkStyle == 1) return;
  m_pPage1 = std::make_unique<CCleanAndTestCartPage1>();
  m_pPage2 = std::make_unique<CCleanAndTestCartPage2>();
  m_pPage3 = std::make_unique<CCleanAndTestCartPage3>();
  // The order fixes the numbers 0, 1 and 2 that the pages pass when they move on. The sheet gets
  // bare pointers; the unique_ptr members keep ownership.
  AddPage(m_pPage1.get());
  AddPage(m_pPage2.get());
  AddPage(m_pPage3.get());
}

CCleanAndTestCartWizardSheet::~CCleanAndTestCartWizardSheet() {
  // Deleted by its owner: the window goes without another delete.
  m_bDeleting = true;
  // Done in the destructor's body, while the page members still exist, so the windows go before
  // the page objects behind them.
  if (m_hWnd) DestroyWindow();
}

LRESULT CCleanAndTestCartWizardSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CWizardSheet::WindowProc(message, wParam, lParam);
}

BOOL CCleanAndTestCartWizardSheet::CreateModeless() {
  if (GetPageCount() == 0) return FALSE;
  // Cleared before the window exists, since the pages' close routine and PostNcDestroy both read
  // this flag to tell a modeless sheet from a modal one.
  m_nModal = 0;
  if (!CWizardSheet::Create(nullptr, WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

int CCleanAndTestCartWizardSheet::OpenForTopic(CXKUTabDlg& window) {
  auto* sheet = new CCleanAndTestCartWizardSheet(nullptr);
  window.m_pCleanWizard = sheet;
  sheet->NoTabs();
  if (sheet->CreateModeless()) return 1;
  g_XkuSpy.OutputData(CString("Clean-and-test wizard without pages refused"));
  // Cleared before the delete, so the window is not left pointing at a freed sheet.
  window.m_pCleanWizard = nullptr;
  delete sheet;
  window.DoCallback(CBCloseSession, nullptr, 0, 0);
  window.ExitXKU(kCloserCleanAndTest);
  return 0;
}

BOOL CCleanAndTestCartWizardSheet::OnInitDialog() {
  m_Palette.CreatePalette256(6025);
  m_bSystemMenu = FALSE;
  const BOOL result = CWizardSheet::OnInitDialog();
  CString caption;
  caption.LoadString(kCaption);
  SetWindowText(caption);
  return result;
}

void CCleanAndTestCartWizardSheet::CloseFromActivePage() {
  // With no active page, or one of another type, the cast gives null and the wizard stays open.
  if (auto* page = dynamic_cast<CCleanAndTestCartPage*>(GetActivePage())) page->CloseRoutine();
}

BOOL CCleanAndTestCartWizardSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Escape arrives as IDCANCEL. It is consumed here so that the base class cannot end the sheet
  // without the page's close routine.
  if (LOWORD(wParam) == IDCANCEL) {
    CloseFromActivePage();
    return TRUE;
  }
  return CWizardSheet::OnCommand(wParam, lParam);
}

void CCleanAndTestCartWizardSheet::OnClose() { CloseFromActivePage(); }

LRESULT CCleanAndTestCartWizardSheet::OnEndModeless(WPARAM, LPARAM) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  // The pointer is cleared when it names this sheet, and left alone if it already names another.
  if (window && window->m_pCleanWizard == this) window->m_pCleanWizard = nullptr;
  // Deletes this object: only locals from here on.
  DestroyWindow();
  if (window) window->ExitXKU(kCloserCleanAndTest);
  return 0;
}

void CCleanAndTestCartWizardSheet::PostNcDestroy() {
  // A modeless wizard ended by its pages deletes itself; a modal one is
  // its caller's.
  if (m_nModal || m_bDeleting) return;
  // Requires a sheet made with new, as OpenForTopic does. The window handle is already detached by
  // now, so the destructor does not destroy the window a second time.
  delete this;
}

// A stock brush belongs to the system and must not be deleted, so returning it for every request
// leaks nothing.
HBRUSH CCleanAndTestCartWizardSheet::OnCtlColor(CDC*, CWnd*, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

BOOL CCleanAndTestCartWizardSheet::OnEraseBkgnd(CDC*) { return FALSE; }

BOOL CCleanAndTestCartWizardSheet::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }

void CCleanAndTestCartWizardSheet::OnPaletteChanged(CWnd* pFocusWnd) {
  SkinPaletteChanged(*this, m_Palette, pFocusWnd);
}

void CCleanAndTestCartWizardSheet::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }
