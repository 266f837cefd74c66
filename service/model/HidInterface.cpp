#include "service/model/HidInterface.h"

#include "export/Common/CriticalSectionLock.h"
#include "platform/base/base.h"
#include "service/model/Hid.h"

#define PNQT_REQUIRE_HID() \
  if (!device) return ERROR_INVALID_HANDLE

HidInterface::HidInterface() = default;

HidInterface::~HidInterface() { delete device; }

HidInterface& HidInterface::getUnbound() {
  static HidInterface unbound;
  return unbound;
}

void HidInterface::bind(Hid* hid) {
  delete device;
  device = hid;
}

int HidInterface::open(DWORD clientId) {
  PNQT_REQUIRE_HID();
  return openImpl(clientId);
}

int HidInterface::close(DWORD clientId) {
  PNQT_REQUIRE_HID();
  return closeImpl(clientId);
}

int HidInterface::registerForReports(const ReportCallback& client) {
  PNQT_REQUIRE_HID();
  return registerForReportsImpl(client);
}

int HidInterface::unregisterForReports(DWORD clientId) {
  PNQT_REQUIRE_HID();
  return unregisterForReportsImpl(clientId);
}

int HidInterface::setByteArray(DWORD clientId, const char* key, const Data& value) {
  PNQT_REQUIRE_HID();
  return setByteArrayImpl(clientId, key, value);
}

int HidInterface::setLong(DWORD clientId, const char* key, LONG value) {
  PNQT_REQUIRE_HID();
  return setLongImpl(clientId, key, value);
}

int HidInterface::setString(DWORD clientId, const char* key, const char* value) {
  PNQT_REQUIRE_HID();
  return setStringImpl(clientId, key, value);
}

int HidInterface::setTransportString(const std::string& text) {
  PNQT_REQUIRE_HID();
  return setTransportStringImpl(text);
}

int HidInterface::getCurrentState(LONG& state) {
  PNQT_REQUIRE_HID();
  return getCurrentStateImpl(state);
}

int HidInterface::openImpl(DWORD clientId) {
  const int result = device->doOpen();
  if (result != 0) return result;
  countOpen(clientId);
  return 0;
}

int HidInterface::closeImpl(DWORD clientId) {
  {
    CriticalSectionLock guard(lock);
    if (lookAtClose(clientId) == CloseStep::NotOpen) return 1;
    countClose(clientId);
  }
  return device->doClose();
}

int HidInterface::registerForReportsImpl(const ReportCallback& client) { return device->doRegisterForReports(client); }

int HidInterface::unregisterForReportsImpl(DWORD clientId) { return device->doUnregisterForReports(clientId); }

int HidInterface::setByteArrayImpl(DWORD, const char* key, const Data& value) {
  return device->setByteArray(key, value);
}

int HidInterface::setLongImpl(DWORD, const char* key, LONG value) { return device->setLong(key, value); }

int HidInterface::setStringImpl(DWORD, const char* key, const char* value) { return device->setString(key, value); }

int HidInterface::setTransportStringImpl(const std::string& text) {
  device->setTransportString(text);
  return 0;
}

int HidInterface::getCurrentStateImpl(LONG& state) { return device->doGetCurrentState(state); }
