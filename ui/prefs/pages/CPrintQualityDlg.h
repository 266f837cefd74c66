// The print quality dialog of the task menu: one of the four fixed
// qualities, each with its picture, explained by three panels that open a
// bubble under the pointer; two buttons open the status program's quality
// topics and one the help topic on print quality. Only OK writes the
// quality (and the saved quality with it) and refreshes the main dialog;
// Cancel and the close box leave every setting as it was.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PPTaskDialog.h"
#include "ui/prefs/core/PagePalette.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"
#include "ui/util/InsetWind.h"

#include <array>

class CPrintQualityDlg : public PPTaskDialog {
 public:
  CPrintQualityDlg();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnQuality(LONG quality);
  void OnTipsTopic();
  void OnDiagnosticsTopic();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  // The quality OK writes: the current one until a radio is chosen, so that
  // a quality no radio shows is kept.
  LONG m_lQuality = -2;
  std::array<COwnButton, 4> m_pictures;
  std::array<InsetWind, 3> m_panels;
  CGUIFont m_boldFont;
  CGUIFont m_regularFont;
  PagePalette m_palette;
};
