#include "service/cpd/CpdPrinterState.h"

#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdEndPrintJobTask.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterClosed.h"
#include "service/cpd/CpdPrinterOpen.h"
#include "service/model/ServiceLog.h"

CpdPrinterState::CpdPrinterState() = default;

CpdPrinterState::~CpdPrinterState() = default;

LONG CpdPrinterState::getStateCode() const { return 3; }

void CpdPrinterState::doEnterState(CpdPrinter& printer) {
  printer.sendNotification(static_cast<DWORD>(getStateCode()));
}

unsigned CpdPrinterState::doOpen(CpdPrinter& printer) {
  printer.setOpenCount(printer.getOpenCount() + 1);
  logLine(printer, "CpdPrinterState::doOpen", " new openCount=" + std::to_string(printer.getOpenCount()));
  return 0;
}

unsigned CpdPrinterState::doClose(CpdPrinter& printer) {
  if (printer.getOpenCount() > 0) {
    printer.setOpenCount(printer.getOpenCount() - 1);
    if (printer.getOpenCount() == 0) printer.setState(CpdPrinterClosed::instance());
  }
  logLine(printer, "CpdPrinterState::doClose", " new openCount=" + std::to_string(printer.getOpenCount()));
  return 0;
}

unsigned CpdPrinterState::doStartJob(CpdPrinter& printer, const PrintJobInfo&) { return refuse(printer, "doStartJob"); }

unsigned CpdPrinterState::doPrint(CpdPrinter& printer, Data&) { return refuse(printer, "doPrint"); }

unsigned CpdPrinterState::doEndJob(CpdPrinter& printer) { return refuse(printer, "doEndJob"); }

unsigned CpdPrinterState::doCancelPrint(CpdPrinter& printer) { return refuse(printer, "doCancelPrint"); }

unsigned CpdPrinterState::doExchangeNpa(CpdPrinter& printer, Data&, Data&) { return refuse(printer, "doExchangeNpa"); }

unsigned CpdPrinterState::refuse(CpdPrinter& printer, const char* operation) {
  FunctionTrace trace(
      serviceLogger(), &logChannelServer,
      std::string("CpdPrinterState::") + operation + "(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  trace.setResult(1);
  return 1;
}

unsigned CpdPrinterState::endJob(CpdPrinter& printer) {
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::print);
  unsigned result = 0;
  {
    CpdEndPrintJobTask task(&printer, connection);
    result = static_cast<unsigned>(task.doExecute());
  }
  connection->release();
  printer.changeCount(*connection, 0);
  printer.releaseConnection(connection);
  printer.setPrintConnection(nullptr);
  printer.setState(CpdPrinterOpen::instance());
  return result;
}

void CpdPrinterState::logLine(CpdPrinter& printer, const char* name, const std::string& tail) {
  if (!serviceLogEnabled(logChannelServer, 8)) return;
  serviceLog(logChannelServer, 8, std::string(name) + "(handle=" + std::to_string(printer.getHandle()) + ")" + tail);
}
