/*
 * Gives a wizard sheet the utility's title, palette and white control background. The three
 * palette and colour handlers share RealizeOwnPalette, which relies on the palette OnInitDialog
 * creates.
 */
#include "ui/utility/window/CUtilityWizardSheet.h"

#include "ui/utility/window/SkinPainting.h"

namespace {

constexpr UINT kTitle = 6150;

}  // namespace

BEGIN_MESSAGE_MAP(CUtilityWizardSheet, CWizardSheet)
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
ON_WM_SYSCOLORCHANGE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CUtilityWizardSheet::CUtilityWizardSheet(CWnd* parent) : CUtilityWizardSheet(parent, kTitle) {}

CUtilityWizardSheet::CUtilityWizardSheet(CWnd* parent, UINT titleId) : CWizardSheet(parent), m_nTitle(titleId) {}

// Destroys a window that still exists while this class's members, such as the palette, are alive.
CUtilityWizardSheet::~CUtilityWizardSheet() {
  if (m_hWnd) DestroyWindow();
}

BOOL CUtilityWizardSheet::OnInitDialog() {
  m_Palette.CreatePalette256(6025);
  const BOOL result = CWizardSheet::OnInitDialog();
  CString title;
  title.LoadString(m_nTitle);
  SetWindowText(title);
  return result;
}

void CUtilityWizardSheet::RealizeOwnPalette() { RealizeSkinPalette(*this, m_Palette); }

void CUtilityWizardSheet::OnPaletteChanged(CWnd* pFocusWnd) {
  // The window that caused the change gets this message too; realizing again in answer to its own
  // change could loop without end.
  if (pFocusWnd == this) return;
  RealizeOwnPalette();
  Invalidate(TRUE);
}

BOOL CUtilityWizardSheet::OnQueryNewPalette() {
  RealizeOwnPalette();
  Invalidate(TRUE);
  return TRUE;
}

void CUtilityWizardSheet::OnSysColorChange() { RealizeOwnPalette(); }

HBRUSH CUtilityWizardSheet::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }
