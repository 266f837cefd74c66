// The ESC request and reply engine of the Cpd scanner chain, below the
// session: an EscProtocol that visitors know as such ("escCommandVisitor"
// does its exchange here).
#pragma once

#include "transports/esc/EscProtocol.h"

class Usb1EscProtocol : public EscProtocol {
 public:
  Usb1EscProtocol();
  ~Usb1EscProtocol() override;

  using EscProtocol::doAccept;
  void doAccept(Visitor& visitor) override;
};
