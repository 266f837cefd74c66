// A property sheet inside a dialog with its tab row hidden: the dialog's
// own controls choose the page, so no key of the sheet turns one, and the
// letters of the pages' controls reach the dialog.
#pragma once

#include "platform/classlib/classlib.h"

class TablessPropSheet : public CPropertySheet {
 public:
  // Ctrl+Tab, Ctrl+Page Up and Down do nothing here; Alt and a letter goes
  // up the windows to the dialog's letters.
  BOOL PreTranslateMessage(MSG* message) override;
};
