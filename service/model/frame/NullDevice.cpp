#include "service/model/frame/NullDevice.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Visitor.h"

NullDevice& NullDevice::getInstance() {
  static NullDevice instance;
  return instance;
}

NullDevice::NullDevice() { setName(ConnectionName::null); }

NullDevice::~NullDevice() = default;

void NullDevice::doAccept(Data& data) { data.setErrorCode(ERROR_INVALID_HANDLE); }

void NullDevice::doAccept(Visitor& visitor) { visitor.setErrorCode(ERROR_INVALID_HANDLE); }

void NullDevice::doWrite(Data& data) { data.setErrorCode(ERROR_INVALID_HANDLE); }

DWORD NullDevice::doOpen() { return ERROR_INVALID_HANDLE; }

DWORD NullDevice::doClose() { return ERROR_INVALID_HANDLE; }
