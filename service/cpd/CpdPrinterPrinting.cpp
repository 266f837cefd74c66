/*
 * Runs a job's normal course: it writes the data, announces the first write and picks the next
 * state. The writing and the end of the job are shared code in CpdPrinterState; what is added here
 * is the notifications and the moves to the error and cancelled states.
 */
#include "service/cpd/CpdPrinterPrinting.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterPrintCanceled.h"
#include "service/cpd/CpdPrinterPrintingError.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/ServiceLog.h"

CpdPrinterPrinting& CpdPrinterPrinting::instance() {
  static CpdPrinterPrinting state;
  return state;
}

CpdPrinterStateCode CpdPrinterPrinting::getStateCode() const { return CpdPrinterStateCode::Printing; }

void CpdPrinterPrinting::doEnterState(CpdPrinter& printer) {
  CpdPrinterState::doEnterState(printer);
  // Cleared on each entry, so a job that comes back from the error state announces its next write
  // again.
  printer.setFirstDataNotified(false);
}

DWORD CpdPrinterPrinting::doPrint(CpdPrinter& printer, Data& data) {
  printer.getJobInfo().setJobStarted(true);
  writeJobData(printer, data);
  if (!printer.getFirstDataNotified()) {
    printer.setFirstDataNotified(true);
    printer.sendNotification(kFirstWrite);
  }
  const DWORD result = data.getErrorCode();
  // Comes after the first-write notification, so clients hear of the write before they hear of the
  // error state.
  if (result != 0) printer.setState(CpdPrinterPrintingError::instance());
  return result;
}

DWORD CpdPrinterPrinting::doEndJob(CpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterPrinting::doEndJob(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  printer.sendNotification(kEndJobRequested);
  const DWORD result = endJob(printer);
  trace.setResult(result);
  return result;
}

DWORD CpdPrinterPrinting::doCancelPrint(CpdPrinter& printer) {
  logLine(printer, "CpdPrinterPrinting::doCancelPrint");
  // The job is not ended here: the print connection stays open until the client calls doEndJob.
  printer.setState(CpdPrinterPrintCanceled::instance());
  return 0;
}

void CpdPrinterPrinting::setBidiAllowed(CpdPrinter& printer, bool allowed) { printer.setBidiAllowed(allowed); }
