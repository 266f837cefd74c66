// The poster page of the multi-page dialog: the poster's size (2 x 2, 3 x 3
// or 4 x 4 sheets), crop marks and the sheets to print, chosen in the
// sheet-selection dialog. The size and the sheets are written at once (the
// dialog's Cancel puts them back); crop marks, the poster itself and what
// it forces wait for the dialog's OK (Save).
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/dialogs/MultiPagePropPage.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/InsetWind.h"

#include <array>

class CMultiPageDlg;
class PPDevModeManager;

class MultiPagePosterPropPage : public MultiPagePropPage {
 public:
  MultiPagePosterPropPage();

  // Before the page window exists. Sizes outside 2 to 4 count as 2 here and
  // crop marks other than 1 as none, without changing the settings; a
  // stored selection without a sheet becomes every sheet.
  void SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog) override;
  // The poster as the page shows it, with what a poster forces.
  void Save(PPDevModeManager* manager) override;
  void UnhighlightInsets() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  void OnSize(LONG size);
  void OnCropMarks();
  void OnSheets();
  DECLARE_MESSAGE_MAP()

 private:
  LONG m_lRows = 2;
  LONG m_lColumns = 2;
  LONG m_lCropMarks = 0;
  std::array<LONG, 16> m_pages{};
  std::array<LONG, 16> m_pagesB{};
  bool m_bHighlighted = false;
  char m_chCropMarks = 0;
  CTransStaticBmp m_preview;
  UINT m_nPreview = 0;
  InsetWind m_panel;
};
