// The records of the center's current list, as the application list box
// and the list editor hold them: one new record per stored entry.
#pragma once

#include "center/util/AppInfo.h"
#include "center/util/AppMgr.h"
#include "platform/classlib/collections.h"

namespace center::controls {

// Appends a copy of each entry that reads (the caller frees them with
// CAppUtil::DeleteAppList); answers the number appended.
int readAppRecords(CAppMgr& manager, CList<tagVIEWAPPINFO*>& list);

}  // namespace center::controls
