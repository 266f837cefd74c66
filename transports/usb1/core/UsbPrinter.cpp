#include "transports/usb1/core/UsbPrinter.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/PersistenceStore.h"
#include "service/model/frame/LinkedComponent.h"
#include "service/model/frame/Visitor.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"

#include <memory>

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

LinkedComponent* UsbPrinter::openQueryConnection(LinkedComponent& replyPort, FunctionTrace& trace) const {
  Usb1ConnectionManager* connections = Usb1ConnectionManager::getInstance();
  // The record's kind chooses the chain: "printerbidi" for a Cpd printer,
  // "printernpaBidi" for a Bpd one.
  LinkedComponent* connection = connections->forceGet(&replyPort, getAttributes(), "bidi");
  if (connection->open() != 0) {
    connections->doRelease(connection);
    trace.log("Unable to open a connection rc=\"\".");
    return nullptr;
  }
  return connection;
}

void UsbPrinter::closeQueryConnection(LinkedComponent* connection) const {
  connection->close();
  Usb1ConnectionManager::getInstance()->doRelease(connection);
}

DWORD UsbPrinter::visitWith(LinkedComponent& connection, const char* visitorName, Data& request,
                            LinkedComponent& replyPort) {
  Usb1VisitorManager* visitors = Usb1VisitorManager::getInstance();
  std::unique_ptr<Visitor, void (*)(Visitor*)> visitor(visitors->doGet(visitorName), [](Visitor* given) {
    Usb1VisitorManager::getInstance()->doRelease(given);
  });
  visitor->setData(&request);
  visitor->setTarget(&replyPort);
  connection.doAccept(*visitor);
  return visitor->getErrorCode();
}
