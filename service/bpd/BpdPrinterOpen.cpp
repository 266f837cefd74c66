#include "service/bpd/BpdPrinterOpen.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdPrinter.h"
#include "service/bpd/BpdPrinterClosed.h"
#include "service/bpd/BpdPrinterPrinting.h"
#include "service/bpd/BpdStartPrintJobTask.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/StartNpaModeTask.h"

namespace {

void line(const std::string& text) {
  serviceLog(logChannelServer, 8, [&] { return text; });
}

}  // namespace

BpdPrinterOpen& BpdPrinterOpen::instance() {
  static BpdPrinterOpen state;
  return state;
}

void BpdPrinterOpen::doEnterState(BpdPrinter& printer) { enterLine(printer); }

DWORD BpdPrinterOpen::doOpen(BpdPrinter& printer) {
  BpdPrinterState::doOpen(printer);
  line("BpdPrinterOpen::open(handle=" + handleText(printer) + ") openCount=" + std::to_string(printer.openCount));
  return 0;
}

DWORD BpdPrinterOpen::doClose(BpdPrinter& printer) {
  line("+BpdPrinterOpen::doClose(handle=" + handleText(printer) +
       ") original openCount=" + std::to_string(printer.openCount));
  DWORD result = 0;
  if (printer.openCount > 0) --printer.openCount;
  if (printer.openCount == 0) {
    LinkedComponent* connection = printer.getConnection(ConnectionName::bidi);
    result = connection->close();
    printer.changeCount(*connection, 0);
    printer.releaseConnection(connection);
    printer.setBidiAllowed(false);
    printer.setState(BpdPrinterClosed::instance());
  }
  line("-BpdPrinterOpen::doClose(handle=" + handleText(printer) +
       ") new openCount=" + std::to_string(printer.openCount));
  return result;
}

DWORD BpdPrinterOpen::doStartJob(BpdPrinter& printer, const PrintJobInfo& job) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdPrinterOpen::doStartJob(handle=" + handleText(printer) + ")", 2, true);
  LinkedComponent* connection = printer.getConnection(ConnectionName::print);
  printer.getJobInfo().copyFrom(job);
  DWORD result = connection->open();
  if (result != 0) {
    printer.releaseConnection(connection);
    trace.setResult(result);
    return result;
  }
  if (printer.isNpaMode()) {
    // Wrapped NPA traffic is worth it only while the service is registered
    // for the printer's alerts.
    const DWORD flag = printer.getAlertsRegistered() ? 1 : 0;
    const unsigned char word[4] = {static_cast<unsigned char>(flag), 0, 0, 0};
    Data data(word, 4);
    if (visit(printer, connection, VisitorName::setNpaWrapMode, &data) == 0) printer.setBidiAllowed(flag == 1);
    // A printer that stays out of NPA mode answers the next request with
    // its error.
    StartNpaModeTask npaMode(&printer, connection);
    (void)npaMode.doExecute();
  } else {
    const unsigned char zeros[4] = {0, 0, 0, 0};
    Data data(zeros, 4);
    visit(printer, connection, VisitorName::setNonNpaPrinter, &data);
  }
  {
    BpdStartPrintJobTask start(&printer, connection, job);
    result = start.doExecute();
  }
  if (result == 0) {
    printer.printConnection = connection;
    printer.changeCount(*connection, 1);
    printer.setState(BpdPrinterPrinting::instance());
    printer.firstWriteDone = false;
  } else {
    connection->close();
  }
  printer.releaseConnection(connection);
  trace.setResult(result);
  return result;
}

DWORD BpdPrinterOpen::doExchangeNpa(BpdPrinter& printer, Data& request, Data& reply) {
  return exchangeNpa(printer, request, reply);
}
