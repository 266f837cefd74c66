#include "ui/utility/settings/CCatsWizardSheet.h"

#include "ui/utility/settings/CCatsReminderDlg.h"
#include "ui/utility/settings/CCatsThankYouPage.h"
#include "ui/utility/settings/CCatsWelcomePage.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

void RunCatsReminder() {
  CCatsReminderDlg reminder;
  reminder.m_bModal = 1;
  reminder.m_bResourceTitle = 0;
  const utility::LoopScope loop;
  reminder.DoModal();
}

LRESULT CCatsWizardSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CWizardSheet::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CCatsWizardSheet, CWizardSheet)
ON_MESSAGE(WM_CLOSE, OnCatsClose)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CCatsWizardSheet::CCatsWizardSheet(CWnd* pParentWnd)
    : CWizardSheet(pParentWnd),
      m_pWelcomePage(std::make_unique<CCatsWelcomePage>()),
      m_pThankYouPage(std::make_unique<CCatsThankYouPage>()) {
  AddPage(m_pWelcomePage.get());
  AddPage(m_pThankYouPage.get());
}

CCatsWizardSheet::~CCatsWizardSheet() {
  // Deleted with its owner while its window is still there: the window
  // goes first, without the modeless end's report.
  m_forget = nullptr;
  m_bModeless = false;
  if (m_hWnd) DestroyWindow();
  m_pWelcomePage.reset();
  m_pThankYouPage.reset();
}

BOOL CCatsWizardSheet::CreateModeless() {
  m_bModeless = true;
  m_nModal = 0;
  if (!CWizardSheet::Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CCatsWizardSheet::OnInitDialog() {
  m_Palette.CreatePalette256(6025);
  m_bSystemMenu = TRUE;
  const BOOL result = CWizardSheet::OnInitDialog();
  CString caption;
  caption.LoadString(kCaption);
  SetWindowText(caption);
  // Its own taskbar button: the wizard runs without the utility window.
  ModifyStyleEx(0, WS_EX_APPWINDOW);
  if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIcon)))
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  CenterWindow();
  return result;
}

LRESULT CCatsWizardSheet::OnCatsClose(WPARAM, LPARAM) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!m_bParticipated) {
    m_DataRetriever.SetParticipationLevel(0);
    if (window) window->DoCallback(CBCloseSession, nullptr, 0, 0);
    RunCatsReminder();
  } else if (window) {
    // Closing after taking part ends the wizard as its finish button does.
    window->DoCallback(CBCloseSession, nullptr, 0, 0);
  }
  // Also ends a modal run.
  DestroyWindow();
  if (window && g_pXKUTabDlg == window) window->ExitXKU(kCloserCatsWizard);
  return 0;
}

void CCatsWizardSheet::PostNcDestroy() {
  CWizardSheet::PostNcDestroy();
  if (!m_bModeless) return;
  // The window's pointer no longer names a wizard that has ended, so that
  // the topic opens the next one; the object goes once the handler that
  // ended it has returned.
  if (m_forget) m_forget();
  m_forget = nullptr;
  m_bModeless = false;
  utility::RetireWindow(this);
}

HBRUSH CCatsWizardSheet::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

// The pages cover the client area; the sheet paints nothing.
BOOL CCatsWizardSheet::OnEraseBkgnd(CDC*) { return FALSE; }

BOOL CCatsWizardSheet::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }

void CCatsWizardSheet::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }

void CCatsWizardSheet::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }
