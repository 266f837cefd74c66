// Help of the pages and their dialogs: the driver's help file in the
// preferences library's folder, a control's pop-up topic, and the context
// menu's table of control and topic pairs (~0 for none), each recorded
// with the device serial number.
#pragma once

#include "platform/user/user.h"

#include <string>
#include <vector>

class PPDevModeManager;

struct HelpTopic {
  UINT control;
  DWORD topic;
};

std::string PagesHelpFile(PPDevModeManager& manager);
// The pop-up topic of `control` in `topics`; nothing for a control without one.
void PopupHelp(HWND window, PPDevModeManager& manager, const std::vector<HelpTopic>& topics, int control);
// The context menu's help: the pairs of `topics`, then `silent` controls
// without a topic; the table ends with a pair of zeros.
void ContextMenuHelp(HWND window, PPDevModeManager& manager, const std::vector<HelpTopic>& topics,
                     const std::vector<UINT>& silent = {});
