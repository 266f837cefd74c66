// Carries the source of an accepted HID report up from the UDP listener:
// the DOV3 protocol on its way reassembles that source's datagrams apart
// from the others', and the report listener above learns which device sent
// the report.
#pragma once

#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/core/Dov3Visitor.h"

class Dov3SourceAddressVisitor : public Dov3Visitor {
 public:
  Dov3SourceAddressVisitor(ULONG address, USHORT port) : Dov3Visitor("SourceAddress"), address(address), port(port) {}
  ULONG getAddress() const { return address; }
  USHORT getPort() const { return port; }

  void doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) override {
    static_cast<Dov3Protocol&>(component).selectStream(address, port);
    Dov3Visitor::doAtDov3Protocol(component, from);
  }

 private:
  ULONG address;
  USHORT port;
};
