/*
 * Gives the name dialog and the delete question their behaviour: one keeps the typed text when OK
 * closes it, the other shows a count and ends with IDYES or IDNO.
 */
#include "center/app/pages/FilePreviewDialogsStandIn.h"

namespace {
constexpr int kNameEdit = 2007;
constexpr int kYesButton = 2134, kNoButton = 2135, kCountText = 2138;
}  // namespace

void TextOptionsDlgStandIn::OnOK() {
  GetDlgItemText(kNameEdit, m_strName);
  CDialog::OnOK();
}

BOOL TextPageNoticeDlgStandIn::OnInitDialog() {
  CDialog::OnInitDialog();
  CString count;
  count.Format("%d", m_nItemCount);
  SetDlgItemText(kCountText, count);
  return TRUE;
}

BOOL TextPageNoticeDlgStandIn::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == kYesButton || LOWORD(wParam) == kNoButton)) {
    EndDialog(LOWORD(wParam) == kYesButton ? IDYES : IDNO);
    return TRUE;
  }
  // Escape and the close box arrive as IDCANCEL, so leaving the question counts as No.
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(IDNO);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
