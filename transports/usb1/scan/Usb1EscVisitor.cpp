#include "transports/usb1/scan/Usb1EscVisitor.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/scan/Usb1EscProtocol.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1EscVisitor::Usb1EscVisitor(Registration registration) : Usb1Visitor(VisitorName::escCommand, registration) {}

void Usb1EscVisitor::doAtUsb1EscProtocol(LinkedComponent& component, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1EscVisitor::doAtUsb1EscProtocol: "; });
  Data* data = getData();
  if (!data) {
    setErrorCode(ERROR_INVALID_PARAMETER);
    return;
  }
  Data copy(*data);
  static_cast<Usb1EscProtocol&>(component).doWriteEsc(copy);
  data->setErrorCode(copy.getErrorCode());
  data->setTransferred(copy.getTransferred());
}

Usb1Visitor* Usb1EscVisitor::clone() const { return new Usb1EscVisitor(Registration::None); }
