#include "transports/daz1/connection/Daz1Visitors.h"

#include "export/Common/Data.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/protocol/Daz1Protocol.h"
#include "transports/daz1/session/Daz1NpaProtocol.h"

#include <cstring>

void Daz1CacheVisitor::doAtDaz1Protocol(LinkedComponent& component, LinkedComponent*) {
  setErrorCode(static_cast<Daz1Protocol&>(component).getCache());
}

void Daz1NpaVisitor::doAtDaz1NpaProtocol(LinkedComponent& component, LinkedComponent*) {
  auto trace = daz1Trace(2, [] { return "Daz1NpaVisitor::doAtDaz1NpaProtocol()"; });
  if (!getData()) {
    setErrorCode(ERROR_INVALID_PARAMETER);
    return;
  }
  Data request(*getData());
  setErrorCode(static_cast<Daz1NpaProtocol&>(component).exchange(request));
  getData()->setErrorCode(getErrorCode());
  trace.setResult(getErrorCode());
}

Daz1NullVisitor::Daz1NullVisitor() : Daz1NullVisitor("Daz1NullVisitor") {}

Daz1NullVisitor::Daz1NullVisitor(const std::string& name) : Daz1Visitor(name) { setErrorCode(ERROR_INVALID_FUNCTION); }

void Daz1DiscoveryVisitor::doAtDaz1Protocol(LinkedComponent& component, LinkedComponent*) {
  setErrorCode(static_cast<Daz1Protocol&>(component).discover());
}

Daz1ConfigurationVisitor::Daz1ConfigurationVisitor(const unsigned char mac[daz1::kMacSize], ULONG address,
                                                   const std::string& nickname)
    : Daz1Visitor("Daz1ConfigurationVisitor"), address(address), nickname(nickname) {
  std::memcpy(this->mac, mac, daz1::kMacSize);
}

void Daz1ConfigurationVisitor::doAtDaz1Protocol(LinkedComponent& component, LinkedComponent*) {
  setErrorCode(static_cast<Daz1Protocol&>(component).configure(mac, address, nickname));
}

Daz1NpaIpAddressVisitor::Daz1NpaIpAddressVisitor(ULONG address)
    : Daz1Visitor("Daz1SetIpAddressVisitor"), address(address) {
  setErrorCode(ERROR_WRITE_FAULT);
}

void Daz1NpaIpAddressVisitor::doAtDaz1NpaProtocol(LinkedComponent& component, LinkedComponent*) {
  const unsigned char packet[17] = {0xA5, 0x00, 0x0E, 0x50, 0xE0, 0x81, 0x00, 0x01, 0x00, 0x01, 0x05, 0x05, 0x04,
                                    static_cast<unsigned char>(address >> 24),
                                    static_cast<unsigned char>(address >> 16),
                                    static_cast<unsigned char>(address >> 8), static_cast<unsigned char>(address)};
  Data data(packet, static_cast<int>(sizeof packet));
  component.doWrite(data);
  setErrorCode(data.getErrorCode());
}
