// The paper-saving dialog of the task menu: the print quality, several
// pages on one sheet (with borders) and printing on both sides, set in one
// step. The choices are kept in the dialog while it runs; only OK writes
// them (and leaves banner and envelope paper, a custom size or a poster
// that cannot go with them) and refreshes the main dialog. Cancel writes
// nothing. Ports that cannot print on both sides offer no two-sided choice.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/dialogs/PaletteTaskDialog.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/InsetWind.h"

#include <array>

class CSavePaperDlg : public PaletteTaskDialog {
 public:
  CSavePaperDlg();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnSysColorChange();
  void OnQuality(LONG quality);
  void OnNup();
  void OnNupPages(LONG pages);
  void OnBorders();
  void OnTwoSided();
  void OnBinding(LONG duplex);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableNupChoices(bool enabled);
  void EnableBindings(bool enabled);
  void ShowNupPages();
  // The special paper (banner, envelope) gives way to plain paper of the
  // locale's size in the orientation kept before it.
  void LeaveSpecialPaper();
  void InvalidateItem(UINT id);

  LONG m_lQuality = -2;
  LONG m_lNupOn = 0;
  LONG m_lNupEnabled = 0;
  LONG m_lNupPages = 2;
  LONG m_lTwoSided = 1;
  LONG m_lTwoSidedEnabled = 0;
  LONG m_lBorders = 0;
  CRect m_twoSidedPicture;
  std::array<COwnButton, 3> m_qualityPictures;
  std::array<COwnButton, 2> m_bindingPictures;
  std::array<CTransStaticBmp, 5> m_previews;
  std::array<UINT, 5> m_previewBitmaps{};
  std::array<InsetWind, 3> m_panels;
  CGUIFont m_font;
};
