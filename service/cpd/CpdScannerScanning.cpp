#include "service/cpd/CpdScannerScanning.h"

#include "protocols/EscReplies.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerAsyncDataManager.h"
#include "service/cpd/CpdScannerCancel.h"
#include "service/cpd/CpdScannerEndJobPending.h"

CpdScannerScanning::CpdScannerScanning() : CpdScannerState("CpdScannerScanning") {}

CpdScannerScanning& CpdScannerScanning::instance() {
  static CpdScannerScanning state;
  return state;
}

bool CpdScannerScanning::isStatusReply(const Data& data) { return PStatusEscCommand().isSameCommand(data); }

DWORD CpdScannerScanning::doOpen(CpdScanner& scanner) { return countUp(scanner); }

DWORD CpdScannerScanning::doClose(CpdScanner& scanner) { return close(scanner); }

DWORD CpdScannerScanning::doCancelJob(CpdScanner& scanner, LONG) {
  scanner.setState(CpdScannerCancel::instance());
  return 0;
}

DWORD CpdScannerScanning::doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) {
  return registerClient(scanner, client);
}

DWORD CpdScannerScanning::doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) {
  return unregisterClient(scanner, clientId);
}

void CpdScannerScanning::doAccept(CpdScanner& scanner, Data& data) {
  // The clients see the status only once the scanner has left scanning.
  if (isStatusReply(data)) scanner.setState(CpdScannerEndJobPending::instance());
  CpdScannerAsyncDataManager::getInstance()->accept(scanner.getHandle(), data);
}

DWORD CpdScannerScanning::doOnConnectionLost(CpdScanner& scanner) {
  logLine(scanner, "doOnConnectionLost");
  scanner.setState(CpdScannerEndJobPending::instance());
  PStatusEscCommand status;
  status.setConnectionLost();
  CpdScannerAsyncDataManager::getInstance()->accept(scanner.getHandle(), status);
  return 0;
}
