/*
 * Carries the painting, keys and footer for the pages derived from it. A derived page passes its
 * template and four footer ids to the constructor and supplies DrawPage and OnPageCommand;
 * background erasing calls the first, and commands that are not the footer's reach the second. The
 * footer's state is not stored: OrderButtons and the utility window's m_bSettingsChanged are read
 * anew for each arrangement.
 */
#include "ui/utility/settings/CXKUSettingsPage.h"

#include "ui/utility/window/CXKUHomePage.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CXKUSettingsPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_HELPINFO()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CXKUSettingsPage::CXKUSettingsPage(UINT templateId, FooterIds footer) : CPropertyPage(templateId), m_Footer(footer) {}

CXKUSettingsPage::~CXKUSettingsPage() = default;

bool CXKUSettingsPage::OrderButtons() {
  return g_XkuProduct.CompareSetting("IDO_ORDER_INKCART_BUTTONS_OPTION", 1) != FALSE;
}

void CXKUSettingsPage::SetText(CWnd& control, UINT id) {
  CString text;
  text.LoadString(id);
  control.SetWindowText(text);
}

int CXKUSettingsPage::HeadingSize(UINT id) {
  CString text;
  text.LoadString(id);
  // atoi gives 0 for a missing string or one that does not start with a number, so a caller can
  // take 0 as no size given; "14" gives 140.
  return std::atoi(static_cast<LPCSTR>(text)) * 10;
}

LRESULT CXKUSettingsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

void CXKUSettingsPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, 2028, m_FourthGauge);
  DDX_Control(pDX, 2025, m_SecondGauge);
  DDX_Control(pDX, 2026, m_FirstGauge);
  DDX_Control(pDX, 2027, m_ThirdGauge);
  // The footer's ids come from the constructor: the contact page passes 6044, 6043, 6045 and 6042
  // in this order.
  DDX_Control(pDX, m_Footer.close, m_btnClose);
  DDX_Control(pDX, m_Footer.reorderOrHelp, m_btnReorderOrHelp);
  DDX_Control(pDX, m_Footer.applyOrClose, m_btnApplyOrClose);
  DDX_Control(pDX, m_Footer.helpOrDiscard, m_btnHelpOrDiscard);
}

BOOL CXKUSettingsPage::PreTranslateMessage(MSG* pMsg) {
  // The high bit of GetKeyState tells that Ctrl is down. TRUE ends the message here, before the
  // property sheet can act on it.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) &&
      (::GetKeyState(VK_CONTROL) & 0x8000))
    return TRUE;
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CXKUSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  if (CXKUTabDlg* window = g_pXKUTabDlg) {
    m_InkDisplay.SetInkInfo(window->m_InfoStruct.lpInk, nullptr);
    const auto standard = CGUIInkTank::Standard;
    m_InkDisplay.InitializeInkTanks(&m_FirstGauge, standard, &m_SecondGauge, standard, &m_ThirdGauge, standard,
                                    &m_FourthGauge, standard);
  }
  for (CGUIButton* button : {&m_btnClose, &m_btnReorderOrHelp, &m_btnApplyOrClose, &m_btnHelpOrDiscard})
    button->Initialize(6331, 6332, kGreen, 0);
  if (OrderButtons()) {
    const std::pair<CGUIButton*, UINT> texts[] = {
        {&m_btnApplyOrClose, 6054}, {&m_btnHelpOrDiscard, 6094}, {&m_btnReorderOrHelp, 7015}};
    for (const auto& [button, id] : texts) {
      SetText(*button, id);
      button->SetOverlap(TRUE);
    }
  } else {
    m_btnReorderOrHelp.SetOverlap(TRUE);
    m_btnClose.SetOverlap(TRUE);
  }
  // Without a context this sets just the visibility; the drawing waits for the first paint.
  ArrangeFooter(nullptr);
  return TRUE;
}

