// The operator-panel (HID) exports: open and close, the clients of the
// panel's reports and notifications, and the panel's current state. A
// report client lives in the report manager and in the device together.
#include "export/Common/PersistenceStore.h"
#include "platform/base/base.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/frame/HidStore.h"
#include "service/model/frame/PersistentDeviceLoader.h"

using namespace qmx;

namespace {

using FoundHid = FoundInterface<HidStore>;
using AcquiredHid = AcquiredInterface<HidStore>;

}  // namespace

DWORD QmxOpenHid(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxOpenHid", handle, clientId); });
  const DWORD result = handle == 0 ? ERROR_INVALID_HANDLE
                                   : openWithRediscovery(HidStore::getInstance(), handle, clientId, {ERROR_DUP_NAME, ERROR_BUSY});
  trace.setResult(result);
  return result;
}

DWORD QmxCloseHid(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxCloseHid", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    HidStore* store = HidStore::getInstance();
    bool hadOpen = false;
    {
      FoundHid hid(store, handle);
      hadOpen = hid.isHeld() && hid->getOpenCount(clientId) > 0;
      result = hid->close(clientId);
    }
    // Only the client's own open gives a use count back.
    if (hadOpen) store->release(handle);
  }
  trace.setResult(result);
  return result;
}

DWORD QmxDeleteHid(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxDeleteHid", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    result = HidStore::getInstance()->contains(handle)
                 ? ERROR_BUSY
                 : PersistenceStore::getInstance()->removeEntry(PersistentDeviceLoader::kHidStore, handle);
  }
  trace.setResult(result);
  return result;
}

DWORD QmxRegisterForReportsHid(DWORD clientId, DWORD handle, ReportFunction callback) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxRegisterForReportsHid", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && !callback) result = ERROR_INVALID_FUNCTION;
  if (handle != 0 && callback) {
    FoundHid hid(HidStore::getInstance(), handle);
    if (hid->getHid()) {
      const ReportCallback client(clientId, callback);
      HidReportManager* reports = HidReportManager::getInstance();
      result = reports->registerForReports(handle, client);
      if (result == ERROR_SUCCESS) {
        result = hid->registerForReports(client);
        // A device that refuses the client leaves no trace of it.
        if (result != ERROR_SUCCESS) reports->unregisterForReports(clientId, handle);
      }
    }
  }
  trace.setResult(result);
  return result;
}

DWORD QmxUnregisterForReportsHid(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxUnregisterForReportsHid", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    FoundHid hid(HidStore::getInstance(), handle);
    HidReportManager::getInstance()->unregisterForReports(clientId, handle);
    result = hid->getHid() ? hid->unregisterForReports(clientId) : ERROR_SUCCESS;
  }
  trace.setResult(result);
  return result;
}

DWORD QmxRegisterForNotificationsHid(DWORD clientId, DWORD handle, NotificationCallback callback) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxRegisterForNotificationsHid", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    result = !callback || clientId == 0
                 ? ERROR_INVALID_PARAMETER
                 : HidNotificationManager::getInstance()->registerClient(
                       handle, NotificationClient(clientId, kHidNotification, 0, nullptr, callback));
  }
  trace.setResult(result);
  return result;
}

DWORD QmxUnregisterForNotificationsHid(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxUnregisterForNotificationsHid", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && clientId == 0) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && clientId != 0) {
    HidNotificationManager::getInstance()->unregisterClient(clientId, handle);
    result = ERROR_SUCCESS;
  }
  trace.setResult(result);
  return result;
}

DWORD QmxGetCurrentStateHid(DWORD clientId, DWORD handle, LONG* state) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxGetCurrentStateHid", handle, clientId); });
  if (!state) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  DWORD result;
  {
    AcquiredHid hid(HidStore::getInstance(), handle);
    result = hid->getCurrentState(*state);
  }
  trace.setResultText([&] { return text(result) + ", state=" + text(*state); });
  return result;
}
