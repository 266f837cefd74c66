#include "service/cpd/CpdScannerClosed.h"

#include "export/Common/Data.h"
#include "protocols/EscScanCommands.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdScanBidiTask.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerOpen.h"
#include "service/model/settings/ServiceLog.h"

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
  endScanLeftAtDevice(scanner, *connection);
  scanner.releaseConnection(connection);
  scanner.setOpenCount(1);
  return 0;
}

// A scan cut short (its process killed, or the scanner closed in mid-scan)
// keeps the rest of its image at the device until it is read, and the next
// scan would receive it as its own. The abort drops what the device still
// holds; the status request that follows it is answered after everything
// the device sent before, and its answer is one no other request has. Until
// that answer has come in, the scanner is open, whose packets reach no scan
// client. Neither result fails the open: a device that is idle may leave the
// abort unanswered, and a device that cannot be reached fails the client's
// next request.
void CpdScannerClosed::endScanLeftAtDevice(CpdScanner& scanner, LinkedComponent& connection) {
  HScanAbortEscCommand abort;
  connection.doWrite(abort);
  if (abort.getErrorCode() != 0) {
    serviceLog(logChannelServer, 8, [&] {
      return "CpdScannerClosed::doOpen(handle=" + std::to_string(scanner.getHandle()) +
             ") error writing HScanAbortEscCommand rc=" + std::to_string(abort.getErrorCode()) + ".";
    });
    return;
  }
  HScanStatusGetEscCommand request;
  Data reply;
  CpdScanBidiTask task(&scanner, &connection, &request, &reply);
  const DWORD result = task.doExecute();
  if (result != 0) {
    serviceLog(logChannelServer, 8, [&] {
      return "CpdScannerClosed::doOpen(handle=" + std::to_string(scanner.getHandle()) +
             ") no answer to HScanStatusGetEscCommand rc=" + std::to_string(result) + ".";
    });
  }
}

DWORD CpdScannerClosed::doClose(CpdScanner& scanner) {
  logLine(scanner, "doClose");
  return 0;
}
