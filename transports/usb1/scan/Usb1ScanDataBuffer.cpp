/*
 * Gathers scan bytes in the base buffer and hands them to the ESC data protocol as one block per
 * flush. The protocol pointer is set at construction and cleared only in the destructor, after the
 * last flush. A flush that finds it null drops the held bytes and returns an error.
 */
#include "transports/usb1/scan/Usb1ScanDataBuffer.h"

#include "export/Common/Data.h"
#include "transports/usb1/scan/Usb1EscDataProtocol.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1ScanDataBuffer::Usb1ScanDataBuffer(Usb1EscDataProtocol* escDataProtocol)
    : AccumulatingBufferTarget(kMaxAllowedSize, true, kMonitorInterval), escDataProtocol_(escDataProtocol) {}

Usb1ScanDataBuffer::~Usb1ScanDataBuffer() {
  auto trace = usb1Trace(2, [] { return "Usb1ScanDataBuffer::~Usb1ScanDataBuffer"; });
  endMonitorThread();
  // Must happen in this destructor: once the base destructor runs, a virtual call no longer
  // reaches this class's doFlush().
  flush();
  escDataProtocol_ = nullptr;
}

DWORD Usb1ScanDataBuffer::doFlush() {
  auto trace = usb1Trace(2, [] { return "Usb1ScanDataBuffer::doFlush: "; });
  const DWORD count = getByteCount();
  if (count == 0) {
    trace.setResult(0);
    return 0;
  }
  // Loaded once, so the null test and the call below use the same pointer.
  Usb1EscDataProtocol* protocol = escDataProtocol_.load();
  if (!protocol) {
    usb1Log(logChannelUsb1Transport, 1,
            "Usb1ScanDataBuffer::doFlush: Error: escDataProtocol_ == NULL, purging " + std::to_string(count) +
                " bytes of scan data.");
    clear();
    trace.setResult(ERROR_INVALID_FUNCTION);
    return ERROR_INVALID_FUNCTION;
  }
  Data block(getBuffer(), static_cast<int>(count));
  // Emptied before the block goes up: the layers above may write again on
  // this thread.
  clear();
  protocol->acceptForSideA(block);
  trace.setResult(0);
  return 0;
}
