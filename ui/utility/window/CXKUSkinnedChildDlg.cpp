#include "ui/utility/window/CXKUSkinnedChildDlg.h"

#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

BEGIN_MESSAGE_MAP(CXKUSkinnedChildDlg, CXKUChildDlg)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_SYSCOLORCHANGE()
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

CXKUSkinnedChildDlg::CXKUSkinnedChildDlg(UINT templateId, int closer) : CXKUChildDlg(templateId, closer) {}

CXKUSkinnedChildDlg::~CXKUSkinnedChildDlg() = default;

LRESULT CXKUSkinnedChildDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CXKUChildDlg::WindowProc(message, wParam, lParam);
}

BOOL CXKUSkinnedChildDlg::OnInitDialog() {
  CXKUChildDlg::OnInitDialog();
  m_Palette.CreatePalette256(kSkinPalette);
  return TRUE;
}

BOOL CXKUSkinnedChildDlg::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* memory) { DrawDialog(memory); });
  return FALSE;
}

HBRUSH CXKUSkinnedChildDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CXKUSkinnedChildDlg::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

void CXKUSkinnedChildDlg::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }

BOOL CXKUSkinnedChildDlg::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }
