// The wizard-sheet containers in the utility window's skin. They add no
// pages: whoever makes one adds its pages and runs it. The two differ only
// in their title.
#pragma once

#include "ui/util/CPalette256.h"
#include "ui/util/CWizardSheet.h"

class CUtilityWizardSheet : public CWizardSheet {
 public:
  explicit CUtilityWizardSheet(CWnd* parent);
  ~CUtilityWizardSheet() override;
  CPalette256 m_Palette;

 protected:
  // Builds the sheet's title from the string `titleId`.
  CUtilityWizardSheet(CWnd* parent, UINT titleId);
  BOOL OnInitDialog() override;
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void RealizeOwnPalette();
  UINT m_nTitle;
};
