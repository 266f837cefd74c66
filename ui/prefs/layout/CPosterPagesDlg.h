// The poster's sheet-selection dialog: the sheets of a 2 x 2, 3 x 3 or
// 4 x 4 poster as a grid, the chosen sheets' numbers listed under it. Every
// change is written into both poster page arrays at once; OK keeps it and
// settles the size flags on the shown size, Cancel puts back what was
// stored before. OK stays disabled while no sheet is chosen.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/layout/PosterPropSheet.h"
#include "ui/prefs/core/PagePalette.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CTransStaticBmp.h"

#include <array>

class CPosterPagesDlg : public CDialog {
 public:
  CPosterPagesDlg();

  // The poster's size from the settings (rows and columns).
  void SetManager(PPDevModeManager* manager);
  // The size given by the caller.
  void SetManagerAndSize(LONG rows, LONG columns, PPDevModeManager* manager);
  // Rebuilds the selection from the shown grid into the settings and the list.
  void UpdateSelection();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSelectAll();
  void OnClearAll();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  // The grid of the poster's size; nullptr when rows and columns form none.
  PosterGridPage* Grid();
  void WriteArrays(const std::array<LONG, 16>& pages);
  void SetFlags(LONG size);

  PPDevModeManager* m_pManager = nullptr;
  LONG m_lRows = 0;
  LONG m_lColumns = 0;
  PosterPropSheet m_sheet;
  std::array<LONG, 16> m_cells{};
  std::array<LONG, 16> m_savedPages{};
  std::array<LONG, 16> m_savedPagesB{};
  std::array<LONG, 3> m_savedFlags{};
  bool m_bAnyChosen = false;
  char m_chSelectAll = 0;
  char m_chClearAll = 0;
  CGUIFont m_font;
  // The raised and the lowered sheet beside their explanations.
  CTransStaticBmp m_raisedPicture;
  CTransStaticBmp m_loweredPicture;
  PagePalette m_palette;
};
