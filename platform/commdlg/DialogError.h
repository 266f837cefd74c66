// What CommDlgExtendedError answers: the error of the calling thread's last
// common dialog. Private to the module.
#pragma once

#include "platform/base/base.h"

namespace platform::commdlg {

DWORD& lastDialogError();

}  // namespace platform::commdlg
