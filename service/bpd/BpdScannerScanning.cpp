/*
 * Serves client calls while a job is under way, through the shared helpers of BpdScannerState and
 * the scanner's endJob. A second start or a parameter exchange is not overridden, so the base
 * refuses it with 1. A start that fails on the device also leaves the scanner in this state until
 * the job is ended.
 */
#include "service/bpd/BpdScannerScanning.h"

#include "export/Common/FunctionTrace.h"
#include "platform/base/errornames.h"
#include "service/bpd/BpdScanner.h"
#include "service/model/settings/ServiceLog.h"

BpdScannerScanning& BpdScannerScanning::instance() {
  static BpdScannerScanning state;
  return state;
}

DWORD BpdScannerScanning::doOpen(BpdScanner& scanner) {
  return countOpen(scanner, "BpdScannerScanning::doOpen(handle=" + std::to_string(scanner.getHandle()) +
                                ") rc=" + platform::errorName(ERROR_SUCCESS) + ".");
}

DWORD BpdScannerScanning::doClose(BpdScanner& scanner) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, lineStart(scanner, "doClose") + ")", 2, true);
  const DWORD result = closeOpen(scanner);
  trace.setResult(result);
  return result;
}

// The false tells endJob that the owner asked, not the last close; the state lock must be held.
DWORD BpdScannerScanning::doEndJob(BpdScanner& scanner, DWORD clientId) { return scanner.endJob(clientId, false); }

DWORD BpdScannerScanning::doRegisterForAsyncData(BpdScanner& scanner, const AlertClient& client) {
  return registerClient(scanner, client);
}

DWORD BpdScannerScanning::doUnregisterForAsyncData(BpdScanner& scanner, DWORD clientId) {
  return unregisterClient(scanner, clientId);
}

void BpdScannerScanning::doEnterState(BpdScanner& scanner) {
  serviceLog(logChannelServer, 8, [&] { return lineStart(scanner, "doEnterState") + ")"; });
}

void BpdScannerScanning::doAccept(BpdScanner& scanner, Data& data) { passToObservers(scanner, data); }
