/*
 * Takes an adapter from closed to open: three end points are built on its device record and opened
 * in turn, then handed over, and the readers start. Until all three are open they belong to local
 * pointers, so a failure leaves the adapter closed and a later open can try again. The adapter
 * calls in with its mutex held. A write in this state falls to the base class, which refuses it.
 */
#include "transports/usb1/scan/Usb1BpdScanAdapterClosed.h"

#include <new>

#include "transports/usb1/scan/Usb1BpdScanAdapter.h"
#include "transports/usb1/scan/Usb1BpdScanAdapterOpen.h"
#include "transports/usb1/scan/Usb1BpdScanControlReadEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanControlWriteEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanDataReadEndPoint.h"
#include "transports/usb1/core/Usb1Log.h"

// One instance serves all adapters; it keeps no connection data, since that lives in the adapter
// passed to each call.
Usb1BpdScanAdapterClosed& Usb1BpdScanAdapterClosed::getInstance() {
  static Usb1BpdScanAdapterClosed state;
  return state;
}

Usb1BpdScanAdapterClosed::Usb1BpdScanAdapterClosed() : Usb1BpdScanAdapterState("Usb1BpdScanAdapterClosed") {}

DWORD Usb1BpdScanAdapterClosed::doOpen(Usb1BpdScanAdapter& adapter) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterClosed::doOpen: "; });
  auto fail = [&](const char* text, DWORD rc) {
    trace.log(text);
    trace.setResult(rc);
    return rc;
  };
  // The nothrow form gives null when memory runs out, which becomes a return code below instead of
  // an exception.
  std::unique_ptr<Usb1BpdScanControlWriteEndPoint> writer(new (std::nothrow)
                                                              Usb1BpdScanControlWriteEndPoint(adapter.device));
  if (!writer) {
    usb1Log(logChannelUsb1Transport, 1, "Error getting memory for Usb1WriteEndPoint.");
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  DWORD rc = writer->open();
  if (rc != 0) return fail("Error opening usb1ScanControlWriteEndPoint.", rc);
  // The control write pipe is opened around each write; this open only
  // proves that it can be.
  writer->doClose();

  std::unique_ptr<Usb1BpdScanControlReadEndPoint> control(new (std::nothrow)
                                                              Usb1BpdScanControlReadEndPoint(adapter.device));
  if (!control) {
    usb1Log(logChannelUsb1Transport, 1, "Error getting memory for Usb1ReadEndPoint.");
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  // The settle time is copied now, so a later setPauses reaches the next open's end point and not
  // this one.
  control->setSettleTime(adapter.controlSettleTime);
  rc = control->open();
  if (rc != 0) return fail("Error opening usb1ScanControlReadEndPoint.", rc);

  std::unique_ptr<Usb1BpdScanDataReadEndPoint> data(new (std::nothrow) Usb1BpdScanDataReadEndPoint(adapter.device));
  if (!data) {
    // The control pipe is already open at this point, so each failure from here on closes it
    // before returning.
    control->close();
    usb1Log(logChannelUsb1Transport, 1, "Error getting memory for Usb1ScanDataReadEndPoint.");
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  rc = data->open();
  if (rc != 0) {
    control->close();
    return fail("Error opening usb1ScanDataReadEndPoint.", rc);
  }
  // The end points must be in place before startReading: each reader thread fetches its pointer
  // once, when it starts, and ends at once if that is null.
  adapter.writeEndpoint_ = std::move(writer);
  adapter.controlReadEndpoint_ = std::move(control);
  adapter.readEndpoint_ = std::move(data);
  adapter.startReading();
  // The mutex is still held by the adapter's doOpen, so no write can see the new state before the
  // end points are set; changeState takes the same mutex again, which its holder may do.
  adapter.changeState(Usb1BpdScanAdapterOpen::getInstance());
  trace.setResult(0);
  return 0;
}

// Closing an adapter that is not open succeeds, so a repeated close is harmless.
DWORD Usb1BpdScanAdapterClosed::doClose(Usb1BpdScanAdapter&) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterClosed::doClose: "; });
  trace.setResult(0);
  return 0;
}
