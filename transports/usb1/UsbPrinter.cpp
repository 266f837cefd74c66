#include "transports/usb1/UsbPrinter.h"

#include "export/Common/PersistenceStore.h"
#include "service/PropertyKeys.h"
#include "service/PropertyText.h"

UsbPrinter::UsbPrinter() { setUsbName("UsbPrinter"); }

UsbPrinter::UsbPrinter(const std::string& attributes) : UsbDevice(attributes) { setUsbName("UsbPrinter"); }

std::string UsbPrinter::getStoredSerialNumber() const {
  std::string record;
  try {
    // A store object of its own for this one read: the process-wide one may
    // be in use on other threads and must not be destroyed under them.
    PersistenceStore store;
    if (store.getEntry("PrinterStore", static_cast<unsigned>(getHandle()), record) != 0) return {};
  } catch (...) {
    return {};
  }
  std::string serialNumber;
  if (getStringProperty(record, PropertyKey::SerialNumber, serialNumber) != 0) return {};
  return serialNumber;
}
