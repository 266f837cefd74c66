#include "ui/util/CHelpLink.h"

namespace {
// The class library numbers help commands of its own from here.
constexpr DWORD kHelpCommandBase = 0x10000;
}  // namespace

void CHelpLink::FollowLink(UINT nTopic) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(nTopic + kHelpCommandBase, HELP_CONTEXT);
}
