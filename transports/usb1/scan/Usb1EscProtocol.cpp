#include "transports/usb1/scan/Usb1EscProtocol.h"

#include "transports/usb1/core/Usb1Visitor.h"

Usb1EscProtocol::Usb1EscProtocol() = default;

Usb1EscProtocol::~Usb1EscProtocol() = default;

void Usb1EscProtocol::doAccept(Visitor& visitor) {
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1EscProtocol(*this, getPeer(0));
  else
    visitor.doAtPrintProtocol(*this, getPeer(0));
}
