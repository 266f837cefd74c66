/*
 * Fills the caller's list with heap copies of the manager's entries, in index order.
 */
#include "center/controls/AppRecords.h"

#include <new>

namespace center::controls {

int readAppRecords(CAppMgr& manager, CList<tagVIEWAPPINFO*>& list) {
  const int count = manager.GetAppListCount(0);
  int appended = 0;
  for (int i = 0; i < count; ++i) {
    auto* record = new (std::nothrow) tagVIEWAPPINFO();
    if (!record) break;
    // An entry that fails to read is skipped, so list positions can differ from stored indexes.
    if (!manager.GetAppInfo(record, i)) {
      delete record;
      continue;
    }
    list.AddTail(record);
    ++appended;
  }
  return appended;
}

}  // namespace center::controls
