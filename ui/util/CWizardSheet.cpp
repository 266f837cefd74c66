#include "ui/util/CWizardSheet.h"

#include <algorithm>

namespace {

constexpr int kTabControlId = 12320;
constexpr int kStandardButtons[] = {IDOK, IDCANCEL, 12321 /* Apply */, IDHELP};

}  // namespace

IMPLEMENT_DYNAMIC(CWizardSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CWizardSheet, CPropertySheet)
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CWizardSheet::CWizardSheet(CWnd*) : CPropertySheet(static_cast<LPCSTR>(nullptr)) {}

CWizardSheet::CWizardSheet(CRect&, CWnd*) : CPropertySheet(static_cast<LPCSTR>(nullptr)) {}

int CWizardSheet::MoveForwardPage() {
  if (IsLastPage()) return kRefused;
  SetActivePage(GetActiveIndex() + 1);
  return kDone;
}

int CWizardSheet::MoveBackPage() {
  const int current = GetActiveIndex();
  if (current <= 0) return kRefused;
  SetActivePage(current - 1);
  return kDone;
}

int CWizardSheet::ShowPageNumber(int page) {
  // A page equal to the count is past the last one as well.
  if (page < 0 || page >= GetPageCount()) return kRefused;
  SetActivePage(page);
  return kDone;
}

void CWizardSheet::ExitWizard(int result) {
  m_nExitResult = result;
  m_bExited = true;
  ::EndDialog(m_hWnd, result);
}

void CWizardSheet::SetWizardTitle(UINT id) {
  CString title;
  title.LoadString(id);
  SetWizardTitle(title);
}

INT_PTR CWizardSheet::DoModal() {
  m_bExited = false;
  const INT_PTR result = CPropertySheet::DoModal();
  return m_bExited ? m_nExitResult : result;
}

BOOL CWizardSheet::OnInitDialog() {
  if (m_bSystemMenu) ModifyStyle(0, WS_SYSMENU);
  else ModifyStyle(WS_SYSMENU, 0);
  CWnd* tabs = GetDlgItem(kTabControlId);
  if (m_nRight != 0) {
    LayOutPlaced(tabs);
    const BOOL result = CPropertySheet::OnInitDialog();
    HideTabsWhenAsked(tabs);
    HideStandardButtons();
    MoveWindow(m_nLeft - 4, m_nTop - 22, m_nRight - 32, m_nBottom);
    return result;
  }
  LayOutPageArea(tabs);
  return CPropertySheet::OnInitDialog();
}

void CWizardSheet::LayOutPlaced(CWnd* tabs) {
  if (!tabs) return;
  CRect rect;
  tabs->GetWindowRect(&rect);
  ScreenToClient(&rect);
  const int right = std::min<int>(rect.right, m_nRight - m_nLeft - 4);
  tabs->MoveWindow(0, m_nDistanceFromTop, right - rect.left, 32);
}

void CWizardSheet::LayOutPageArea(CWnd* tabs) {
  CRect tabRect;
  if (tabs) {
    tabs->GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);
  }
  HideTabsWhenAsked(tabs);
  // The sheet ends where its buttons began.
  if (CWnd* ok = GetDlgItem(IDOK)) {
    CRect okRect;
    ok->GetWindowRect(&okRect);
    CRect sheetRect;
    GetWindowRect(&sheetRect);
    SetWindowPos(nullptr, 0, 0, sheetRect.Width(), okRect.top - sheetRect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  HideStandardButtons();
  if (!tabs) return;
  // The tab row goes above the client area: only the pages show.
  tabs->MoveWindow(-4, -25, tabRect.Width(), tabRect.Height());
  SetWindowPos(nullptr, 0, 0, tabRect.Width() - 4, tabRect.Height() - 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWizardSheet::HideTabsWhenAsked(CWnd* tabs) {
  if (!tabs || !m_bNoTabs) return;
  tabs->ShowWindow(SW_HIDE);
  tabs->EnableWindow(FALSE);
}

void CWizardSheet::HideStandardButtons() {
  for (int id : kStandardButtons) {
    if (CWnd* button = GetDlgItem(id)) {
      button->ShowWindow(SW_HIDE);
      button->EnableWindow(FALSE);
    }
  }
}

void CWizardSheet::OnActivate(UINT, CWnd*, BOOL) {}

HBRUSH CWizardSheet::CtlColor(CDC*, UINT) {
  COLORREF colour = ::GetSysColor(COLOR_BTNFACE);
  if (CWnd* parent = GetParent()) {
    HDC dc = ::GetDC(parent->m_hWnd);
    colour = ::GetBkColor(dc);
    ::ReleaseDC(parent->m_hWnd, dc);
  }
  m_background.DeleteObject();
  m_background.CreateSolidBrush(colour);
  return static_cast<HBRUSH>(m_background.m_hObject);
}
