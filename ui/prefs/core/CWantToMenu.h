// The task menu under the main dialog's first menu button. Of its tasks the
// envelope, print quality, photo, banner, two-sided and multi-page dialogs
// and help are offered while the dialogs the others open are missing (the
// paper-saving dialog has a command and no entry); the check box decides whether the menu opens by itself with the main dialog, a
// setting the main dialog keeps on OK and forgets on Cancel. The
// captions are walked by the arrow keys and chosen with Enter or Space, which
// toggle the box instead while it has the focus; each text's letter chooses
// at once. Escape, the close button and a click elsewhere close the menu.
// Each entry has an icon that chooses it too; the corner picture rounds the
// menu's lower left corner off (the window's shape leaves it out).
#pragma once

#include "ui/prefs/core/CDropDownMenu.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CTransStaticBmp.h"

class CMenuButton;
class CPPMainSheet;
class PPDevModeManager;

class CWantToMenu : public CDropDownMenu {
 public:
  static constexpr int kItems = 7;

  void Init(PPDevModeManager* manager, CPPMainSheet* dialog, CMenuButton* button);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnEnvelopeEntry();
  void OnHelpEntry();
  void OnQualityEntry();
  void OnSavePaperEntry();
  void OnTwoSidedEntry();
  void OnMultiPageEntry();
  void OnPhotoEntry();
  void OnBannerEntry();
  void OnShowAtStart();
  DECLARE_MESSAGE_MAP()

 private:
  Cstatbk* Items(int& count) override {
    count = kItems;
    return m_items;
  }
  void RunEntry(int index) override;
  // The tasks above, the box below a black line.
  std::vector<int> SeparatorRows() override { return RowBetween(IDC_WANT_HELP, IDC_WANT_SHOW_AT_START); }
  COLORREF SeparatorColour() const override { return RGB(0, 0, 0); }
  bool OnMenuKey(UINT key) override;
  void PaintPictures(CDC* dc) override;
  bool DrawnByMenu(int id) const override;
  // The window less the corner picture's place, plus its opaque pixels.
  void ShapeWindow();
  // The tasks roll down fast; the box below the line comes slower, after
  // a stop at the line.
  UINT RollDownPace() const override { return 7; }
  bool RollPause(int& above, int& below) override;
  HRGN CopyShape() const override;

  PPDevModeManager* m_pManager = nullptr;
  CPPMainSheet* m_pMainDialog = nullptr;
  Cstatbk m_items[kItems];
  CGUIButton m_icons[kItems];
  CTransStaticBmp m_corner;
  CRgn m_shape;
  bool m_bShowAtStart = false;
};
