// What the settings manager asks of the main preferences dialog after a
// conflict rule changed the settings: repaint everything, or set the tab
// selector to the active page and repaint it. The main dialog implements it;
// without one (before the dialog is given) nothing is repainted.
#pragma once

#include "platform/classlib/classlib.h"

class PPMainSheetView {
 public:
  virtual ~PPMainSheetView() = default;
  // Invalidates the whole client area, with erasing.
  virtual void RepaintAll() = 0;
  virtual void UpdateMediaButton() = 0;
};
