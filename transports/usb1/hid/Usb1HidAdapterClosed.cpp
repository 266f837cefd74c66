/*
 * Sends an open to the adapter's openPanel and answers a close with 0; one instance serves all
 * adapters, so the adapter comes with each call.
 */
#include "transports/usb1/hid/Usb1HidAdapterClosed.h"

#include "transports/usb1/hid/Usb1HidAdapter.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1HidAdapterClosed& Usb1HidAdapterClosed::getInstance() {
  static Usb1HidAdapterClosed state;
  return state;
}

Usb1HidAdapterClosed::Usb1HidAdapterClosed() : Usb1HidAdapterState("Usb1HidAdapterClosed") {}

DWORD Usb1HidAdapterClosed::doOpen(Usb1HidAdapter& adapter) { return adapter.openPanel(); }

DWORD Usb1HidAdapterClosed::doClose(Usb1HidAdapter&) {
  usb1Log(logChannelUsb1TransportHid, 2, "Usb1HidAdapterClosed::doClose()");
  return 0;
}
