// The banner printing dialog of the task menu: one of the two banner paper
// sizes and the orientation, shown with its picture, three explaining panels
// and help. Opening it outside banner printing turns the page to landscape
// at once. OK puts the settings into banner printing; entering it from
// another paper keeps the user's copies, collation, page order, orientation
// and two-sided setting in their saved copies before banner printing forces
// them, so that leaving banner printing gives them back. Cancel puts back
// what opening and the dialog changed.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/dialogs/PaletteTaskDialog.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/InsetWind.h"

#include <array>

class CBannerDlg : public PaletteTaskDialog {
 public:
  CBannerDlg();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg void OnSysColorChange();
  void OnPortrait();
  void OnLandscape();
  void OnSizeChosen();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  // What Cancel puts back, as opening found it.
  struct Saved {
    LONG orientation = 0;
    LONG paperSize = 0;
    LONG category = 0;
    LONG mediaType = 0;
    LONG jfOption = 0;
  };

  void SetOrientation(LONG orientation);
  void ShowPaperTexts();
  void ShowPicture();
  void Write(int group, int slot, LONG value);

  LONG m_lOrientation = 2;
  LONG m_lBannerSize = 274;
  Saved m_saved;
  bool m_bWasBanner = false;
  CTransStaticBmp m_picture;
  COwnButton m_landscapeButton;
  COwnButton m_portraitButton;
  std::array<InsetWind, 3> m_panels;
  CGUIFont m_font;
  CGUIFont m_boldFont;
};
