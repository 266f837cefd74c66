#include "service/model/frame/Hid.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/LockedCounter.h"
#include "service/model/settings/ServiceLog.h"

Hid::Hid() = default;

Hid::~Hid() = default;

DWORD Hid::doOpen() { return 1; }

DWORD Hid::doClose() { return 1; }

LinkedComponent* Hid::doGetConnection(std::string connectionName) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "Hid::doGetConnection() " + connectionName, 2, true);
  return getTransportConnection(connectionName);
}

DWORD Hid::releaseConnection(LinkedComponent* connection) { return releaseTransportConnection(connection); }

int Hid::changeCount(LockedCounter& counter, int up) { return up ? counter.increment() : counter.decrement(); }

DWORD Hid::doGetCurrentState(LONG&) { return 1; }

DWORD Hid::doSetCurrentState(LONG) { return 1; }

DWORD Hid::doRegisterForReports(const ReportCallback&) { return 1; }

DWORD Hid::doUnregisterForReports(DWORD) { return 1; }
