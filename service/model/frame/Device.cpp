#include "service/model/frame/Device.h"

#include "platform/base/base.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/ConnectionManager.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

namespace {

DWORD refuseReadOnly(const char* operation, const char* key) {
  serviceLog(logChannelServer, 1, std::string(operation) + " Attempt to set a ReadOnly key=" + (key ? key : ""));
  return ERROR_INVALID_PARAMETER;
}

}  // namespace

Device::Device() = default;

Device::~Device() = default;

void Device::doAccept(Visitor& visitor) { visitor.doAtDevice(*this, getPeer(0)); }

DWORD Device::getHandle() {
  if (const DWORD cached = cachedHandle.load()) return cached;
  LONG value = 0;
  if (getLongProperty(transportString, PropertyKey::Handle, value) != 0) value = 0;
  cachedHandle.store(static_cast<DWORD>(value));
  return static_cast<DWORD>(value);
}

std::string Device::getTransportString() { return transportString; }

DWORD Device::doSetByteArray(const char* key, const Data&) {
  serviceLog(logChannelServer, 1, std::string("Device::doSetByteArray called!!!, key: ") + (key ? key : ""));
  return ERROR_INTERNAL_ERROR;
}

DWORD Device::doSetLong(const char* key, LONG) {
  serviceLog(logChannelServer, 1, std::string("Device::doSetLong called!!!, key: ") + (key ? key : ""));
  return ERROR_INTERNAL_ERROR;
}

DWORD Device::doSetString(const char* key, const char*) {
  serviceLog(logChannelServer, 1, std::string("Device::doSetString called!!!, key: ") + (key ? key : ""));
  return ERROR_INTERNAL_ERROR;
}

void Device::setTransportString(std::string text) {
  transportString = std::move(text);
  cachedHandle = 0;
}

void Device::doPersist() { serviceLog(logChannelServer, 1, "Device::doPersist() called!!!"); }

void Device::doUpdate() { serviceLog(logChannelServer, 1, "Device::doUpdate() called!!!"); }

DWORD Device::onConnectionLost() { return 1; }

DWORD Device::setByteArray(const char* key, const Data& value) {
  if (!key || !isWriteableKey(key)) return refuseReadOnly("Device::setByteArray()", key);
  return doSetByteArray(key, value);
}

DWORD Device::setLong(const char* key, LONG value) {
  if (!key || !isWriteableKey(key)) return refuseReadOnly("Device::setLong()", key);
  return doSetLong(key, value);
}

DWORD Device::setString(const char* key, const char* value) {
  if (!key || !isWriteableKey(key)) return refuseReadOnly("Device::setString()", key);
  return doSetString(key, value);
}

LinkedComponent* Device::getTransportConnection(const std::string& connectionName) {
  const std::string text = getTransportString();
  ConnectionManager* manager = Transports::getInstance()->getConnectionManager(text);
  return manager->doGet(this, text, connectionName);
}

DWORD Device::releaseTransportConnection(LinkedComponent* connection) {
  ConnectionManager* manager = Transports::getInstance()->getConnectionManager(getTransportString());
  return manager->doRelease(connection);
}
