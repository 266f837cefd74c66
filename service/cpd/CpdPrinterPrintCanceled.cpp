/*
 * Keeps a cancelled job formally running while its data is thrown away. Entry empties what is
 * still queued, doPrint accepts and drops what the client goes on sending, and doEndJob runs the
 * shared end of job, which returns the printer to open.
 */
#include "service/cpd/CpdPrinterPrintCanceled.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdPrinter.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/ServiceLog.h"
#include "service/print/FlushPrintDataTask.h"

CpdPrinterPrintCanceled& CpdPrinterPrintCanceled::instance() {
  static CpdPrinterPrintCanceled state;
  return state;
}

CpdPrinterStateCode CpdPrinterPrintCanceled::getStateCode() const { return CpdPrinterStateCode::Printing; }

// Replaces the base entry without calling it, so clients get kJobCanceled and no state code.
void CpdPrinterPrintCanceled::doEnterState(CpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterPrintCanceled::doEnterState(handle=" + std::to_string(printer.getHandle()) + ")", 2,
                      true);
  if (printer.getUseWriter()) printer.getWriter().purge();
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::print);
  {
    FlushPrintDataTask task(&printer, connection);
    // The flush result is ignored: the cancel stands even if the flush fails.
    task.doExecute();
  }
  printer.releaseConnection(connection);
  printer.sendNotification(kJobCanceled);
}

DWORD CpdPrinterPrintCanceled::doPrint(CpdPrinter& printer, Data& data) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterPrintCanceled::doPrint(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  // Must precede consume, which shrinks the data: for 4096 bytes the count is 4096, whereas read
  // afterwards the size would be 0.
  data.setTransferred(data.size());
  data.consume(data.size(), false);
  trace.setResult(0);
  return 0;
}

DWORD CpdPrinterPrintCanceled::doEndJob(CpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterPrintCanceled::doEndJob(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  const DWORD result = endJob(printer);
  trace.setResult(result);
  return result;
}
