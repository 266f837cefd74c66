#include "ui/utility/postinstall/CDConfirmation.h"

BEGIN_MESSAGE_MAP(CDConfirmation, CDialog)
ON_COMMAND(6036, OnContinueButton)
END_MESSAGE_MAP()

BOOL CDConfirmation::OnInitDialog() {
  CDialog::OnInitDialog();
  CString title;
  title.LoadString(6153);
  SetWindowText(title);
  m_Palette.CreatePalette256(6025);
  return TRUE;
}

BOOL CDConfirmation::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}
