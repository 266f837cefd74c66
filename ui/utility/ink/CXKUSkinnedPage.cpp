#include "ui/utility/ink/CXKUSkinnedPage.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUHomePage.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CXKUSkinnedPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CXKUSkinnedPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_SYSCOLORCHANGE()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CXKUSkinnedPage::CXKUSkinnedPage(UINT templateId, Keys keys, bool helpKey)
    : CPropertyPage(templateId), m_keys(keys), m_bHelpKey(helpKey) {}

CXKUSkinnedPage::~CXKUSkinnedPage() = default;

LRESULT CXKUSkinnedPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

BOOL CXKUSkinnedPage::PreTranslateMessage(MSG* pMsg) {
  // The tabs are hidden: the keyboard must not turn the pages either.
  if (m_keys == Keys::EnterAndNoPageTurns && pMsg->message == WM_KEYDOWN &&
      (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) &&
      (::GetKeyState(VK_CONTROL) & 0x8000))
    return TRUE;
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CXKUSkinnedPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  // From the library's own module handle, never by cutting a name's length.
  m_sModuleDir = utility::OwnFolder().c_str();
  return TRUE;
}

BOOL CXKUSkinnedPage::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* dc) { DrawPage(dc); });
  return FALSE;
}

HBRUSH CXKUSkinnedPage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CXKUSkinnedPage::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

BOOL CXKUSkinnedPage::OnHelpInfo(HELPINFO* pHelpInfo) {
  if (!m_bHelpKey) return FALSE;
  if (g_pXKUTabDlg) g_pXKUTabDlg->ShowPageHelp();
  return CPropertyPage::OnHelpInfo(pHelpInfo);
}

void CXKUSkinnedPage::SetText(CWnd& control, UINT id) {
  CString text;
  text.LoadString(id);
  control.SetWindowText(text);
}

void CXKUSkinnedPage::SetTitle(transbkstatic& title, UINT id) {
  SetText(title, id);
  title.SetBold();
  if (const int size = SizeFromString(8008); size > 0) title.SetSize(size);
}

void CXKUSkinnedPage::SetHeading(transbkstatic& heading, UINT id) {
  SetText(heading, id);
  heading.SetBold();
  if (const int size = SizeFromString(8004); size > 0) heading.SetSize(size);
  heading.SetTextColor(0);
}

int CXKUSkinnedPage::SizeFromString(UINT id) {
  CString text;
  text.LoadString(id);
  return std::atoi(static_cast<LPCSTR>(text)) * 10;
}

bool CXKUSkinnedPage::Option(const char* name, DWORD value) {
  return g_XkuProduct.CompareSetting(name, value) != FALSE;
}

void CXKUSkinnedPage::PrepareFooter(Footer footer) {
  for (CGUIButton* button : {&footer.close, &footer.help, &footer.apply, &footer.discard})
    button->Initialize(6331, 6332, kGreen, 0);
  if (Option("IDO_ORDER_INKCART_BUTTONS_OPTION", 1)) {
    SetText(footer.apply, 6054);
    SetText(footer.discard, 6094);
    SetText(footer.help, 7015);
    for (CGUIButton* button : {&footer.apply, &footer.discard, &footer.help}) button->SetOverlap(1);
  } else {
    footer.help.SetOverlap(1);
    footer.close.SetOverlap(1);
  }
}

void CXKUSkinnedPage::ArrangeFooter(Footer footer, CDC* dc) {
  const CXKUTabDlg* window = g_pXKUTabDlg;
  const FooterLayout layout =
      FooterFor(Option("IDO_ORDER_INKCART_BUTTONS_OPTION", 1), window && window->m_bSettingsChanged);
  footer.close.ShowWindow(layout.closeShown ? SW_SHOW : SW_HIDE);
  footer.apply.ShowWindow(layout.applyShown ? SW_SHOW : SW_HIDE);
  footer.discard.ShowWindow(layout.applyShown ? SW_SHOW : SW_HIDE);
  if (layout.closeShown) footer.close.DrawButton(dc);
  if (layout.applyShown) {
    footer.apply.DrawButton(dc);
    footer.discard.DrawButton(dc);
  }
  footer.help.DrawButton(dc);
}

bool CXKUSkinnedPage::FooterCommand(UINT id, UINT closeId, const std::function<void()>& orderInk) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return false;
  const bool orderButtons = Option("IDO_ORDER_INKCART_BUTTONS_OPTION", 1);
  if (id == closeId) window->CloseUtility();
  else if (id == 6039 && orderButtons) orderInk();
  else if (id == 6039) window->ShowPageHelp();
  else if (id == 6041 && orderButtons) window->CloseUtility();
  else if (id == 6041) window->ApplyAndClose();
  else if (id == 6042 && orderButtons) window->ShowPageHelp();
  else if (id == 6042) window->KeepAndClose();
  else return false;
  return true;
}

void CXKUSkinnedPage::ShowHelp(UINT command, DWORD topic, const char* window) {
  CXKUTabDlg* utility = g_pXKUTabDlg;
  CatsWinHelp(utility ? utility->GetSafeHwnd() : nullptr, m_sModuleDir + utility::kHelpFileName + window, command,
              topic, utility ? utility->m_PortInfo.SerialNumber : nullptr);
}
