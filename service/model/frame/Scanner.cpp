#include "service/model/frame/Scanner.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/LockedCounter.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/settings/ServiceLog.h"

Scanner::Scanner() = default;

Scanner::~Scanner() = default;

void Scanner::doUpdate() {
  PersistentDeviceLoader::logStoreFailure("Scanner::doUpdate()",
                                          PersistentDeviceLoader::getInstance()->updateScanner(getTransportString()));
}

DWORD Scanner::doOpen() { return 1; }

DWORD Scanner::doClose() { return 1; }

DWORD Scanner::doStartJob(DWORD, const char*) { return 1; }

DWORD Scanner::doEndJob(DWORD) { return 1; }

DWORD Scanner::doCancelJob(DWORD) { return 1; }

DWORD Scanner::doExchangeData(DWORD, Data&, Data&) { return 1; }

DWORD Scanner::doExchangeData(DWORD, Data&) { return 1; }

DWORD Scanner::doRegisterForAsyncData(const AlertClient&) { return 1; }

DWORD Scanner::doUnregisterForAsyncData(DWORD) { return 1; }

LinkedComponent* Scanner::doGetConnection(const std::string& connectionName) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "Scanner::doGetConnection() " + connectionName, 2, true);
  return getTransportConnection(connectionName);
}

DWORD Scanner::releaseConnection(LinkedComponent* connection) { return releaseTransportConnection(connection); }

int Scanner::changeCount(LockedCounter& counter, int up) {
  return up == 1 ? counter.increment() : counter.decrement();
}

DWORD Scanner::doGetCurrentState(LONG&) { return 1; }
