#include "transports/dov3/session/Dov3EscCommandLayer.h"

#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/core/Dov3WriteAll.h"

namespace {

constexpr int kSharedScope = 1;

}  // namespace

Dov3EscCommandLayer::Dov3EscCommandLayer() {
  try {
    QmxSettings settings;
    DWORD value = getEscTimeout();
    if (settings.getLongOrDefault("Dov3\\Settings\\", kTimeoutValue, value, value, kSharedScope)) setEscTimeout(value);
  } catch (...) {
    // Without the settings the time-out stays as it is.
  }
}

Dov3EscCommandLayer::~Dov3EscCommandLayer() = default;

int Dov3EscCommandLayer::doOpen() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->open() : static_cast<int>(ERROR_GEN_FAILURE);
}

int Dov3EscCommandLayer::doClose() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->close() : 0;
}

void Dov3EscCommandLayer::doWrite(Data& data) {
  std::lock_guard<std::mutex> hold(writeLock);
  dov3WriteAll(getPeer(1), data);
}

int Dov3EscCommandLayer::onConnectionLost() {
  abandonRequest();
  return 0;
}

void Dov3EscCommandLayer::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3EscCommandLayer(*this, getPeer(0));
  else visitor.doAtPrintProtocol(*this, getPeer(0));
}
