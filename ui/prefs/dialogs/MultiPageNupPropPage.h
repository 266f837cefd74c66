// The pages-per-sheet page of the multi-page dialog: how many pages go on
// one sheet (2, 3, 4 or 8), page borders and the orientation, with
// pictures of the result. Nothing is written before the dialog's OK
// (Save), which also leaves a custom size, banner and borderless paper.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/dialogs/MultiPagePropPage.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/InsetWind.h"

#include <array>

class CMultiPageDlg;
class PPDevModeManager;

class MultiPageNupPropPage : public MultiPagePropPage {
 public:
  MultiPageNupPropPage();

  // Before the page window exists: borders other than 0 count as 1, a
  // count other than 2, 3, 4 or 8 as 2.
  void SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog) override;
  void Save(PPDevModeManager* manager) override;
  void UnhighlightInsets() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  void OnPages(LONG pages);
  void OnBorders();
  void OnOrientation(LONG orientation);
  DECLARE_MESSAGE_MAP()

 private:
  void InvalidateItem(UINT id);

  LONG m_lBorders = 0;
  LONG m_lPages = 2;
  LONG m_lOrientation = 1;
  std::array<bool, 2> m_highlighted{};
  // The letters of borders, portrait and landscape.
  std::array<char, 3> m_letters{};
  std::array<CTransStaticBmp, 5> m_previews;
  std::array<UINT, 5> m_previewBitmaps{};
  std::array<COwnButton, 2> m_orientationPictures;
  std::array<UINT, 2> m_orientationBitmaps{};
  std::array<InsetWind, 2> m_panels;
};
