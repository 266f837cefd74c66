// The grid pages of the poster's sheet-selection dialog in a sheet whose
// tab row is hidden: the dialog shows the page of the poster's size.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/layout/PosterGridPage.h"

class PosterPropSheet : public CPropertySheet {
 public:
  PosterPropSheet();

  void SetManager(PPDevModeManager* manager, CPosterPagesDlg* dialog);
  // The page of a size of 2, 3 or 4; nullptr for any other.
  PosterGridPage* Grid(LONG size);
  // Ctrl+Tab, Ctrl+Page Up and Down never change the page.
  BOOL PreTranslateMessage(MSG* message) override;

 private:
  PosterGridPage m_grid2{2};
  PosterGridPage m_grid3{3};
  PosterGridPage m_grid4{4};
};
