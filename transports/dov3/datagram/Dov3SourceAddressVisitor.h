// Carries the source of an accepted HID report up from the UDP listener, so
// that the report listener above knows which device sent it.
#pragma once

#include "transports/dov3/core/Dov3Visitor.h"

class Dov3SourceAddressVisitor : public Dov3Visitor {
 public:
  Dov3SourceAddressVisitor(ULONG address, USHORT port) : Dov3Visitor("SourceAddress"), address(address), port(port) {}
  ULONG getAddress() const { return address; }
  USHORT getPort() const { return port; }

 private:
  ULONG address;
  USHORT port;
};
