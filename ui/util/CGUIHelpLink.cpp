/*
 * Asks the application object for the help topic, if there is one.
 */
#include "ui/util/CGUIHelpLink.h"

void CGUIHelpLink::FollowLink(UINT nTopic) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(nTopic + HID_BASE_COMMAND, HELP_CONTEXT);
}
