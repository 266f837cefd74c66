/*
 * Retries a job's writes after one has failed, using the same shared write as the printing state.
 * Success moves the printer back to printing, while a further failure leaves it here without a new
 * state notification. The job can also be ended or cancelled from here.
 */
#include "service/cpd/CpdPrinterPrintingError.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterPrintCanceled.h"
#include "service/cpd/CpdPrinterPrinting.h"
#include "service/model/settings/ServiceLog.h"

namespace {

constexpr DWORD kBusyPauseMs = 1000;

}  // namespace

CpdPrinterPrintingError& CpdPrinterPrintingError::instance() {
  static CpdPrinterPrintingError state;
  return state;
}

CpdPrinterStateCode CpdPrinterPrintingError::getStateCode() const { return CpdPrinterStateCode::Error; }

DWORD CpdPrinterPrintingError::doPrint(CpdPrinter& printer, Data& data) {
  logLine(printer, "CpdPrinterPrintingError::doPrint");
  printer.getJobInfo().setJobStarted(true);
  writeJobData(printer, data);
  const DWORD result = data.getErrorCode();
  // The write that recovers the job sends no first-write notification itself; the printing state
  // does that on the following write.
  if (result == 0) printer.setState(CpdPrinterPrinting::instance());
  // ERROR_INSUFFICIENT_BUFFER is the one error that waits. The pause runs inside the operation, so
  // a longer one also holds the state lock longer.
  if (result == ERROR_INSUFFICIENT_BUFFER) Sleep(kBusyPauseMs);
  return result;
}

DWORD CpdPrinterPrintingError::doEndJob(CpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterPrintingError::doEndJob(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  const DWORD result = endJob(printer);
  trace.setResult(result);
  return result;
}

DWORD CpdPrinterPrintingError::doCancelPrint(CpdPrinter& printer) {
  logLine(printer, "CpdPrinterPrintingError::doCancelPrint");
  printer.setState(CpdPrinterPrintCanceled::instance());
  return 0;
}
