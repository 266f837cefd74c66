// The multi-page dialog of the task menu: print a poster over several
// sheets, several pages on one sheet, or neither. The first two have a page
// each in an embedded sheet whose tab row is hidden; the radios (and their
// pictures and letters) show the page. It opens on the poster whatever
// layout is in force; OK stores what is shown. The poster's size and sheet
// selection are written while it runs: Cancel puts them back as they were.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/dialogs/MultiPagePropSheet.h"
#include "ui/prefs/dialogs/PaletteTaskDialog.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"
#include "ui/util/InsetWind.h"

#include <array>

class PPDevModeManager;
class PPMainSheetView;

class CMultiPageDlg : public PaletteTaskDialog {
 public:
  enum Mode : int { kPoster = 0, kNup = 1, kNeither = 2 };

  CMultiPageDlg();

  // Keeps what Cancel puts back: the poster's rows and columns, its three
  // size flags and both sheet selections.
  void SetOwner(PPDevModeManager* manager, PPMainSheetView* mainDialog) override;
  void UnhighlightInset();
  int GetMode() const { return m_nMode; }

  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  // No focus is set on activation.
  afx_msg void OnActivate(UINT, CWnd*, BOOL) {}
  void OnPoster();
  void OnNup();
  void OnNeither();
  DECLARE_MESSAGE_MAP()

 private:
  void CheckMode(UINT radio);

  MultiPagePropSheet m_sheet;
  int m_nMode = kPoster;
  bool m_bHighlighted = false;
  std::array<char, 3> m_letters{};
  LONG m_lSavedRows = 0;
  LONG m_lSavedColumns = 0;
  std::array<LONG, 3> m_savedFlags{};
  std::array<LONG, 16> m_savedPages{};
  std::array<LONG, 16> m_savedPagesB{};
  std::array<COwnButton, 2> m_pictures;
  InsetWind m_panel;
  CGUIFont m_font;
};
