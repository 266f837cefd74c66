#include "service/cpd/CpdPrinterPrinting.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterPrintCanceled.h"
#include "service/cpd/CpdPrinterPrintingError.h"
#include "service/model/ServiceLog.h"

#include <cstring>

namespace {

constexpr unsigned char kEndOfJobMarker[] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
constexpr int kMarkerSize = sizeof kEndOfJobMarker;
constexpr DWORD kFirstData = 5;
constexpr DWORD kJobEnding = 6;
constexpr int kNoConnection = 6;

}  // namespace

CpdPrinterPrinting& CpdPrinterPrinting::instance() {
  static CpdPrinterPrinting state;
  return state;
}

bool CpdPrinterPrinting::endsWithEndOfJobMarker(const Data& data) {
  return data.size() >= kMarkerSize &&
         std::memcmp(data.getBuffer() + data.size() - kMarkerSize, kEndOfJobMarker, kMarkerSize) == 0;
}

LONG CpdPrinterPrinting::getStateCode() const { return 1; }

void CpdPrinterPrinting::doEnterState(CpdPrinter& printer) {
  CpdPrinterState::doEnterState(printer);
  printer.setFirstDataNotified(false);
}

unsigned CpdPrinterPrinting::doPrint(CpdPrinter& printer, Data& data) {
  PrintJobInfo& job = printer.getJobInfo();
  job.setJobStarted(true);
  if (endsWithEndOfJobMarker(data)) {
    job.setJobComplete(true);
    if (serviceLogEnabled(logChannelServer, 8))
      serviceLog(logChannelServer, 8, "Got EOJ marker in print data, handle=" + std::to_string(printer.getHandle()));
  } else if (job.getJobComplete()) {
    job.setJobComplete(false);
  }
  data.setResultCode(0);
  data.setTransferredCount(0);
  if (LinkedComponent* connection = printer.getPrintConnection()) {
    connection->doWrite(data);
  } else {
    data.setResultCode(kNoConnection);
  }
  if (!printer.getFirstDataNotified()) {
    printer.setFirstDataNotified(true);
    printer.sendNotification(kFirstData);
  }
  const int result = data.getResultCode();
  if (result != 0) printer.setState(CpdPrinterPrintingError::instance());
  return static_cast<unsigned>(result);
}

unsigned CpdPrinterPrinting::doEndJob(CpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinterPrinting::doEndJob(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  printer.sendNotification(kJobEnding);
  const unsigned result = endJob(printer);
  trace.setResult(static_cast<int>(result));
  return result;
}

unsigned CpdPrinterPrinting::doCancelPrint(CpdPrinter& printer) {
  logLine(printer, "CpdPrinterPrinting::doCancelPrint");
  printer.setState(CpdPrinterPrintCanceled::instance());
  return 0;
}

void CpdPrinterPrinting::setBidiAllowed(CpdPrinter& printer, bool allowed) { printer.setBidiAllowed(allowed); }
