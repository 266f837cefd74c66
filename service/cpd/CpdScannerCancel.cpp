#include "service/cpd/CpdScannerCancel.h"

#include "export/Common/FunctionTrace.h"
#include "protocols/EscScanCommands.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerAsyncDataManager.h"
#include "service/cpd/CpdScannerEndJobPending.h"
#include "service/cpd/CpdScannerOpen.h"
#include "service/cpd/CpdScannerScanning.h"
#include "service/model/settings/ServiceLog.h"

CpdScannerCancel::CpdScannerCancel() : CpdScannerState("CpdScannerCancel") {}

CpdScannerCancel& CpdScannerCancel::instance() {
  static CpdScannerCancel state;
  return state;
}

void CpdScannerCancel::doEnterState(CpdScanner& scanner) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdScannerCancel::doEnterState(handle=" + std::to_string(scanner.getHandle()) + ")", 2, true);
  LinkedComponent* connection = scanner.doGetConnection(ConnectionName::bidi);
  HScanAbortEscCommand command;
  connection->doWrite(command);
  const DWORD result = command.getErrorCode();
  if (result != 0 && trace.isEnabled())
    trace.log("error writing HScanAbortEscCommand rc=" + std::to_string(result) + ".");
  scanner.releaseConnection(connection);
}

DWORD CpdScannerCancel::doOpen(CpdScanner& scanner) { return countUp(scanner); }

DWORD CpdScannerCancel::doClose(CpdScanner& scanner) { return close(scanner); }

DWORD CpdScannerCancel::doCancelJob(CpdScanner& scanner, LONG) {
  logLine(scanner, "doCancelJob");
  return 0;
}

DWORD CpdScannerCancel::doEndJob(CpdScanner& scanner) {
  scanner.setState(CpdScannerOpen::instance());
  return 0;
}

DWORD CpdScannerCancel::doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) {
  return registerClient(scanner, client);
}

DWORD CpdScannerCancel::doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) {
  return unregisterClient(scanner, clientId);
}

void CpdScannerCancel::doAccept(CpdScanner& scanner, Data& data) {
  if (!CpdScannerScanning::isStatusReply(data)) return;
  // The state first, as when a scan ends by itself: a client that ends the
  // job as soon as it hears the status must find the scanner past its
  // cancel, or the job it ended would be pending again after it.
  scanner.setState(CpdScannerEndJobPending::instance());
  CpdScannerAsyncDataManager::getInstance()->accept(scanner.getHandle(), data);
}
