#include "transports/usb1/core/NullConnectable.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "service/model/Visitor.h"

NullConnectable& NullConnectable::getInstance() {
  static NullConnectable instance;
  return instance;
}

NullConnectable::NullConnectable() { LinkedComponent::setName(ConnectionName::null); }

NullConnectable::~NullConnectable() = default;

void NullConnectable::doAccept(Data& data) { data.setErrorCode(kInvalidHandle); }

void NullConnectable::doAccept(Visitor& visitor) { visitor.setErrorCode(1); }

void NullConnectable::doWrite(Data& data) { data.setErrorCode(kInvalidHandle); }

int NullConnectable::doOpen() { return kInvalidHandle; }

int NullConnectable::doClose() { return kInvalidHandle; }

// Shared by every failed request: no caller may hang a chain under it.
bool NullConnectable::setPeer(int, LinkedComponent*) { return false; }
