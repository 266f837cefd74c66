// What the post-install wizard knows about the installation media and the
// additional applications, for every page and every later sheet of the
// process. The sheet's constructor starts it afresh for each run; the
// installed-application flags and the progress window's program markers
// belong to the whole process and are kept across runs.
#pragma once

#include "platform/classlib/classlib.h"

// Applications are numbered 1 to 5; index 0 is unused.
inline constexpr int kApplicationCount = 5;

struct PostInstallState {
  // String 8003 of the resource library: the user-interface language, also
  // the name of its folders on the media.
  CString languageName;
  // The preload file's command of the last preloaded application examined.
  CString preloadedAppPath;
  BOOL appsOnMedia = FALSE;
  BOOL preloadedApps = FALSE;
  BOOL appAvailable[kApplicationCount + 1] = {};
  BOOL app1Preloaded = FALSE;
  // The language page's slots that need no choice from the user: not
  // offered, or their installer found on the media or preloaded.
  BOOL appSettled[kApplicationCount + 1] = {};
  BOOL languageFolder[kApplicationCount + 1] = {};
  // The results of the application examined last.
  BOOL languageFolderResult = FALSE;
  BOOL preloadedResult = FALSE;
  BOOL appsSkipped = FALSE;
  BOOL languagePage = FALSE;
  BOOL registrationReminder = FALSE;
  // The skip values of the last run (1: the application needs no language
  // choice), kept for the log and the tests.
  BOOL skip[kApplicationCount + 1] = {};
};

// The wizard's values (reset by each sheet's construction).
extern PostInstallState g_PostInstall;

// Per process, never reset: an application whose installer ran is not
// offered again, and the markers tell the progress window which program
// it stands for.
extern BOOL g_bAppInstalled[kApplicationCount + 1];
extern BOOL g_bProgramMarker[kApplicationCount + 1];

// Starts a run: every value of g_PostInstall back to its start and the
// media root emptied.
void ResetPostInstallState();
