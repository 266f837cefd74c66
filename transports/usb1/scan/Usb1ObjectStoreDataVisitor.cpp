#include "transports/usb1/scan/Usb1ObjectStoreDataVisitor.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/scan/Usb1ObjectStoreProtocol.h"

Usb1ObjectStoreDataVisitor::Usb1ObjectStoreDataVisitor(Registration registration)
    : Usb1Visitor(VisitorName::objectStoreData, registration) {}

void Usb1ObjectStoreDataVisitor::doAtUsb1ObjectStoreProtocol(LinkedComponent& component, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1ObjectStoreDataVisitor::doAtUsb1ObjectStoreProtocol:"; });
  Data* data = getData();
  if (!data) {
    setErrorCode(ERROR_INVALID_PARAMETER);
    return;
  }
  static_cast<Usb1ObjectStoreProtocol&>(component).doWriteObjectStore(*data);
  trace.setResult(data->getErrorCode());
}

Usb1Visitor* Usb1ObjectStoreDataVisitor::clone() const {
  return new Usb1ObjectStoreDataVisitor(Registration::None);
}
