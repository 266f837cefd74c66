/*
 * Moves a child dialog to the top left corner of a placeholder control, looked up in the parent
 * or, without a parent, in the application's main window, and paints its own and its controls'
 * backgrounds white.
 */
#include "center/app/shell/FolderTreePaneStandIn.h"

#include "platform/user/user.h"

namespace {
constexpr int kPlace = 2088;
}

BEGIN_MESSAGE_MAP(CFolderTreePane, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CFolderTreePane::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* main = GetParent();
  if (!main) main = AfxGetMainWnd();
  CWnd* place = main ? main->GetDlgItem(kPlace) : nullptr;
  if (!place) return FALSE;
  CRect rect;
  place->GetWindowRect(&rect);
  main->ScreenToClient(&rect);
  // SWP_NOSIZE keeps the template's size, so the two zeros are ignored.
  SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL CFolderTreePane::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(255, 255, 255));
  return TRUE;
}

HBRUSH CFolderTreePane::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }
