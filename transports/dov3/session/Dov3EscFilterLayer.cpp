#include "transports/dov3/session/Dov3EscFilterLayer.h"

#include "platform/base/base.h"

Dov3EscFilterLayer::Dov3EscFilterLayer() = default;

Dov3EscFilterLayer::~Dov3EscFilterLayer() = default;

DWORD Dov3EscFilterLayer::doOpen() {
  resetStream();
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->open() : ERROR_GEN_FAILURE;
}

DWORD Dov3EscFilterLayer::doClose() {
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->close() : 0;
  // After the close no byte of the old connection comes up any more.
  resetStream();
  return result;
}

void Dov3EscFilterLayer::doAccept(Visitor& visitor) { acceptGenericVisit(visitor); }
