// A dialog of the session painted on the white skin (the supplies, ink
// reorder and registration reminder dialogs): its messages run in the
// library's module state, its palette is made with the dialog and realised
// whenever the system asks, the background is painted off screen with the
// dialog's own pictures over it, and controls draw on white.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"
#include "ui/utility/window/CXKUChildDlg.h"

class CXKUSkinnedChildDlg : public CXKUChildDlg {
 public:
  CXKUSkinnedChildDlg(UINT templateId, int closer);
  ~CXKUSkinnedChildDlg() override;

  CPalette256 m_Palette;

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings, templates and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  // The dialog's pictures, gauges, links and buttons over the white.
  virtual void DrawDialog(CDC* dc) = 0;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSysColorChange();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg BOOL OnQueryNewPalette();
  DECLARE_MESSAGE_MAP()
};
