// The dialog flows of the add-port and configure-port entries, run once the
// transceive channel is open: each holds the shared client binding while
// its dialog shows, picks the template of the running system, and closes
// nothing of the channel.
#pragma once

#include "platform/base/base.h"

#include <string>

struct HWND__;
using HWND = HWND__*;

namespace pmui {

// The add-port dialog owned by the top-level owner of `window`; after OK
// the port is added ("AddPort") and its true end of job stored. TRUE when
// cancelled, added, or the port existed (told to the user); FALSE with the
// monitor's status as last error otherwise.
BOOL showAddPortDialog(HWND window);
// The port's properties dialog; TRUE however it ended.
BOOL showConfigurePortDialog(HWND window, const std::u16string& portName);

}  // namespace pmui
