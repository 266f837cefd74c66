#include "service/cpd/CpdScannerOpen.h"

#include "export/Common/Data.h"
#include "protocols/EscScanCommands.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdScanBidiTask.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerScanning.h"

CpdScannerOpen::CpdScannerOpen() : CpdScannerState("CpdScannerOpen") {}

CpdScannerOpen& CpdScannerOpen::instance() {
  static CpdScannerOpen state;
  return state;
}

void CpdScannerOpen::doEnterState(CpdScanner& scanner) {
  scanner.notify(static_cast<int>(scanner.getHandle()), getName());
}

DWORD CpdScannerOpen::doOpen(CpdScanner& scanner) { return countUp(scanner); }

DWORD CpdScannerOpen::doClose(CpdScanner& scanner) { return close(scanner); }

DWORD CpdScannerOpen::doStartJob(CpdScanner& scanner, LONG, const char*) {
  LinkedComponent* connection = scanner.doGetConnection(ConnectionName::bidi);
  HScanGoEscCommand command;
  // Scanning before scan go goes out: the device may answer with data (and
  // even the closing status) on the reader thread before the write returns,
  // and the open state would not hand them to the data clients.
  scanner.setState(CpdScannerScanning::instance());
  connection->doWrite(command);
  scanner.releaseConnection(connection);
  const DWORD result = command.getErrorCode();
  if (result != 0 && &scanner.getState() == &CpdScannerScanning::instance())
    scanner.setState(CpdScannerOpen::instance());
  return result;
}

DWORD CpdScannerOpen::doExchangeData(CpdScanner& scanner, LONG, Data& request, Data& reply) {
  LinkedComponent* connection = scanner.doGetConnection(ConnectionName::bidi);
  DWORD result = 0;
  {
    CpdScanBidiTask task(&scanner, connection, &request, &reply);
    result = task.doExecute();
  }
  scanner.releaseConnection(connection);
  return result;
}

DWORD CpdScannerOpen::doExchangeData(CpdScanner& scanner, LONG, Data& data) {
  LinkedComponent* connection = scanner.doGetConnection(ConnectionName::bidi);
  connection->doWrite(data);
  scanner.releaseConnection(connection);
  return data.getErrorCode();
}

DWORD CpdScannerOpen::doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) {
  logLine(scanner, "doRegisterForAsyncData");
  return registerClient(scanner, client);
}

DWORD CpdScannerOpen::doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) {
  logLine(scanner, "doUnregisterForAsyncData");
  return unregisterClient(scanner, clientId);
}

void CpdScannerOpen::doAccept(CpdScanner& scanner, Data& data) { scanner.notify(data); }
