#include "ui/utility/window/CXKUPendingPage.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

BEGIN_MESSAGE_MAP(CXKUPendingPage, CPropertyPage)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CXKUPendingPage::PreTranslateMessage(MSG* pMsg) {
  // The tabs are hidden: the keyboard must not turn the pages either.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) &&
      (::GetKeyState(VK_CONTROL) & 0x8000))
    return TRUE;
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CPropertyPage::PreTranslateMessage(pMsg);
}

HBRUSH CXKUPendingPage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

BOOL CXKUPendingPage::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  return FALSE;
}

BOOL CXKUPendingPage::OnHelpInfo(HELPINFO* pHelpInfo) {
  if (g_pXKUTabDlg) g_pXKUTabDlg->ShowPageHelp();
  return CPropertyPage::OnHelpInfo(pHelpInfo);
}
