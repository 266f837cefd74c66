#include "transports/usb1/hid/Usb1HidAdapterOpen.h"

#include "service/model/events/NotificationIds.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/hid/Usb1HidAdapter.h"

Usb1HidAdapterOpen& Usb1HidAdapterOpen::getInstance() {
  static Usb1HidAdapterOpen state;
  return state;
}

Usb1HidAdapterOpen::Usb1HidAdapterOpen() : Usb1HidAdapterState("Usb1HidAdapterOpen") {}

DWORD Usb1HidAdapterOpen::doOpen(Usb1HidAdapter&) {
  usb1Log(logChannelUsb1TransportHid, 2, "Usb1HidAdapterOpen::doOpen()");
  return 0;
}

DWORD Usb1HidAdapterOpen::doClose(Usb1HidAdapter& adapter) {
  usb1Log(logChannelUsb1TransportHid, 2, "Usb1HidAdapterOpen::doClose()");
  return adapter.closePanel();
}

void Usb1HidAdapterOpen::enter(Usb1HidAdapter& adapter) { adapter.notify(kHidOpened); }
