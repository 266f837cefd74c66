#include "transports/usb1/print/Usb1GetNpaModePrintVisitor.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1GetNpaModePrintVisitor::Usb1GetNpaModePrintVisitor(Registration registration)
    : Usb1Visitor(VisitorName::getNpaMode, registration) {}

void Usb1GetNpaModePrintVisitor::doAtUsb1NpaProtocol(LinkedComponent&, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1GetNpaModePrintVisitor::doAtUsb1Adapter: "; });
  static const unsigned char kOn[4] = {0x01, 0x00, 0x00, 0x00};
  // A data of fewer than four bytes is left as it is.
  if (Data* data = getData()) data->putBytes(kOn, 4);
  setErrorCode(0);
}

Usb1Visitor* Usb1GetNpaModePrintVisitor::clone() const { return new Usb1GetNpaModePrintVisitor(Registration::None); }
