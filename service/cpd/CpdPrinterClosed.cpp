#include "service/cpd/CpdPrinterClosed.h"

#include "export/Common/FunctionTrace.h"
#include "platform/base/errornames.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdEndPrintJobTask.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterOpen.h"
#include "service/model/frame/PersistentDeviceLoader.h"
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
  if (result == 0) endJobLeftAtDevice(printer);
  trace.setResult(result);
  return result;
}

// A job whose process died (the server killed while a client wrote) keeps
// the device in that job: what follows would print as the rest of its cut
// page. The job is ended as a client's job is when its client dies: the
// device is flushed with NULs and gets the job's end, before anything else
// reaches it. The record stays for the next open when the print channel
// cannot be opened; the open itself succeeds either way.
void CpdPrinterClosed::endJobLeftAtDevice(CpdPrinter& printer) {
  PersistentDeviceLoader* loader = PersistentDeviceLoader::getInstance();
  LONG printerJobId = 0;
  if (loader->loadOpenJob(printer.getHandle(), printerJobId) != 0) return;
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterClosed::endJobLeftAtDevice(handle=" + std::to_string(printer.getHandle()) +
                          ") PrinterJobId=" + std::to_string(printerJobId),
                      2, true);
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::print);
  DWORD result = connection->open();
  if (result != 0) {
    serviceLog(logChannelServer, 1, [&] {
      return "CpdPrinterClosed::endJobLeftAtDevice(handle=" + std::to_string(printer.getHandle()) +
             ") the print channel does not open, the job stays open, rc=" + platform::errorName(result);
    });
    printer.releaseConnection(connection);
    trace.setResult(result);
    return;
  }
  printer.changeCount(*connection, 1);
  PrintJobInfo& job = printer.getJobInfo();
  job.setPrinterJobId(printerJobId);
  job.setJobStarted(true);
  job.setJobComplete(false);
  printer.setBidiAllowed(false);
  {
    CpdEndPrintJobTask task(&printer, connection);
    result = task.doExecute();
  }
  (void)loader->removeOpenJob(printer.getHandle());
  connection->close();
  printer.changeCount(*connection, 0);
  printer.releaseConnection(connection);
  job.setJobStarted(false);
  job.setPrinterJobId(0);
  printer.setBidiAllowed(true);
  trace.setResult(result);
}
