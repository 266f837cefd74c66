#include "ui/utility/postinstall/MediaPrompt.h"

#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

BEGIN_MESSAGE_MAP(CMediaPrompt, CDialog)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

void CMediaPrompt::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kContinue, m_btnContinue);
}

BOOL CMediaPrompt::OnInitDialog() {
  CDialog::OnInitDialog();
  CString title;
  title.LoadString(6153);
  SetWindowText(title);
  m_Palette.CreatePalette256(kSkinPalette);
  m_btnContinue.Initialize(6116, 6115, kSkinTransparent, 0);
  CString text;
  text.LoadString(6047);
  m_btnContinue.SetWindowText(text);
  m_btnContinue.SetTextSize(SkinTextSize(kSubheadingSize));
  m_btnContinue.SetOverlap(1);
  return TRUE;
}

BOOL CMediaPrompt::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CMediaPrompt::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* memory) { m_btnContinue.DrawButton(memory); });
  return TRUE;
}

void CMediaPrompt::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == kContinue) m_btnContinue.DrawItem(lpDrawItemStruct);
}

HBRUSH CMediaPrompt::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

BOOL CMediaPrompt::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }

void CMediaPrompt::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }

void CMediaPrompt::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }
