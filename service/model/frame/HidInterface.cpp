#include "service/model/frame/HidInterface.h"

#include "export/Common/CriticalSectionLock.h"
#include "platform/base/base.h"
#include "service/model/frame/Hid.h"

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

DWORD HidInterface::open(DWORD clientId) {
  PNQT_REQUIRE_HID();
  return openImpl(clientId);
}

DWORD HidInterface::close(DWORD clientId) {
  PNQT_REQUIRE_HID();
  return closeImpl(clientId);
}

DWORD HidInterface::registerForReports(const ReportCallback& client) {
  PNQT_REQUIRE_HID();
  return registerForReportsImpl(client);
}

DWORD HidInterface::unregisterForReports(DWORD clientId) {
  PNQT_REQUIRE_HID();
  return unregisterForReportsImpl(clientId);
}

DWORD HidInterface::setByteArray(DWORD clientId, const char* key, const Data& value) {
  PNQT_REQUIRE_HID();
  return setByteArrayImpl(clientId, key, value);
}

DWORD HidInterface::setLong(DWORD clientId, const char* key, LONG value) {
  PNQT_REQUIRE_HID();
  return setLongImpl(clientId, key, value);
}

DWORD HidInterface::setString(DWORD clientId, const char* key, const char* value) {
  PNQT_REQUIRE_HID();
  return setStringImpl(clientId, key, value);
}

DWORD HidInterface::setTransportString(const std::string& text) {
  PNQT_REQUIRE_HID();
  return setTransportStringImpl(text);
}

DWORD HidInterface::getCurrentState(LONG& state) {
  PNQT_REQUIRE_HID();
  return getCurrentStateImpl(state);
}

DWORD HidInterface::openImpl(DWORD clientId) {
  const DWORD result = device->doOpen();
  if (result != 0) return result;
  countOpen(clientId);
  return 0;
}

DWORD HidInterface::closeImpl(DWORD clientId) {
  {
    CriticalSectionLock guard(lock);
    if (lookAtClose(clientId) == CloseStep::NotOpen) return 1;
    countClose(clientId);
  }
  return device->doClose();
}

DWORD HidInterface::registerForReportsImpl(const ReportCallback& client) { return device->doRegisterForReports(client); }

DWORD HidInterface::unregisterForReportsImpl(DWORD clientId) { return device->doUnregisterForReports(clientId); }

DWORD HidInterface::setByteArrayImpl(DWORD, const char* key, const Data& value) {
  return device->setByteArray(key, value);
}

DWORD HidInterface::setLongImpl(DWORD, const char* key, LONG value) { return device->setLong(key, value); }

DWORD HidInterface::setStringImpl(DWORD, const char* key, const char* value) { return device->setString(key, value); }

DWORD HidInterface::setTransportStringImpl(const std::string& text) {
  device->setTransportString(text);
  return 0;
}

DWORD HidInterface::getCurrentStateImpl(LONG& state) { return device->doGetCurrentState(state); }
