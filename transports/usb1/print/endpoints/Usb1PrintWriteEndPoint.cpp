/*
 * Passes open, close and both kinds of write to the current state, and gives the states the means
 * to switch state and release the pipe. The end point starts in Closed, and the handle and event
 * belong to it, not to the shared state objects.
 */
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"

#include "export/Common/Event.h"
#include "platform/files/files.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointClosed.h"

Usb1PrintWriteEndPoint::Usb1PrintWriteEndPoint(const UsbDevice& device) : UsbDevice(device) {
  changeState(Usb1PrintWriteEndPointClosed::getInstance());
}

Usb1PrintWriteEndPoint::~Usb1PrintWriteEndPoint() {
  // An owner that forgot to close must not leak the pipe.
  closeHandle();
}

DWORD Usb1PrintWriteEndPoint::open() { return state->doOpen(*this); }

DWORD Usb1PrintWriteEndPoint::close() { return state->doClose(*this); }

DWORD Usb1PrintWriteEndPoint::write(Data& data) { return state->doWrite(*this, data); }

DWORD Usb1PrintWriteEndPoint::write(Data& data, unsigned timeout) { return state->doWrite(*this, data, timeout); }

void Usb1PrintWriteEndPoint::changeState(Usb1PrintWriteEndPointState& next) {
  usb1Log(logChannelUsb1Transport, 8, [&] { return "Usb1PrintWriteEndPoint::changeState(" + next.getName() + "): "; });
  state = &next;
  state->enter(*this);
}

// Overwrites the device record only; an open handle goes on pointing to the device it was opened
// on.
void Usb1PrintWriteEndPoint::updateRecord(const UsbDevice& device) { UsbDevice::operator=(device); }

DWORD Usb1PrintWriteEndPoint::closeHandle() {
  // Nothing to release counts as success, so the destructor may call this after a normal close.
  if (handle == INVALID_HANDLE_VALUE) return ERROR_SUCCESS;
  const DWORD result = CloseHandle(handle) ? ERROR_SUCCESS : GetLastError();
  // A handle that could not be closed is not used again either.
  handle = INVALID_HANDLE_VALUE;
  // Released only after the handle it served; an early return above leaves it alone.
  writeEvent.reset();
  return result;
}
