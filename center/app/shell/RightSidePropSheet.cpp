#include "center/app/shell/RightSidePropSheet.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/LeftSidePropSheet.h"
#include "ui/util/CMemDC.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(RightSidePropSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(RightSidePropSheet, CPropertySheet)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

RightSidePropSheet::RightSidePropSheet() {
  // The order fixes the page indexes (PageIndex).
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
           &m_mainPage, &m_fileMainPage, &m_posterPage, &m_resizePage, &m_emailPage, &m_modifyImagePage,
           &m_editTextPage, &m_scanFilePage, &m_faxPage, &m_nupPage, &m_albumPage, &m_templateRepeatPage,
           &m_multiPhotoPage, &m_threeDPage, &m_scanToDocMgrPage, &m_networkMainPage})
    AddPage(page);
}

// The pages' windows go while their objects are whole; the objects then
// go as members, in reverse order.
RightSidePropSheet::~RightSidePropSheet() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

CRect RightSidePropSheet::PageRect() {
  CRect rect;
  GetWindowRect(&rect);
  ScreenToClient(&rect);
  return rect;
}

void RightSidePropSheet::FitPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page || !page->m_hWnd) return;
  const CRect rect = PageRect();
  page->MoveWindow(0, 0, rect.Width(), rect.Height(), TRUE);
}

int RightSidePropSheet::ShowPage(int index) {
  if (!m_hWnd) return 0;
  const int active = GetActiveIndex();
  if (index >= GetPageCount() || index < 0 || index == active) return 0;
  m_nPrevRightPage = active;
  m_nPrevLeftPage = m_pLeftSheet ? m_pLeftSheet->GetActiveIndex() : -1;
  const int result = SetActivePage(index);
  FitPage(index);
  CPropertyPage* page = GetPage(index);
  if (page->IsKindOf(RUNTIME_CLASS(AIORSPropertyPage))) static_cast<AIORSPropertyPage*>(page)->OnPageShown();
  // The sheet's own update first, then the page's: hiding the last page
  // left the sheet one that, painted after the page alone, covered the page
  // with the sheet's background but for what repainted later.
  if (page->m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd) return result;
  // The file view and the N-up page choose their preview themselves.
  if (main->SendMessage(AIO_MSG_IS_FILE_VIEW, 0, 0) != 0 || index == kNupPage) return result;
  main->SendMessage(AIO_MSG_PAGE_CHANGED, 0, 0);
  return result;
}

void RightSidePropSheet::GoBack() {
  if (!m_hWnd) return;
  const int current = GetActiveIndex();
  // Before any switch there is nothing to return to.
  if (GetPage(m_nPrevRightPage)) {
    SetActivePage(m_nPrevRightPage);
    FitPage(m_nPrevRightPage);
  }
  if (m_pLeftSheet && m_pLeftSheet->GetActiveIndex() != m_nPrevLeftPage) m_pLeftSheet->ShowPage(m_nPrevLeftPage);
  m_nPrevRightPage = current;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->SendMessage(AIO_MSG_PAGE_CHANGED, 0, 0);
}

bool RightSidePropSheet::NetworkScanningInUse() { return GetDevModeHolder().IsNetworkDevice() != FALSE; }

void RightSidePropSheet::ShowPanels(void (MainRightSidePage::*onMainPage)(),
                                    void (FileMainRightSidePage::*onFileMainPage)(), bool evenOnNetwork) {
  const int active = GetActiveIndex();
  if (active == kMainPage && (evenOnNetwork || !NetworkScanningInUse())) {
    (m_mainPage.*onMainPage)();
  } else if (active == kFileMainPage) {
    (m_fileMainPage.*onFileMainPage)();
  }
}

void RightSidePropSheet::ShowAllPanels() {
  ShowPanels(&MainRightSidePage::ShowAllPanels, &FileMainRightSidePage::ShowAllPanels, false);
}

void RightSidePropSheet::ShowCopyPanel() {
  ShowPanels(&MainRightSidePage::ShowCopyPanel, &FileMainRightSidePage::ShowCopyPanel, false);
}

// The third panel serves a network device too.
void RightSidePropSheet::ShowThirdPanel() {
  ShowPanels(&MainRightSidePage::ShowThirdPanel, &FileMainRightSidePage::ShowThirdPanel, true);
}

BOOL RightSidePropSheet::PreTranslateMessage(MSG* message) {
  if (SideSheetSwallowsKey(*message, m_hWnd)) return TRUE;
  return CPropertySheet::PreTranslateMessage(message);
}

BOOL RightSidePropSheet::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  return TRUE;
}

HBRUSH RightSidePropSheet::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }
