/*
 * Carries out reads on the open pipe and closes it. Each read goes into the end point's own
 * buffer, waits without a time limit for the device or the stop event, and is then appended to the
 * caller's data. Any error, a stop included, moves the end point to Error, so the owner must close
 * and reopen it before reading again.
 */
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointOpen.h"

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "transports/usb1/core/OverlappedTransfer.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointClosed.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointError.h"

Usb1PrintReadEndPointOpen& Usb1PrintReadEndPointOpen::getInstance() {
  static Usb1PrintReadEndPointOpen state;
  return state;
}

Usb1PrintReadEndPointOpen::Usb1PrintReadEndPointOpen() : Usb1PrintReadEndPointState("Usb1PrintReadEndPointOpen") {}

DWORD Usb1PrintReadEndPointOpen::doClose(Usb1PrintReadEndPoint& endPoint) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintReadEndPointOpen::doClose: "; });
  const DWORD result = endPoint.closeHandle();
  trace.setResult(result);
  // The two states are sibling classes, so one branch is cast to the base to give the conditional
  // expression a common type.
  endPoint.changeState(result == 0
                           ? static_cast<Usb1PrintReadEndPointState&>(Usb1PrintReadEndPointClosed::getInstance())
                           : Usb1PrintReadEndPointError::getInstance());
  return result;
}

DWORD Usb1PrintReadEndPointOpen::doRead(Usb1PrintReadEndPoint& endPoint, Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintReadEndPointOpen::doRead: "; });
  // A read size of 0 would read nothing for ever.
  DWORD size = endPoint.getReadPacketSize() > 0 ? static_cast<DWORD>(endPoint.getReadPacketSize())
                                                : Usb1Settings::kDefaultReadSize;
  if (endPoint.buffer.size() < 2 * size) endPoint.buffer.resize(2 * size);
  Event* event = endPoint.readEvent.get();

  DWORD got = 0;
  // The answer if there is no event to wait on; no transfer is started then.
  DWORD result = ERROR_INVALID_HANDLE;
  if (event) {
    const OverlappedTransfer::Result transfer = OverlappedTransfer::read(
        endPoint.getFileHandle(), event->getHandle(), endPoint.buffer.data(), size, {endPoint.stopEvent, INFINITE});
    result = transfer.error;
    got = transfer.transferred;
    // After a cancel the read is over: either it completed first (and its
    // bytes count) or it ended with 995.
    const bool cancelled =
        transfer.end != OverlappedTransfer::End::Completed && transfer.end != OverlappedTransfer::End::NotStarted;
    // A stopped read that reports no error and 0 bytes becomes 995. If 12 bytes came in before the
    // cancel took hold, it stays a success and they are delivered. A read that completed by itself
    // with 0 bytes is also a success and appends nothing.
    if (result == 0 && cancelled && got == 0) result = ERROR_OPERATION_ABORTED;
  }
  if (result != 0) {
    data.setErrorCode(result);
    endPoint.changeState(Usb1PrintReadEndPointError::getInstance());
    trace.log(" ReadFile failed, lastErr=" + std::to_string(result) + ", readSize=" + std::to_string(size) + ".");
    trace.setResult(result);
    return result;
  }
  // Appended, not replaced: 3 bytes read into data that already holds 2 leave 5, and the trace
  // below then shows all 5.
  data.append(endPoint.buffer.data(), static_cast<int>(got));
  data.setErrorCode(0);
  if (trace.isEnabled())
    trace.log(" read (" + std::to_string(data.size()) + " bytes)" + hexDump(data.getBuffer(), data.size(), true));
  trace.setResult(0);
  return 0;
}
