/*
 * The state of a print read end point whose handle is open. The handle, buffer and events live in
 * the end point, while this object supplies the behaviour and picks the next state: a close leads
 * to Closed or Error, and a failed or stopped read leads to Error.
 */
#include "transports/usb1/print/Usb1PrintReadEndPointOpen.h"

#include <cstring>

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/Usb1PrintReadEndPointClosed.h"
#include "transports/usb1/print/Usb1PrintReadEndPointError.h"
#include "transports/usb1/core/Usb1Settings.h"

// One instance serves every end point, so nothing about a single read may be stored in it.
Usb1PrintReadEndPointOpen& Usb1PrintReadEndPointOpen::getInstance() {
  static Usb1PrintReadEndPointOpen state;
  return state;
}

Usb1PrintReadEndPointOpen::Usb1PrintReadEndPointOpen() : Usb1PrintReadEndPointState("Usb1PrintReadEndPointOpen") {}

int Usb1PrintReadEndPointOpen::doClose(Usb1PrintReadEndPoint& endPoint) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintReadEndPointOpen::doClose: "; });
  const DWORD result = endPoint.closeHandle();
  trace.setResult(static_cast<int>(result));
  endPoint.changeState(result == 0
                           ? static_cast<Usb1PrintReadEndPointState&>(Usb1PrintReadEndPointClosed::getInstance())
                           : Usb1PrintReadEndPointError::getInstance());
  return static_cast<int>(result);
}

int Usb1PrintReadEndPointOpen::doRead(Usb1PrintReadEndPoint& endPoint, Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintReadEndPointOpen::doRead: "; });
  // A read size of 0 would read nothing for ever.
  DWORD size = endPoint.getReadPacketSize() > 0 ? static_cast<DWORD>(endPoint.getReadPacketSize())
                                                : Usb1Settings::kDefaultReadSize;
  // Grown before the read starts and never shrunk here; the buffer must not move while a read is
  // pending.
  if (endPoint.buffer.size() < 2 * size) endPoint.buffer.resize(2 * size);
  HANDLE file = endPoint.getFileHandle();
  Event* event = endPoint.readEvent.get();

  DWORD got = 0;
  // Stays the result when the end point has no read event, so that case fails like any other read
  // error.
  DWORD result = ERROR_INVALID_HANDLE;
  if (event) {
    event->reset();
    OVERLAPPED overlapped;
    std::memset(&overlapped, 0, sizeof overlapped);
    overlapped.hEvent = event->getHandle();
    if (ReadFile(file, endPoint.buffer.data(), size, &got, &overlapped)) {
      result = 0;
    } else if ((result = GetLastError()) == ERROR_IO_PENDING) {
      // The read event comes first because the lowest signalled index wins: if data and a stop
      // arrive together, the data is kept.
      const HANDLE waits[2] = {event->getHandle(), endPoint.stopEvent};
      const DWORD count = endPoint.stopEvent ? 2 : 1;
      const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, INFINITE);
      // Covers a stop as well as a failed wait. The result call below then waits for the cancelled
      // read to end, since the system may use the overlapped structure on this stack and the
      // buffer until then.
      if (woke != WAIT_OBJECT_0) CancelIo(file);
      // After a cancel the read is over: either it completed first (and its
      // bytes count) or it ended with 995.
      result = GetOverlappedResult(file, &overlapped, &got, woke == WAIT_OBJECT_0 ? FALSE : TRUE) ? 0 : GetLastError();
      // A stopped read that succeeded with 0 bytes becomes an abort, so the caller sees the stop.
      if (result == 0 && woke != WAIT_OBJECT_0 && got == 0) result = ERROR_OPERATION_ABORTED;
    }
  }
  if (result != 0) {
    data.setErrorCode(static_cast<int>(result));
    endPoint.changeState(Usb1PrintReadEndPointError::getInstance());
    trace.log(" ReadFile failed, lastErr=" + std::to_string(result) + ", readSize=" + std::to_string(size) + ".");
    trace.setResult(static_cast<int>(result));
    return static_cast<int>(result);
  }
  // Appends, so bytes already in the data stay in front.
  data.append(endPoint.buffer.data(), static_cast<int>(got));
  data.setErrorCode(0);
  if (trace.isEnabled())
    trace.log(" read (" + std::to_string(data.size()) + " bytes)" + hexDump(data.getBuffer(), data.size(), true));
  trace.setResult(0);
  return 0;
}
