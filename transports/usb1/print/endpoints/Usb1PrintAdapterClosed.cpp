/*
 * Brings a closed print adapter to the open state, or returns an error and leaves it closed. The
 * one shared state object keeps nothing about an adapter; pipes and reader thread belong to the
 * adapter passed in, whose doOpen and doClose call here with its mutex held.
 */
#include "transports/usb1/print/endpoints/Usb1PrintAdapterClosed.h"

#include "platform/base/errornames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapterOpen.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"

#include <new>

Usb1PrintAdapterClosed& Usb1PrintAdapterClosed::getInstance() {
  static Usb1PrintAdapterClosed state;
  return state;
}

Usb1PrintAdapterClosed::Usb1PrintAdapterClosed() : Usb1PrintAdapterState("Usb1PrintAdapterClosed") {}

DWORD Usb1PrintAdapterClosed::doOpen(Usb1PrintAdapter& adapter) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintAdapterClosed::doOpen: "; });
  // Both endpoints stay in local pointers until both are open, so a failed open leaves the
  // adapter's own pointers untouched.
  std::unique_ptr<Usb1PrintWriteEndPoint> writer(new (std::nothrow) Usb1PrintWriteEndPoint(adapter.device));
  if (!writer) {
    usb1Log(logChannelUsb1Transport, 1, "Error getting memory for Usb1PrintWriteEndPoint.");
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  DWORD rc = writer->open();
  if (rc != 0) {
    trace.log("Error opening writeEndPoint.");
    trace.setResult(rc);
    return rc;
  }
  // The write pipe stays open while the adapter is; a failed write closes
  // it and the next write opens it again.
  std::unique_ptr<Usb1PrintReadEndPoint> reader(new (std::nothrow) Usb1PrintReadEndPoint(adapter.device));
  if (!reader) {
    usb1Log(logChannelUsb1Transport, 1, "Error getting memory for Usb1PrintReadEndPoint.");
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  rc = reader->open();
  if (rc != 0) {
    writer->close();
    trace.log("Error opening usb1ReadEndPoint.");
    trace.setResult(rc);
    return rc;
  }
  adapter.writeEndpoint_ = std::move(writer);
  adapter.readEndpoint_ = std::move(reader);
  // The endpoints must be in place before this call: the new thread runs the adapter's read, which
  // returns at once when it finds no read endpoint.
  adapter.startReading();
  adapter.changeState(Usb1PrintAdapterOpen::getInstance());
  trace.setResult(0);
  return 0;
}

// Closing twice counts as success.
DWORD Usb1PrintAdapterClosed::doClose(Usb1PrintAdapter&) {
  usb1Log(logChannelUsb1Transport, 8,
          "Usb1PrintAdapterClosed::doClose: no op rc=" + platform::errorName(ERROR_SUCCESS) + ".");
  return 0;
}
