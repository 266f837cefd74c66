/*
 * Holds the wizard's shared storage; a reset clears the run's values and the media root, not the
 * two per-process arrays.
 */
#include "ui/utility/postinstall/PostInstallState.h"

#include "ui/utility/window/UtilityLibrary.h"

PostInstallState g_PostInstall;
BOOL g_bAppInstalled[kApplicationCount + 1] = {};
BOOL g_bProgramMarker[kApplicationCount + 1] = {};

void ResetPostInstallState() {
  g_PostInstall = PostInstallState{};
  g_szMediaRootPath[0] = '\0';
}
