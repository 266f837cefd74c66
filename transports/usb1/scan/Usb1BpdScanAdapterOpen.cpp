/*
 * Serves an adapter whose pipes are open: a write borrows the control write pipe for its own
 * duration, and close dismantles what the closed state built. The adapter calls in with its mutex
 * held, so writes overlap neither each other nor a close.
 */
#include "transports/usb1/scan/Usb1BpdScanAdapterOpen.h"

#include "export/Common/Data.h"
#include "platform/base/errornames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/scan/Usb1BpdScanAdapter.h"
#include "transports/usb1/scan/Usb1BpdScanAdapterClosed.h"
#include "transports/usb1/scan/Usb1BpdScanControlReadEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanControlWriteEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanDataReadEndPoint.h"

// The adapter's destructor compares its state with this instance's address to learn whether it is
// open, so there must be just one.
Usb1BpdScanAdapterOpen& Usb1BpdScanAdapterOpen::getInstance() {
  static Usb1BpdScanAdapterOpen state;
  return state;
}

Usb1BpdScanAdapterOpen::Usb1BpdScanAdapterOpen() : Usb1BpdScanAdapterState("Usb1BpdScanAdapterOpen") {}

void Usb1BpdScanAdapterOpen::doWrite(Usb1BpdScanAdapter& adapter, Data& data) {
  usb1Log(logChannelUsb1Transport, 4,
          [&] { return "Usb1BpdScanAdapterOpen::doWrite(dataSize=" + std::to_string(data.size()) + ") "; });
  Usb1BpdScanControlWriteEndPoint* writer = adapter.writeEndpoint_.get();
  if (!writer) {
    usb1Log(logChannelUsb1Transport, 1, "WriteEndPoint pointer is NULL.");
    data.setTransferred(0);
    data.setErrorCode(ERROR_INTERNAL_ERROR);
    return;
  }
  DWORD rc = writer->open();
  if (rc != 0) {
    data.setTransferred(0);
    data.setErrorCode(rc);
    usb1Log(logChannelUsb1Transport, 8, [&] { return "Error opening Write handle." + std::to_string(rc); });
    return;
  }
  rc = writer->doWrite(data);
  // Set on success too, so a code left in `data` from earlier is overwritten with 0.
  data.setErrorCode(rc);
  if (rc != 0) usb1Log(logChannelUsb1Transport, 8, [&] { return "Error writing, rc=YVQ_" + platform::errorName(rc); });
  // The pipe is closed after a failed write as well, as the next write opens it again. A failing
  // close is just logged and does not change the write's outcome.
  rc = writer->doClose();
  if (rc != 0)
    usb1Log(logChannelUsb1Transport, 8,
            [&] { return "Error closing Write handle, rc=YVQ_" + platform::errorName(rc) + "."; });
}

// Opening twice succeeds and leaves the pipes and readers as they are.
DWORD Usb1BpdScanAdapterOpen::doOpen(Usb1BpdScanAdapter&) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterOpen::doOpen: "; });
  trace.setResult(0);
  return 0;
}

DWORD Usb1BpdScanAdapterOpen::doClose(Usb1BpdScanAdapter& adapter) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterOpen::doClose: "; });
  // This thread holds the mutex; a reader waiting for it gives up once reading is off, so the join
  // in stopReading can finish.
  adapter.setContinueReadingOff();
  // May go before the readers end: they touch the writer just under the mutex, after a null check.
  adapter.writeEndpoint_.reset();
  adapter.stopReading();
  // The readers use plain pointers to these two end points, so they are freed only after
  // stopReading has joined both threads.
  adapter.readEndpoint_.reset();
  adapter.controlReadEndpoint_.reset();
  adapter.changeState(Usb1BpdScanAdapterClosed::getInstance());
  trace.setResult(0);
  return 0;
}
