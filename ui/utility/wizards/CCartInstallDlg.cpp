#include "ui/utility/wizards/CCartInstallDlg.h"

#include "ui/util/SharedConstants.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

namespace {

constexpr UINT kDoneText = 6403;
constexpr UINT kDoneCaption = 6404;

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

LRESULT CCartInstallDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CDialog::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CCartInstallDlg, CDialog)
ON_WM_CLOSE()
ON_WM_TIMER()
END_MESSAGE_MAP()

CCartInstallDlg::CCartInstallDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

CCartInstallDlg::~CCartInstallDlg() = default;

BOOL CCartInstallDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Palette.CreatePalette256(kSkinPalette);
  return TRUE;
}

BOOL CCartInstallDlg::PreTranslateMessage(MSG* pMsg) {
  FilterWizardKey(*pMsg, kEnterFilter, {});
  return CDialog::PreTranslateMessage(pMsg);
}

void CCartInstallDlg::OnOK() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window || m_bPolling || !window->EnsurePrinterNotBusy(m_hWnd)) return;
  window->DoCallback(CBSendFile, const_cast<char*>(static_cast<const char*>(g_strOutMcal)), 0, 0);
  // The state held from before the file went out decides the first look,
  // so that a printer already busy is asked again at once.
  if (!CXKUTabDlg::BusyState(window->m_InfoStruct.iStatus)) {
    Finish();
    return;
  }
  // The wait runs on a timer: the dialog keeps its messages, and Cancel
  // ends it.
  m_nPolls = 0;
  m_bPolling = true;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  OnTimer(kPollTimer);
}

void CCartInstallDlg::OnTimer(UINT_PTR nIDEvent) {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (nIDEvent != kPollTimer || !m_bPolling || !window) return;
  if (m_nPolls == 0) SetTimer(kPollTimer, kPollMilliseconds);
  window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);
  ++m_nPolls;
  if (!CXKUTabDlg::BusyState(window->m_InfoStruct.iStatus)) {
    StopPolling();
    Finish();
    return;
  }
  if (m_nPolls < m_nMostPolls) return;
  // The printer stayed busy past any calibration page: say so and let the
  // user try again or cancel.
  StopPolling();
  window->ShowBusyMessage(m_hWnd);
}

void CCartInstallDlg::StopPolling() {
  m_bPolling = false;
  KillTimer(kPollTimer);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
}

void CCartInstallDlg::Finish() {
  const utility::LoopScope loop;
  QzvMessageBox(m_hWnd, loaded(kDoneText), loaded(kDoneCaption), MB_OK);
  EndDialog(0);
  EndSession();
}

void CCartInstallDlg::OnCancel() {
  StopPolling();
  EndSession();
  EndDialog(0);
}

void CCartInstallDlg::OnClose() { OnCancel(); }

void CCartInstallDlg::EndSession() {
  if (m_bReported) return;
  m_bReported = true;
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  window->DoCallback(CBCloseSession, nullptr, 0, 0);
  window->ExitXKU(kCloserCartInstall);
}
