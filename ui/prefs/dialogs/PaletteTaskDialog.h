// A task dialog drawn with pictures of the bitmap library: their palette,
// which the dialog creates at its start, is realised in its window when it
// gets the focus and when another window changed the system palette.
#pragma once

#include "ui/prefs/core/PPTaskDialog.h"
#include "ui/util/CPalette256.h"

class PaletteTaskDialog : public PPTaskDialog {
 public:
  explicit PaletteTaskDialog(UINT templateId);

 protected:
  CPalette256 m_palette;

  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* focusWindow);
  DECLARE_MESSAGE_MAP()
};
