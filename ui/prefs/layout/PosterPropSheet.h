// The grid pages of the poster's sheet-selection dialog in a sheet whose
// tab row is hidden: the dialog shows the page of the poster's size.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/layout/PosterGridPage.h"
#include "ui/prefs/layout/TablessPropSheet.h"

class PosterPropSheet : public TablessPropSheet {
 public:
  PosterPropSheet();

  void SetManager(PPDevModeManager* manager, CPosterPagesDlg* dialog);
  // The page of a size of 2, 3 or 4; nullptr for any other.
  PosterGridPage* Grid(LONG size);

 private:
  PosterGridPage m_grid2{2};
  PosterGridPage m_grid3{3};
  PosterGridPage m_grid4{4};
};
