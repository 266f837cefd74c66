// The main window's private messages that the panels send or post (the
// main dialog's table holds their effects).
#pragma once

#include "platform/base/base.h"

namespace center::panels {

inline constexpr UINT kMsgSettingsChanged = 1525;  // wParam 1: the area or content changed
inline constexpr UINT kMsgGetSelectedScanArea = 1526;  // lParam AIO_SCAN_AREA*
inline constexpr UINT kMsgSelectedPaths = 1531;  // wParam folders left out, lParam CString*
inline constexpr UINT kMsgPrintPreview = 1532;  // posted: the copy settings changed
inline constexpr UINT kMsgPrintKiosk = 1533;  // wParam 1 on, 0 off
inline constexpr UINT kMsgIsFileView = 1537;
inline constexpr UINT kMsgJobResult = 1540;  // posted, wParam the task result
inline constexpr UINT kMsgSelectedFileCount = 1625;  // lParam int*

}  // namespace center::panels