void CXKUSettingsPage::ArrangeFooter(CDC* memory) {
  const bool changed = g_pXKUTabDlg && g_pXKUTabDlg->m_bSettingsChanged;
  const FooterLayout shown = FooterFor(OrderButtons(), changed);
  m_btnClose.ShowWindow(shown.closeShown ? SW_SHOW : SW_HIDE);
  m_btnApplyOrClose.ShowWindow(shown.applyShown ? SW_SHOW : SW_HIDE);
  // This button and the one above share a flag and come and go as a pair: with the order buttons
  // on, the contact page shows 6045 and 6042 and hides 6044.
  m_btnHelpOrDiscard.ShowWindow(shown.applyShown ? SW_SHOW : SW_HIDE);
  if (!memory) return;
  if (shown.closeShown) m_btnClose.DrawButton(memory);
  if (shown.applyShown) {
    m_btnApplyOrClose.DrawButton(memory);
    m_btnHelpOrDiscard.DrawButton(memory);
  }
  m_btnReorderOrHelp.DrawButton(memory);
}

void CXKUSettingsPage::InvalidateFooter() {
  // The reorder-or-help button is left out because ArrangeFooter does not change its visibility.
  for (CGUIButton* button : {&m_btnClose, &m_btnHelpOrDiscard, &m_btnApplyOrClose}) {
    if (!button->m_hWnd) continue;
    CRect rect;
    button->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // TRUE asks for a background erase, which is where the footer is drawn; without it the old
    // buttons would stay on screen.
    InvalidateRect(&rect, TRUE);
  }
}

CGUIButton* CXKUSettingsPage::FooterButton(int id) {
  if (id == m_Footer.close) return &m_btnClose;
  if (id == m_Footer.reorderOrHelp) return &m_btnReorderOrHelp;
  if (id == m_Footer.applyOrClose) return &m_btnApplyOrClose;
  if (id == m_Footer.helpOrDiscard) return &m_btnHelpOrDiscard;
  return nullptr;
}

BOOL CXKUSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  CXKUTabDlg* window = g_pXKUTabDlg;
  const bool order = OrderButtons();
  if (FooterButton(id)) {
    // With no utility window to act on, a footer click is swallowed.
    if (!window) return TRUE;
    // The roles follow the option: on the contact page 6045 closes with the order buttons and
    // applies and closes without them, while 6042 gives help or discards. Each test with order has
    // to stand before the plain test on the same id.
    if (id == m_Footer.close) window->CloseUtility();
    else if (id == m_Footer.reorderOrHelp && order) m_InkDisplay.LaunchReorderInkApp();
    else if (id == m_Footer.reorderOrHelp) window->ShowPageHelp();
    else if (id == m_Footer.applyOrClose && order) window->CloseUtility();
    else if (id == m_Footer.applyOrClose) window->ApplyAndClose();
    else if (order) window->ShowPageHelp();
    else window->KeepAndClose();
    return TRUE;
  }
  if (OnPageCommand(static_cast<UINT>(id))) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CXKUSettingsPage::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* memory) { DrawPage(memory); });
  return FALSE;
}

// A stock brush is owned by the system, so nobody has to delete it.
HBRUSH CXKUSettingsPage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CXKUSettingsPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (CWnd* control = GetDlgItem(nIDCtl)) {
    // FromHandlePermanent finds the object that DoDataExchange attached; a temporary CWnd would
    // not pass the cast.
    if (auto* button = dynamic_cast<CGUIButton*>(CWnd::FromHandlePermanent(control->m_hWnd))) {
      button->DrawItem(lpDrawItemStruct);
      return;
    }
  }
  Default();
}

BOOL CXKUSettingsPage::OnHelpInfo(HELPINFO* pHelpInfo) {
  if (g_pXKUTabDlg) g_pXKUTabDlg->ShowPageHelp();
  return CPropertyPage::OnHelpInfo(pHelpInfo);
}

void CXKUSettingsPage::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }
