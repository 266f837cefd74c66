/*
 * Refuses data, writes, visitors, open and close with fixed error codes and hands none of them on
 * to a peer.
 */
#include "transports/usb1/core/NullConnectable.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Visitor.h"

// Built on the first call and kept until the process ends. isNull compares with this one address,
// so another object of the class would not be recognised as the null connection.
NullConnectable& NullConnectable::getInstance() {
  static NullConnectable instance;
  return instance;
}

NullConnectable::NullConnectable() { LinkedComponent::setName(ConnectionName::null); }

NullConnectable::~NullConnectable() = default;

void NullConnectable::doAccept(Data& data) { data.setErrorCode(ERROR_INVALID_HANDLE); }

void NullConnectable::doAccept(Visitor& visitor) { visitor.setErrorCode(ERROR_INVALID_FUNCTION); }

void NullConnectable::doWrite(Data& data) { data.setErrorCode(ERROR_INVALID_HANDLE); }

DWORD NullConnectable::doOpen() { return ERROR_INVALID_HANDLE; }

DWORD NullConnectable::doClose() { return ERROR_INVALID_HANDLE; }

// Shared by every failed request: no caller may hang a chain under it.
bool NullConnectable::setPeer(int, LinkedComponent*) { return false; }
