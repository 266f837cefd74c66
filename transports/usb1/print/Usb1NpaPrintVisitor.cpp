#include "transports/usb1/print/Usb1NpaPrintVisitor.h"

#include "protocols/NpaCommand.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/Usb1NpaPrintProtocol.h"

Usb1NpaPrintVisitor::Usb1NpaPrintVisitor(Registration registration) : Usb1Visitor(VisitorName::npaData, registration) {}

void Usb1NpaPrintVisitor::doAtUsb1NpaProtocol(LinkedComponent& component, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1NpaPrintVisitor::doAtUsb1NpaProtocol: "; });
  Data* data = getData();
  if (!data) {
    setErrorCode(ERROR_INVALID_PARAMETER);
    return;
  }
  NpaCommand copy(*data);
  static_cast<Usb1NpaPrintProtocol&>(component).doWriteNpa(copy.getPacket());
  data->setErrorCode(copy.getPacket().getErrorCode());
  data->setTransferred(copy.getPacket().getTransferred());
}

Usb1Visitor* Usb1NpaPrintVisitor::clone() const { return new Usb1NpaPrintVisitor(Registration::None); }
