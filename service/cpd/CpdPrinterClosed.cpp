#include "service/cpd/CpdPrinterClosed.h"

#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterOpen.h"
#include "service/model/settings/ServiceLog.h"

CpdPrinterClosed& CpdPrinterClosed::instance() {
  static CpdPrinterClosed state;
  return state;
}

void CpdPrinterClosed::doEnterState(CpdPrinter& printer) { logLine(printer, "CpdPrinterClosed::doEnterState"); }

DWORD CpdPrinterClosed::doOpen(CpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterClosed::doOpen(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::bidi);
  const DWORD result = connection->open();
  if (result == 0) {
    printer.setBidiAllowed(true);
    printer.setState(CpdPrinterOpen::instance());
    printer.changeCount(*connection, 1);
    printer.setOpenCount(1);
    if (trace.isEnabled()) trace.log(") new openCount=" + std::to_string(printer.getOpenCount()));
  }
  printer.releaseConnection(connection);
  trace.setResult(result);
  return result;
}
