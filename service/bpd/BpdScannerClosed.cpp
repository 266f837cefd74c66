/*
 * Opens the connection for the first client and moves the scanner on to BpdScannerOpen. The one
 * shared state object holds no data, so whatever an open changes is kept in the scanner passed in.
 */
#include "service/bpd/BpdScannerClosed.h"

#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdScanner.h"
#include "service/bpd/BpdScannerOpen.h"
#include "service/model/settings/ServiceLog.h"

BpdScannerClosed& BpdScannerClosed::instance() {
  static BpdScannerClosed state;
  return state;
}

DWORD BpdScannerClosed::doOpen(BpdScanner& scanner) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, lineStart(scanner, "doOpen") + ")", 2, true);
  LinkedComponent* connection = scanner.getConnection(ConnectionName::bidi);
  const DWORD result = connection->open();
  if (result != 0) {
    scanner.releaseConnection(connection);
    trace.setResult(result);
    return result;
  }
  // Only a connection that opened is stored and counted. On failure it was released above and the
  // scanner stays closed with nothing stored, so a client can simply try the open again.
  scanner.connection = connection;
  scanner.changeCount(*connection, 1);
  scanner.openCount.store(1);
  // A new open starts with nothing stopped.
  scanner.closing.store(false);
  scanner.abortEvent.reset();
  {
    std::lock_guard<std::mutex> guard(scanner.backgroundLock);
    scanner.refuseBackground = false;
  }
  scanner.setState(&BpdScannerOpen::instance());
  trace.setResult(0);
  return 0;
}

DWORD BpdScannerClosed::doClose(BpdScanner&) { return 0; }

void BpdScannerClosed::doEnterState(BpdScanner& scanner) {
  serviceLog(logChannelServer, 8, [&] { return lineStart(scanner, "doEnterState") + ")"; });
}
