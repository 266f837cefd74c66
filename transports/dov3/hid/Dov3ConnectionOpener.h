// The visitors with which the scan session opens and closes the HID
// channel of its device: sent to the device's HID connection, they reach
// its HID session, which opens or closes its lower chain and leaves the
// result in the visitor.
#pragma once

#include "transports/dov3/core/Dov3Visitor.h"

class Dov3ConnectionOpener : public Dov3Visitor {
 public:
  Dov3ConnectionOpener();
  void doAtDov3HidSession(LinkedComponent& component, LinkedComponent* from) override;
};

class Dov3ConnectionCloser : public Dov3Visitor {
 public:
  Dov3ConnectionCloser();
  void doAtDov3HidSession(LinkedComponent& component, LinkedComponent* from) override;
};
