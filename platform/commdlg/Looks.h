// The two looks of the file dialogs (see commdlg.h), each run modally over
// one FileDialog. Each answers what the dialog ended with: TRUE for a
// chosen file, FALSE for Cancel or for a failure that the FileDialog's
// error names, -1 when the dialog could not be made. Private to the module.
#pragma once

#include "platform/commdlg/FileDialog.h"

namespace platform::commdlg {

INT_PTR runOldLook(FileDialog& dialog);
INT_PTR runExplorerLook(FileDialog& dialog);

// The text of a dialog's control ("" when there is none).
std::string controlText(HWND dialog, int id);

}  // namespace platform::commdlg
