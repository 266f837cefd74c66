#include "transports/usb1/print/endpoints/Usb1PrintAdapterOpen.h"

#include "export/Common/Data.h"
#include "platform/base/errornames.h"
#include "service/model/plugins/BorrowedData.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapterClosed.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"

#include <algorithm>
#include <optional>

Usb1PrintAdapterOpen& Usb1PrintAdapterOpen::getInstance() {
  static Usb1PrintAdapterOpen state;
  return state;
}

Usb1PrintAdapterOpen::Usb1PrintAdapterOpen() : Usb1PrintAdapterState("Usb1PrintAdapterOpen") {}

void Usb1PrintAdapterOpen::write(Usb1PrintAdapter& adapter, Data& data, unsigned timeout) {
  writeThrough(adapter, data, timeout, true);
}

void Usb1PrintAdapterOpen::doWrite(Usb1PrintAdapter& adapter, Data& data) { writeThrough(adapter, data, 0, false); }

void Usb1PrintAdapterOpen::writeThrough(Usb1PrintAdapter& adapter, Data& data, unsigned timeout, bool timed) {
  // Every piece of a job passes here: the trace is made only when its
  // level is on.
  std::optional<FunctionTrace> trace;
  if (usb1LogEnabled(logChannelUsb1Transport, 4)) {
    std::string name = "Usb1PrintAdapterOpen::doWrite(dataSize=" + std::to_string(data.size());
    if (timed) name += ", timeout=" + std::to_string(timeout);
    trace.emplace(usb1Logger(), &logChannelUsb1Transport, name + ")", 4, true);
  }
  if (!openEndpoint(adapter, data)) return;
  const DWORD rc = timed ? adapter.writeEndpoint_->write(data, timeout) : adapter.writeEndpoint_->write(data);
  data.setErrorCode(rc);
  if (rc != 0) {
    // Without the trace the line still goes out at level 8, as an idle
    // trace writes it.
    if (!trace) trace.emplace(usb1Logger(), &logChannelUsb1Transport, std::string(), 4, false);
    trace->log("Error writing, rc=" + std::to_string(rc));
    // The next write opens the pipe afresh (on the path the reader may
    // have found by then).
    closeEndpoint(adapter);
  }
}

bool Usb1PrintAdapterOpen::openEndpoint(Usb1PrintAdapter& adapter, Data& data) {
  if (!adapter.writeEndpoint_) {
    usb1Log(logChannelUsb1Transport, 1, "Usb1PrintAdapterOpen::openEndpoint(): WriteEndPoint pointer is NULL.");
    data.setTransferred(0);
    data.setErrorCode(ERROR_INTERNAL_ERROR);
    return false;
  }
  // The pipe stays open between writes while the adapter is open: opening
  // it for every piece would cost more than the piece's transfer.
  if (adapter.writeEndpoint_->getFileHandle() != INVALID_HANDLE_VALUE) return true;
  const DWORD rc = adapter.writeEndpoint_->open();
  if (rc != 0) {
    data.setErrorCode(rc);
    data.setTransferred(0);
    usb1Log(logChannelUsb1Transport, 8,
            [&] { return "Usb1PrintAdapterOpen::openEndpoint(): Error opening Write handle." + std::to_string(rc); });
    return false;
  }
  return true;
}

void Usb1PrintAdapterOpen::closeEndpoint(Usb1PrintAdapter& adapter) {
  const DWORD rc = adapter.writeEndpoint_->close();
  if (rc != 0)
    usb1Log(logChannelUsb1Transport, 8, [&] {
      return "Usb1PrintAdapterOpen::closeEndpoint(): Error closing Write handle, rc=" + std::to_string(rc) + ".";
    });
}

DWORD Usb1PrintAdapterOpen::doOpen(Usb1PrintAdapter&) {
  usb1Log(logChannelUsb1Transport, 8, "Usb1PrintAdapterOpen::doOpen: no op rc=" + platform::errorName(ERROR_SUCCESS));
  return 0;
}

DWORD Usb1PrintAdapterOpen::doClose(Usb1PrintAdapter& adapter) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintAdapterOpen::doClose: "; });
  adapter.changeState(Usb1PrintAdapterClosed::getInstance());
  adapter.setContinueReadingOff();
  // The device sends the packet back on the read pipe, which ends the
  // reader's pending read; the result does not matter.
  // A stalled write pipe must not hold the close: the packet gets a
  // time-out of its own.
  // A device that took part of it gets the rest: a packet cut short would
  // spoil what the device reads next.
  const int size = static_cast<int>(sizeof Usb1PrintAdapter::kReadBreak);
  int sent = 0;
  DWORD error = 0;
  while (error == 0 && sent < size) {
    BorrowedData rest(Usb1PrintAdapter::kReadBreak + sent, size - sent);
    writeThrough(adapter, rest, Usb1PrintAdapter::kReadBreakWriteWait, true);
    const int written = std::clamp(rest.getTransferred(), 0, size - sent);
    sent += written;
    error = rest.getErrorCode() != 0 ? rest.getErrorCode() : (written == 0 ? ERROR_WRITE_FAULT : 0);
  }
  // A packet that did not go out whole (the printer is gone) brings no
  // echo: the reader is not waited for.
  const bool echoComing = error == 0;
  if (adapter.writeEndpoint_) closeEndpoint(adapter);
  adapter.writeEndpoint_.reset();
  adapter.stopReading(echoComing);
  adapter.readEndpoint_.reset();
  trace.setResult(0);
  return 0;
}
