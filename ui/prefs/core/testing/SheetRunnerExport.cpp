// The one entry the tests' build of the preferences library (pnqtprpt) has
// beyond the shipped pnqtprp: what answers the sheet in place of the main
// dialog, so that a test loading the library by name can stand for the
// person at the sheet.
#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PrefsStart.h"

extern "C" void PPSetSheetRunner(PPSheetRunner runner, void* context) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  SetSheetRunner(runner, context);
}
