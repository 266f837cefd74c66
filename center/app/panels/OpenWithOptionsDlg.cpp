/*
 * Routes the dialog's buttons by hand: OnCommand sends each click to its handler, and the message
 * map serves the close box. What the list editor reports is kept in m_bListChanged until OnClose
 * turns it into the dialog's result, so a caller learns the outcome from DoModal.
 */
#include "center/app/panels/OpenWithOptionsDlg.h"

#include "center/app/panels/PanelLook.h"
#include "center/app/settings/EditAppDlg.h"
#include "center/app/shell/TaskGuiInterface.h"

namespace {

constexpr UINT kOptionsTitle = 213, kOptionsNotice = 214;
constexpr int kOptionsFaxPrinterChoice = 8;

}  // namespace

BEGIN_MESSAGE_MAP(COpenWithOptionsDlg, CDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

COpenWithOptionsDlg::COpenWithOptionsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void COpenWithOptionsDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, kNotice, m_notice);
}

BOOL COpenWithOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(center::panels::text(kOptionsTitle));
  m_notice.SetWindowText(center::panels::text(kOptionsNotice));
  m_notice.SetBold();
  return TRUE;
}

BOOL COpenWithOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, so the IDCANCEL that Escape sends, with a zero high word, passes this test
  // too. Left to CDialog it would end the dialog with IDCANCEL, which is 2, where the caller
  // expects 0 or 1.
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kEditApplications:
        OnEditApplications();
        return TRUE;
      case kFaxPrinter:
        OnChooseFaxPrinter();
        return TRUE;
      case kClose:
      // Escape closes the dialog as its close box does.
      case IDCANCEL:
        OnClose();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void COpenWithOptionsDlg::OnClose() { EndDialog(m_bListChanged ? 1 : 0); }

INT_PTR COpenWithOptionsDlg::RunAppListEditor(int& changed) {
  CEditAppDlg editor;
  editor.m_pParentWnd = this;
  const INT_PTR result = editor.DoModal();
  changed = editor.m_bListChanged;
  return result;
}

void COpenWithOptionsDlg::OnEditApplications() {
  int changed = 0;
  RunAppListEditor(changed);
  m_bListChanged = changed;
}

void COpenWithOptionsDlg::OnChooseFaxPrinter() {
  CTaskGuiInterface().DisplayTaskDlg(kOptionsFaxPrinterChoice, 0, nullptr, nullptr);
}
