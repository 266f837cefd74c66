#include "service/panel/CpdHid.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/events/Notification.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/settings/ServiceLog.h"
#include "service/panel/CpdHidClosed.h"
#include "service/panel/CpdHidState.h"

namespace {

std::string traceName(const char* operation, CpdHid& hid) {
  return std::string("CpdHid::") + operation + "() handle=" + std::to_string(hid.getHandle());
}

}  // namespace

CpdHid::CpdHid() : state(&CpdHidClosed::instance()) { setState(CpdHidClosed::instance()); }

CpdHid::~CpdHid() = default;

void CpdHid::setState(CpdHidState& next) {
  CriticalSectionLock guard(stateLock);
  state.store(&next);
  next.doEnterState(*this);
}

void CpdHid::doAccept(Data& report) {
  serviceLog(logChannelServer, 8, [&] {
    return std::string("CpdHid::doAccept(Data)") + " handle=" + std::to_string(getHandle()) +
           " data=" + toHexString(report.getBuffer(), report.size());
  });
  HidReportManager::getInstance()->accept(getHandle(), report);
}

void CpdHid::doAccept(Notification& notification) {
  serviceLog(logChannelServer, 8, [&] {
    return std::string("CpdHid::doAccept(Notification)") + " handle=" + std::to_string(getHandle()) +
           " notificationId=" + std::to_string(notification.getId());
  });
  notification.setHandle(getHandle());
  HidNotificationManager::getInstance()->acceptNotification(notification);
  doSetCurrentState(static_cast<LONG>(notification.getId()));
}

DWORD CpdHid::doOpen() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doOpen", *this), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doOpen(*this);
  trace.setResult(result);
  return result;
}

DWORD CpdHid::doClose() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doClose", *this), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doClose(*this);
  trace.setResult(result);
  return result;
}

void CpdHid::doPersist() {
  PersistentDeviceLoader::logStoreFailure("CpdHid::doPersist()",
                                          PersistentDeviceLoader::getInstance()->updateHid(getTransportString()));
}

void CpdHid::doUpdate() { doPersist(); }

DWORD CpdHid::onConnectionLost() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("onConnectionLost", *this), 2, true);
  trace.setResult(0);
  return 0;
}

DWORD CpdHid::doGetCurrentState(LONG& value) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doGetCurrentState", *this), 2, true);
  value = panelState.load();
  if (trace.isEnabled()) trace.setResult("ERROR_SUCCESS, state=" + std::to_string(value));
  return 0;
}

DWORD CpdHid::doSetCurrentState(LONG value) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doSetCurrentState", *this), 2, true);
  panelState.store(value);
  if (trace.isEnabled()) trace.setResult("ERROR_SUCCESS, state=" + std::to_string(value));
  return 0;
}

DWORD CpdHid::doRegisterForReports(const ReportCallback& client) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doRegisterForReports", *this), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doRegisterForReports(*this, client);
  trace.setResult(result);
  return result;
}

DWORD CpdHid::doUnregisterForReports(DWORD clientId) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doUnregisterForReports", *this), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doUnregisterForReports(*this, static_cast<LONG>(clientId));
  trace.setResult(result);
  return result;
}
