#include "service/cpd/CpdScannerClosed.h"

#include "protocols/TransportNames.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerOpen.h"

CpdScannerClosed::CpdScannerClosed() : CpdScannerState("CpdScannerClosed") {}

CpdScannerClosed& CpdScannerClosed::instance() {
  static CpdScannerClosed state;
  return state;
}

void CpdScannerClosed::doEnterState(CpdScanner& scanner) { scanner.setOpenCount(0); }

DWORD CpdScannerClosed::doOpen(CpdScanner& scanner) {
  LinkedComponent* connection = scanner.doGetConnection(ConnectionName::bidi);
  const DWORD result = connection->open();
  if (result != 0) {
    scanner.releaseConnection(connection);
    return result;
  }
  scanner.changeCount(*connection, 1);
  scanner.setState(CpdScannerOpen::instance());
  scanner.releaseConnection(connection);
  scanner.setOpenCount(1);
  return 0;
}

DWORD CpdScannerClosed::doClose(CpdScanner& scanner) {
  logLine(scanner, "doClose");
  return 0;
}
