#include "transports/usb1/hid/Usb1HidAdapterOpenError.h"

#include "service/model/events/NotificationIds.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/hid/Usb1HidAdapter.h"

Usb1HidAdapterOpenError& Usb1HidAdapterOpenError::getInstance() {
  static Usb1HidAdapterOpenError state;
  return state;
}

Usb1HidAdapterOpenError::Usb1HidAdapterOpenError() : Usb1HidAdapterState("Usb1HidAdapterOpenError") {}

DWORD Usb1HidAdapterOpenError::doOpen(Usb1HidAdapter& adapter) {
  usb1Log(logChannelUsb1TransportHid, 2, "Usb1HidAdapterOpenError::doOpen()");
  // A reader that is looking for the panel brings it back by itself; after
  // a failed first open nothing is looking, and answering 0 would leave the
  // caller holding a panel that never reports.
  if (adapter.isReading()) return 0;
  return adapter.openPanel();
}

DWORD Usb1HidAdapterOpenError::doClose(Usb1HidAdapter& adapter) {
  usb1Log(logChannelUsb1TransportHid, 2, "Usb1HidAdapterOpenError::doClose()");
  return adapter.closePanel();
}

void Usb1HidAdapterOpenError::enter(Usb1HidAdapter& adapter) { adapter.notify(kHidOpenError); }
