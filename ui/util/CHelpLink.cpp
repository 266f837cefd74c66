/*
 * Opens help at nTopic plus HID_BASE_COMMAND, or does nothing without an application object.
 */
#include "ui/util/CHelpLink.h"

void CHelpLink::FollowLink(UINT nTopic) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(nTopic + HID_BASE_COMMAND, HELP_CONTEXT);
}
