/*
 * Handles a printer that is open but idle: counted closes, the start of a job and NPA exchanges.
 * Starting a job opens the print connection, runs the start task and, by its answer, moves the
 * printer to printing or cancelled, or leaves it open. The connection stored on the printer is the
 * one later job data is written to.
 */
#include "service/cpd/CpdPrinterOpen.h"

#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterClosed.h"
#include "service/cpd/CpdPrinterPrintCanceled.h"
#include "service/cpd/CpdPrinterPrinting.h"
#include "service/cpd/CpdStartPrintJobTask.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/BidiTask.h"

CpdPrinterOpen& CpdPrinterOpen::instance() {
  static CpdPrinterOpen state;
  return state;
}

DWORD CpdPrinterOpen::doClose(CpdPrinter& printer) {
  if (printer.getOpenCount() > 0) printer.setOpenCount(printer.getOpenCount() - 1);
  logLine(printer, "CpdPrinterOpen::doClose", " new openCount=" + std::to_string(printer.getOpenCount()));
  // With two clients the count goes from 2 to 1 and the close ends here; at 0 the connection is
  // closed too.
  if (printer.getOpenCount() != 0) return 0;
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::bidi);
  const DWORD result = connection->close();
  printer.changeCount(*connection, 0);
  printer.releaseConnection(connection);
  printer.setBidiAllowed(false);
  // The printer becomes closed even if closing the connection failed; the caller still gets that
  // error.
  printer.setState(CpdPrinterClosed::instance());
  return result;
}

DWORD CpdPrinterOpen::doStartJob(CpdPrinter& printer, const PrintJobInfo& job) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterOpen::doStartJob(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  // Sent before the connection is tried, so it also goes out for a start that then fails.
  printer.sendNotification(kStartJobRequested);
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::print);
  DWORD result = connection->open();
  if (result != 0) {
    printer.releaseConnection(connection);
    trace.setResult(result);
    return result;
  }
  {
    CpdStartPrintJobTask task(&printer, connection, job);
    result = task.doExecute();
  }
  // ERROR_BAD_COMMAND (22) takes this path as well, because a refused job still needs its
  // connection until doEndJob closes it.
  if (result == 0 || result == ERROR_BAD_COMMAND) {
    printer.setPrintConnection(connection);
    printer.changeCount(*connection, 1);
    printer.setBidiAllowed(false);
    if (result == 0) {
      // Recorded until the job's end: a process that dies meanwhile leaves
      // the device in the job, and the next first open ends it there.
      PersistentDeviceLoader::logStoreFailure("CpdPrinterOpen::doStartJob",
                                              PersistentDeviceLoader::getInstance()->saveOpenJob(
                                                  printer.getHandle(), printer.getJobInfo().getPrinterJobId()));
      printer.setState(CpdPrinterPrinting::instance());
    } else {
      // The device refused the job: it counts as started, and its data is
      // discarded until the job ends.
      printer.setState(CpdPrinterPrintCanceled::instance());
      result = 0;
    }
  } else {
    // After other errors the state stays open and no print connection is stored, so a later start
    // begins afresh.
    connection->close();
  }
  printer.releaseConnection(connection);
  trace.setResult(result);
  return result;
}

// Borrows the bidi connection that the first open has opened, so it neither opens nor closes it.
DWORD CpdPrinterOpen::doExchangeNpa(CpdPrinter& printer, Data& request, Data& reply) {
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::bidi);
  DWORD result = 0;
  {
    BidiTask task(&printer, connection, &request, &reply);
    result = task.doExecute();
  }
  printer.releaseConnection(connection);
  return result;
}
