// The photo printing dialog of the task menu: a quality for photos (or the
// automatic quality), a paper size from the plain or the borderless list
// and the switch between them. Opening it already moves the settings
// towards photos (quality and glossy media); OK keeps the chosen size and
// prints one-sided from the first source. Cancel gives back every setting
// the dialog or the custom size dialog it ran changed, and a cancelled
// custom size leaves the size that was chosen before.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/dialogs/PaletteTaskDialog.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/InsetWind.h"

#include <array>

class CPhotoPrintDlg : public PaletteTaskDialog {
 public:
  CPhotoPrintDlg();

  void FillPaperSizes();
  void FillBorderlessSizes();
  // Runs the custom size dialog; answers whether it ended with OK.
  bool ChooseCustomSize();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  void OnQuality(LONG quality);
  void OnBorderless();
  void OnSizeChosen();
  void OnQualityHelp();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  bool Borderless() const;
  void ShowPreview();
  // Selects the entry of a size string; none when the list lacks it.
  void SelectString(UINT text);
  void SelectSize(LONG size);

  LONG m_lChosenSize = 0;
  // The settings as opening found them, which Cancel gives back.
  PPSettingGroup m_savedPaper{PPDevModeManager::kPaperSlots};
  PPSettingGroup m_savedQuality{PPDevModeManager::kQualitySlots};
  PPSettingGroup m_savedLayout{PPDevModeManager::kLayoutSlots};
  CTransStaticBmp m_preview;
  std::array<COwnButton, 4> m_pictures;
  std::array<InsetWind, 3> m_panels;
  CGUIFont m_font;
  CGUIFont m_boldFont;
};
