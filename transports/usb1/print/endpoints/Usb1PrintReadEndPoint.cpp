/*
 * Forwards open, close and read to the current state object and does the work the states share:
 * switching state and releasing the handle. State objects serve all end points, so the handle,
 * event and buffer are kept here. The destructor releases the handle directly, without going
 * through a state.
 */
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"

#include "export/Common/Event.h"
#include "platform/files/files.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointClosed.h"

Usb1PrintReadEndPoint::Usb1PrintReadEndPoint(const UsbDevice& device) : UsbDevice(device) {
  // Every forwarded call dereferences the state pointer, so it must be set before construction
  // ends.
  changeState(Usb1PrintReadEndPointClosed::getInstance());
}

Usb1PrintReadEndPoint::~Usb1PrintReadEndPoint() { closeHandle(); }

DWORD Usb1PrintReadEndPoint::open() { return state->doOpen(*this); }

DWORD Usb1PrintReadEndPoint::close() { return state->doClose(*this); }

DWORD Usb1PrintReadEndPoint::read(Data& data) { return state->doRead(*this, data); }

void Usb1PrintReadEndPoint::changeState(Usb1PrintReadEndPointState& next) {
  usb1Log(logChannelUsb1Transport, 8, [&] { return "Usb1PrintReadEndPoint::changeState(" + next.getName() + "): "; });
  state = &next;
  state->enter(*this);
}

// Replaces only the record; the handle and state stay, so a new device path takes effect at the
// next open.
void Usb1PrintReadEndPoint::updateRecord(const UsbDevice& device) { UsbDevice::operator=(device); }

DWORD Usb1PrintReadEndPoint::closeHandle() {
  if (handle == INVALID_HANDLE_VALUE) return ERROR_SUCCESS;
  const DWORD result = CloseHandle(handle) ? ERROR_SUCCESS : GetLastError();
  // Forgotten even when CloseHandle failed, so a second call answers 0 and cannot close a value
  // the system has since given to another object.
  handle = INVALID_HANDLE_VALUE;
  readEvent.reset();
  return result;
}
