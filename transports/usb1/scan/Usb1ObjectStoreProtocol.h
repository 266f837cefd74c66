// The object-store request and reply engine of the Bpd scanner chain (top
// of it, below the core's scanner object): ObjectStoreProtocol, made known
// to the visitors (the objectStoreDataVisitor sends its requests here), and
// opening and closing the chain below with its own open count.
#pragma once

#include "transports/usb1/scan/ObjectStoreProtocol.h"

class Usb1ObjectStoreProtocol : public ObjectStoreProtocol {
 public:
  Usb1ObjectStoreProtocol();
  ~Usb1ObjectStoreProtocol() override;

  using ObjectStoreProtocol::doAccept;
  void doAccept(Visitor& visitor) override;
  // Counted open and close of the framing protocol below: the core opens
  // the chain through this component.
  DWORD doOpen() override;
  DWORD doClose() override;
};
