#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointState.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "platform/base/errornames.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1PrintWriteEndPointState::Usb1PrintWriteEndPointState(const std::string& name) : name(name) {}

Usb1PrintWriteEndPointState::~Usb1PrintWriteEndPointState() = default;

void Usb1PrintWriteEndPointState::enter(Usb1PrintWriteEndPoint&) {}

DWORD Usb1PrintWriteEndPointState::doOpen(Usb1PrintWriteEndPoint&) {
  usb1Log(
      logChannelUsb1Transport, 8,
      "Usb1PrintWriteEndPointState::doOpen: default method, rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  return 1;
}

DWORD Usb1PrintWriteEndPointState::doClose(Usb1PrintWriteEndPoint&) {
  usb1Log(
      logChannelUsb1Transport, 8,
      "Usb1PrintWriteEndPointState::doClose: default method, rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  return 1;
}

DWORD Usb1PrintWriteEndPointState::doWrite(Usb1PrintWriteEndPoint&, Data& data, unsigned) {
  usb1Log(logChannelUsb1Transport, 8,
          "Usb1PrintWriteEndPointState::doWrite(timeout): default method, rc=" +
              platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  data.setErrorCode(ERROR_INVALID_FUNCTION);
  return 1;
}

DWORD Usb1PrintWriteEndPointState::doWrite(Usb1PrintWriteEndPoint&, Data& data) {
  usb1Log(
      logChannelUsb1Transport, 8,
      "Usb1PrintWriteEndPointState::doWrite: default method, rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  data.setErrorCode(ERROR_INVALID_FUNCTION);
  return 1;
}
