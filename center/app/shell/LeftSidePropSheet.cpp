#include "center/app/shell/LeftSidePropSheet.h"

#include "center/app/shell/RightSidePropSheet.h"

IMPLEMENT_DYNAMIC(LeftSidePropSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(LeftSidePropSheet, CPropertySheet)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

LeftSidePropSheet::LeftSidePropSheet() {
  // The order fixes the page indexes (PageIndex).
  AddPage(&m_scanPreviewPage);
  AddPage(&m_filePreviewPage);
  AddPage(&m_albumViewPage);
}

// The pages' windows go while their objects are whole; the objects then
// go as members, in reverse order.
LeftSidePropSheet::~LeftSidePropSheet() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void LeftSidePropSheet::SetOwner(RightSidePropSheet* rightSheet) { m_filePreviewPage.m_pRightSheet = rightSheet; }

void LeftSidePropSheet::ShowPage(int index) {
  if (!m_hWnd) return;
  CRect rect;
  GetWindowRect(&rect);
  ScreenToClient(&rect);
  if (index < 0 || index >= GetPageCount() || index == GetActiveIndex()) return;
  SetActivePage(index);
  CPropertyPage* page = GetPage(index);
  if (page->m_hWnd) page->MoveWindow(0, 0, rect.Width(), rect.Height(), FALSE);
}

bool SideSheetSwallowsKey(const MSG& message, HWND sheet) {
  if (message.message != WM_KEYDOWN) return false;
  const WPARAM key = message.wParam;
  if (::GetAsyncKeyState(VK_CONTROL) < 0 && (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT)) return true;
  // Meant for the sheet itself they would move through its hidden tabs.
  const bool moves = key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_TAB;
  return moves && message.hwnd == sheet;
}

BOOL LeftSidePropSheet::PreTranslateMessage(MSG* message) {
  if (SideSheetSwallowsKey(*message, m_hWnd)) return TRUE;
  return CPropertySheet::PreTranslateMessage(message);
}

HBRUSH LeftSidePropSheet::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }
