#include "transports/dov3/session/Dov3EscCommandLayer.h"

#include "export/Common/Data.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/core/Dov3WriteAll.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"

Dov3EscCommandLayer::Dov3EscCommandLayer() { setEscTimeout(Dov3NpaProtocol::readTimeoutSetting(getEscTimeout())); }

Dov3EscCommandLayer::~Dov3EscCommandLayer() = default;

DWORD Dov3EscCommandLayer::doOpen() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->open() : ERROR_GEN_FAILURE;
}

DWORD Dov3EscCommandLayer::doClose() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->close() : 0;
}

void Dov3EscCommandLayer::doWrite(Data& data) {
  std::lock_guard<std::mutex> hold(writeLock);
  dov3WriteAll(getPeer(1), data);
}

DWORD Dov3EscCommandLayer::onConnectionLost() {
  abandonRequest();
  return 0;
}

void Dov3EscCommandLayer::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3EscCommandLayer(*this, getPeer(0));
  else visitor.doAtPrintProtocol(*this, getPeer(0));
}
