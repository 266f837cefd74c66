// The base of the protocol components of the USB connection chains (the NPA
// and raw print protocols, the trace file protocol, the object-store engine)
// and of the ESC layers that the USB and DOV3 chains share: a linked
// component with no state of its own. It keeps every
// default of LinkedComponent and offers the forwarding operations that most
// protocols put in their slots: writes pass down to peer 1, data from the
// device passes up to peer 0, a visitor gets the generic protocol visit, and
// open and close pass down.
#pragma once

#include "service/model/frame/LinkedComponent.h"

class Protocol : public LinkedComponent {
 public:
  Protocol();
  ~Protocol() override;

 protected:
  // The lower peer's doWrite; without one the data's error code is 1359.
  void passDownWrite(Data& data);
  // The upper peer's doAccept; without one the data goes nowhere.
  void passUpAccept(Data& data);
  // The visitor's generic protocol visit with this component and peer 0.
  void acceptGenericVisit(Visitor& visitor);
  // The lower peer's doOpen and doClose; 1359 without one.
  DWORD passDownOpen();
  DWORD passDownClose();
};
