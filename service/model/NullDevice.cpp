#include "service/model/NullDevice.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "service/model/Visitor.h"

namespace {

constexpr int kInvalidHandle = 6;

}  // namespace

NullDevice& NullDevice::getInstance() {
  static NullDevice instance;
  return instance;
}

NullDevice::NullDevice() { setName(ConnectionName::null); }

NullDevice::~NullDevice() = default;

void NullDevice::doAccept(Data& data) { data.setErrorCode(kInvalidHandle); }

void NullDevice::doAccept(Visitor& visitor) { visitor.setErrorCode(kInvalidHandle); }

void NullDevice::doWrite(Data& data) { data.setErrorCode(kInvalidHandle); }

int NullDevice::doOpen() { return kInvalidHandle; }

int NullDevice::doClose() { return kInvalidHandle; }
