#include "transports/usb1/scan/Usb1ObjectStoreProtocol.h"

#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Visitor.h"

Usb1ObjectStoreProtocol::Usb1ObjectStoreProtocol() = default;

Usb1ObjectStoreProtocol::~Usb1ObjectStoreProtocol() = default;

void Usb1ObjectStoreProtocol::doAccept(Visitor& visitor) {
  auto trace = usb1Trace(2, [] { return "Usb1ObjectStoreProtocol::doAccept(Visitor): "; });
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1ObjectStoreProtocol(*this, getPeer(0));
  else
    acceptGenericVisit(visitor);
}

DWORD Usb1ObjectStoreProtocol::doOpen() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->open() : ERROR_INTERNAL_ERROR;
}

DWORD Usb1ObjectStoreProtocol::doClose() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->close() : ERROR_INTERNAL_ERROR;
}
