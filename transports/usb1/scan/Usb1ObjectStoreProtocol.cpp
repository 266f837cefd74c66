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

int Usb1ObjectStoreProtocol::doOpen() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->open() : static_cast<int>(ERROR_INTERNAL_ERROR);
}

int Usb1ObjectStoreProtocol::doClose() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->close() : static_cast<int>(ERROR_INTERNAL_ERROR);
}
