#include "service/cpd/CpdScannerEndJobPending.h"

#include "export/Common/FunctionTrace.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerOpen.h"
#include "service/model/settings/ServiceLog.h"

CpdScannerEndJobPending::CpdScannerEndJobPending() : CpdScannerState("CpdScannerEndJobPending") {}

CpdScannerEndJobPending& CpdScannerEndJobPending::instance() {
  static CpdScannerEndJobPending state;
  return state;
}

DWORD CpdScannerEndJobPending::doOpen(CpdScanner& scanner) { return countUp(scanner); }

DWORD CpdScannerEndJobPending::doClose(CpdScanner& scanner) { return close(scanner); }

DWORD CpdScannerEndJobPending::doCancelJob(CpdScanner& scanner, LONG) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdScannerEndJobPending::doCancelJob(handle=" + std::to_string(scanner.getHandle()) + ")", 2,
                      true);
  trace.setResult(0);
  return 0;
}

DWORD CpdScannerEndJobPending::doEndJob(CpdScanner& scanner) {
  scanner.setState(CpdScannerOpen::instance());
  return 0;
}

DWORD CpdScannerEndJobPending::doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) {
  return registerClient(scanner, client);
}

DWORD CpdScannerEndJobPending::doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) {
  return unregisterClient(scanner, clientId);
}
