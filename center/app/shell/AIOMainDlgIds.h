// The main dialog's controls, timers and sheet pages that more than one of
// its source files name.
#pragma once

#include "center/app/shell/LeftSidePropSheet.h"
#include "platform/base/base.h"

namespace center::main_dialog {

inline constexpr int kPreviewButton = 1020, kHelpLink = 1039;
inline constexpr UINT_PTR kShellEventsTimer = 2004;
inline constexpr int kFilePreviewPage = LeftSidePropSheet::kFilePreviewPage;

}  // namespace center::main_dialog
