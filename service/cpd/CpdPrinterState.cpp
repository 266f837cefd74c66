/*
 * Supplies the defaults and shared steps of the printer's states. An operation that a state does
 * not override is either counted (open, close) or refused. The states with a job share
 * writeJobData, which sends data and follows the last bytes sent to recognise the end-of-job
 * marker, and endJob, which gives up the print connection and returns the printer to open.
 */
#include "service/cpd/CpdPrinterState.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdEndPrintJobTask.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterClosed.h"
#include "service/cpd/CpdPrinterOpen.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/Printer.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr unsigned char kEndOfJobMarker[] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
constexpr int kMarkerSize = sizeof kEndOfJobMarker;

}  // namespace

CpdPrinterState::CpdPrinterState() = default;

CpdPrinterState::~CpdPrinterState() = default;

CpdPrinterStateCode CpdPrinterState::getStateCode() const { return CpdPrinterStateCode::Idle; }

void CpdPrinterState::doEnterState(CpdPrinter& printer) {
  printer.sendNotification(static_cast<DWORD>(getStateCode()));
}

DWORD CpdPrinterState::doOpen(CpdPrinter& printer) {
  printer.setOpenCount(printer.getOpenCount() + 1);
  logLine(printer, "CpdPrinterState::doOpen", " new openCount=" + std::to_string(printer.getOpenCount()));
  return 0;
}

DWORD CpdPrinterState::doClose(CpdPrinter& printer) {
  // A close at count 0 changes nothing, so the count cannot go negative.
  if (printer.getOpenCount() > 0) {
    printer.setOpenCount(printer.getOpenCount() - 1);
    if (printer.getOpenCount() == 0) printer.setState(CpdPrinterClosed::instance());
  }
  logLine(printer, "CpdPrinterState::doClose", " new openCount=" + std::to_string(printer.getOpenCount()));
  return 0;
}

DWORD CpdPrinterState::doStartJob(CpdPrinter& printer, const PrintJobInfo&) { return refuse(printer, "doStartJob"); }

DWORD CpdPrinterState::doPrint(CpdPrinter& printer, Data&) { return refuse(printer, "doPrint"); }

DWORD CpdPrinterState::doEndJob(CpdPrinter& printer) { return refuse(printer, "doEndJob"); }

DWORD CpdPrinterState::doCancelPrint(CpdPrinter& printer) { return refuse(printer, "doCancelPrint"); }

DWORD CpdPrinterState::doExchangeNpa(CpdPrinter& printer, Data&, Data&) { return refuse(printer, "doExchangeNpa"); }

// Leaves the printer unchanged. A doPrint on an open printer without a job ends here, as does a
// second doStartJob during a job. ERROR_INVALID_FUNCTION is the same 1 that is returned.
DWORD CpdPrinterState::refuse(CpdPrinter& printer, const char* operation) {
  FunctionTrace trace(
      serviceLogger(), &logChannelServer,
      std::string("CpdPrinterState::") + operation + "(handle=" + std::to_string(printer.getHandle()) + ")", 2, true);
  trace.setResult(ERROR_INVALID_FUNCTION);
  return 1;
}

DWORD CpdPrinterState::endJob(CpdPrinter& printer) {
  LinkedComponent* connection = printer.doGetConnection(ConnectionName::print);
  unsigned result = 0;
  {
    CpdEndPrintJobTask task(&printer, connection);
    // The task needs the connection still open, so it runs before the close below; its result is
    // returned but does not stop the cleanup.
    result = task.doExecute();
  }
  // Ended as far as the device lets it: no later process is to end it again.
  (void)PersistentDeviceLoader::getInstance()->removeOpenJob(printer.getHandle());
  connection->close();
  printer.changeCount(*connection, 0);
  printer.releaseConnection(connection);
  printer.setPrintConnection(nullptr);
  // Comes last, so the idle notification goes out when the print connection has already been given
  // up.
  printer.setState(CpdPrinterOpen::instance());
  return result;
}

void CpdPrinterState::writeJobData(CpdPrinter& printer, Data& data) {
  // Reset first, so that the caller reads the outcome of this write and not of an earlier one.
  data.setErrorCode(0);
  data.setTransferred(0);
  LinkedComponent* connection = printer.getPrintConnection();
  if (!connection) {
    data.setErrorCode(ERROR_INVALID_HANDLE);
    return;
  }
  // Size and start are taken before the write, because the connection consumes the data as it
  // sends.
  const int size = data.size();
  const unsigned char* start = data.getBuffer();
  // The end of the data, for when it all goes out (whatever the connection
  // does with the storage).
  const int endSize = std::min(size, kMarkerSize);
  const std::vector<unsigned char> end(start + size - endSize, start + size);
  connection->doWrite(data);
  if (Printer::isDeviceGone(data.getErrorCode())) printer.setJobChannelLost(true);
  // Counted by what was consumed: of 100 bytes with 30 left, 70 went out. The clamp keeps the
  // offsets below within the buffer.
  const int sent = std::clamp(size - data.size(), 0, size);
  // Nothing reached the device, so the tail and the job's complete flag keep their values.
  if (sent == 0) return;
  // The tail lasts across writes, so a split marker is found: 3 marker bytes ending one write and
  // 5 beginning the next make the 8. After a partial write of 70 bytes in place, the bytes at
  // offsets 62 to 69 are added.
  std::vector<unsigned char>& tail = printer.getSentTail();
  if (sent == size) {
    tail.insert(tail.end(), end.begin(), end.end());
  } else if (data.getBuffer() == start + sent) {
    // Consumed in place: the bytes that went out are still just before the
    // read position.
    tail.insert(tail.end(), start + std::max(0, sent - kMarkerSize), start + sent);
  } else {
    // Where the device's data ends is not known: no marker is assumed.
    tail.clear();
  }
  // A full tail of 8 plus 8 new bytes makes 16, of which the last 8 stay.
  if (tail.size() > static_cast<std::size_t>(kMarkerSize))
    tail.erase(tail.begin(), tail.end() - kMarkerSize);
  const bool complete = tail.size() == static_cast<std::size_t>(kMarkerSize) &&
                        std::equal(tail.begin(), tail.end(), std::begin(kEndOfJobMarker));
  PrintJobInfo& job = printer.getJobInfo();
  if (complete && !job.getJobComplete() && serviceLogEnabled(logChannelServer, 8))
    serviceLog(logChannelServer, 8, "Got EOJ marker in print data, handle=" + std::to_string(printer.getHandle()));
  // Set on each write that sent something, so data following the marker makes the job incomplete
  // again.
  job.setJobComplete(complete);
}

void CpdPrinterState::logLine(CpdPrinter& printer, const char* name, const std::string& tail) {
  if (!serviceLogEnabled(logChannelServer, 8)) return;
  serviceLog(logChannelServer, 8, std::string(name) + "(handle=" + std::to_string(printer.getHandle()) + ")" + tail);
}
