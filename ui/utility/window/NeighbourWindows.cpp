#include "ui/utility/window/NeighbourWindows.h"

#include "platform/shell/shell.h"
#include "platform/spooler/spooler.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <vector>

BOOL g_bPostInstallTopic410 = FALSE;

namespace {

// A window that reports no end of its own (the notices the window itself
// takes away).
constexpr int kNoReport = -1;

void ReportEnd(int closer) {
  if (closer != kNoReport && g_pXKUTabDlg) g_pXKUTabDlg->ExitXKU(closer);
}

}  // namespace

CXKUChildDlg::CXKUChildDlg(UINT templateId, int closer, CWnd* parent)
    : CDialog(templateId, parent), m_nTemplate(templateId), m_nCloser(closer) {}

CXKUChildDlg::~CXKUChildDlg() {
  // Deleted with the session: its window goes without a report.
  m_bDeleting = true;
  if (m_hWnd) DestroyWindow();
}

BOOL CXKUChildDlg::CreateModeless() {
  m_bModeless = true;
  if (!CDialog::Create(m_nTemplate, nullptr)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CXKUChildDlg::End(int result) {
  if (m_bModeless) DestroyWindow();
  else EndDialog(result);
}

void CXKUChildDlg::PostNcDestroy() {
  if (!m_bModeless || m_bDeleting) return;
  // The window's member no longer names a dialog that is gone, so that the
  // session can end.
  if (m_forget) m_forget();
  const int closer = m_nCloser;
  delete this;
  ReportEnd(closer);
}

BOOL CNeighbourPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDCLOSE) {
    if (CPropertySheet* sheet = GetSheet()) sheet->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CXKUChildSheet, CWizardSheet)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CXKUChildSheet::CXKUChildSheet(UINT firstPage, UINT pages, int closer)
    : m_nCloser(closer), m_first(firstPage), m_second(firstPage + 1) {
  AddPage(&m_first);
  if (pages > 1) AddPage(&m_second);
  m_bSystemMenu = TRUE;
  // Each sheet's title is the string of its first page's number.
  SetWizardTitle(firstPage);
}

CXKUChildSheet::~CXKUChildSheet() {
  m_bDeleting = true;
  if (m_hWnd) DestroyWindow();
}

BOOL CXKUChildSheet::CreateModeless(bool visible) {
  m_bModeless = true;
  m_nModal = 0;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  if (visible) style |= WS_VISIBLE;
  if (!CWizardSheet::Create(nullptr, style)) return FALSE;
  ShowWindow(visible ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CXKUChildSheet::OnClose() {
  if (m_bModeless) DestroyWindow();
  else ::EndDialog(m_hWnd, IDCANCEL);
}

void CXKUChildSheet::PostNcDestroy() {
  if (!m_bModeless || m_bDeleting) return;
  if (m_forget) m_forget();
  const int closer = m_nCloser;
  delete this;
  ReportEnd(closer);
}
