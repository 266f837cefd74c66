// One showing of the printing preferences (PPStart): a settings manager is
// built for the run and loaded from the caller's record, the main dialog
// runs on it, and the manager is written back into the record with the
// outcome in dmReturnState: 1 after OK, 3 after Cancel and 3 when the dialog
// could not run, so that a caller never takes unconfirmed settings.
//
// The main dialog runs on the manager and answers 1 (OK), 2 (Cancel) or
// anything else (it could not run). Tests that drive the settings without
// the window set a sheet runner in its place, which answers the same way.
#pragma once

#include "driver/common/TzDevMode.h"
#include "ui/util/HostRecords.h"

class PPDevModeManager;

// The driver context: three signed 32-bit values, of which only the third,
// the automatic-media default (1 when bidirectional communication is on),
// is read.
struct PPDriverContext {
  LONG lReserved1;
  LONG lReserved2;
  LONG lAutoMediaDefault;
};

inline constexpr LONG kReturnAccepted = 1;
inline constexpr LONG kReturnCancelled = 3;
inline constexpr WORD kPreferencesShownEvent = 24720;

using PPSheetRunner = int (*)(PPDevModeManager* manager, void* context);
void SetSheetRunner(PPSheetRunner runner, void* context);

void RunPreferences(TZDEVMODE* settings, const PPDriverContext* context, const PORTINFO* port, const INKINFO* ink);
