// The two-sided printing dialog of the task menu: two-sided printing on or
// off, the binding edge and the instruction sheet. It opens with two-sided
// printing on (off on ports that cannot print on both sides). Only OK
// writes: two-sided printing leaves banner, borderless and envelope paper
// and the poster, prints collated in reverse order, and keeps the former
// collation and page order when it is switched on. Cancel writes nothing.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/dialogs/PaletteTaskDialog.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"
#include "ui/util/InsetWind.h"

#include <array>

class CTwoSidedDlg : public PaletteTaskDialog {
 public:
  CTwoSidedDlg();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnSysColorChange();
  void OnBinding(LONG binding);
  void OnInstructions();
  void OnTwoSided();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableChoices(bool enabled);

  LONG m_lBinding = 2;
  LONG m_lTwoSided = 1;
  LONG m_lInstructions = 1;
  // The instruction-sheet choice kept while two-sided printing is off.
  LONG m_lSavedInstructions = 0;
  std::array<COwnButton, 2> m_bindingPictures;
  std::array<InsetWind, 3> m_panels;
  CGUIFont m_font;
};
