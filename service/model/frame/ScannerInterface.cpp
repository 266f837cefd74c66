#include "service/model/frame/ScannerInterface.h"

#include "export/Common/CriticalSectionLock.h"
#include "platform/base/base.h"
#include "service/model/frame/Scanner.h"

#define PNQT_REQUIRE_SCANNER() \
  if (!device) return ERROR_INVALID_HANDLE

ScannerInterface::ScannerInterface() = default;

ScannerInterface::~ScannerInterface() { delete device; }

ScannerInterface& ScannerInterface::getUnbound() {
  static ScannerInterface unbound;
  return unbound;
}

void ScannerInterface::bind(Scanner* scanner) {
  delete device;
  device = scanner;
}

DWORD ScannerInterface::open(DWORD clientId) {
  PNQT_REQUIRE_SCANNER();
  return openImpl(clientId);
}

DWORD ScannerInterface::close(DWORD clientId) {
  PNQT_REQUIRE_SCANNER();
  return closeImpl(clientId);
}

DWORD ScannerInterface::startJob(DWORD clientId, const char* parameters) {
  PNQT_REQUIRE_SCANNER();
  return startJobImpl(clientId, parameters);
}

DWORD ScannerInterface::endJob(DWORD clientId) {
  PNQT_REQUIRE_SCANNER();
  return endJobImpl(clientId);
}

DWORD ScannerInterface::cancelJob(DWORD clientId) {
  PNQT_REQUIRE_SCANNER();
  return cancelJobImpl(clientId);
}

DWORD ScannerInterface::exchangeData(DWORD clientId, Data& request, Data& reply) {
  PNQT_REQUIRE_SCANNER();
  return exchangeDataImpl(clientId, request, reply);
}

DWORD ScannerInterface::exchangeData(DWORD clientId, Data& data) {
  PNQT_REQUIRE_SCANNER();
  return exchangeDataImpl(clientId, data);
}

DWORD ScannerInterface::registerForAsyncData(const AlertClient& client) {
  PNQT_REQUIRE_SCANNER();
  return registerForAsyncDataImpl(client);
}

DWORD ScannerInterface::unregisterForAsyncData(DWORD clientId) {
  PNQT_REQUIRE_SCANNER();
  return unregisterForAsyncDataImpl(clientId);
}

DWORD ScannerInterface::setByteArray(DWORD clientId, const char* key, const Data& value) {
  PNQT_REQUIRE_SCANNER();
  return setByteArrayImpl(clientId, key, value);
}

DWORD ScannerInterface::setLong(DWORD clientId, const char* key, LONG value) {
  PNQT_REQUIRE_SCANNER();
  return setLongImpl(clientId, key, value);
}

DWORD ScannerInterface::setString(DWORD clientId, const char* key, const char* value) {
  PNQT_REQUIRE_SCANNER();
  return setStringImpl(clientId, key, value);
}

DWORD ScannerInterface::setTransportString(const std::string& text) {
  PNQT_REQUIRE_SCANNER();
  return setTransportStringImpl(text);
}

DWORD ScannerInterface::getCurrentState(LONG& state) {
  PNQT_REQUIRE_SCANNER();
  return getCurrentStateImpl(state);
}

DWORD ScannerInterface::openImpl(DWORD clientId) {
  const DWORD result = device->doOpen();
  if (result != 0) return result;
  countOpen(clientId);
  return 0;
}

DWORD ScannerInterface::closeImpl(DWORD clientId) {
  {
    CriticalSectionLock guard(lock);
    if (lookAtClose(clientId) == CloseStep::NotOpen) return 1;
    countClose(clientId);
  }
  return device->doClose();
}

DWORD ScannerInterface::startJobImpl(DWORD clientId, const char* parameters) {
  CriticalSectionLock guard(lock);
  if (jobOwner != 0) return ERROR_ACCESS_DENIED;
  const DWORD result = device->doStartJob(clientId, parameters);
  if (result == 0) jobOwner = clientId;
  return result;
}

DWORD ScannerInterface::endJobImpl(DWORD clientId) {
  CriticalSectionLock guard(lock);
  if (jobOwner != clientId || clientId == 0) return ERROR_ACCESS_DENIED;
  const DWORD result = device->doEndJob(clientId);
  jobOwner = 0;
  return result;
}

DWORD ScannerInterface::cancelJobImpl(DWORD clientId) { return device->doCancelJob(clientId); }

DWORD ScannerInterface::exchangeDataImpl(DWORD clientId, Data& request, Data& reply) {
  return device->doExchangeData(clientId, request, reply);
}

DWORD ScannerInterface::exchangeDataImpl(DWORD clientId, Data& data) { return device->doExchangeData(clientId, data); }

DWORD ScannerInterface::registerForAsyncDataImpl(const AlertClient& client) {
  return device->doRegisterForAsyncData(client);
}

DWORD ScannerInterface::unregisterForAsyncDataImpl(DWORD clientId) { return device->doUnregisterForAsyncData(clientId); }

DWORD ScannerInterface::setByteArrayImpl(DWORD, const char* key, const Data& value) {
  return device->setByteArray(key, value);
}

DWORD ScannerInterface::setLongImpl(DWORD, const char* key, LONG value) { return device->setLong(key, value); }

DWORD ScannerInterface::setStringImpl(DWORD, const char* key, const char* value) {
  return device->setString(key, value);
}

DWORD ScannerInterface::setTransportStringImpl(const std::string& text) {
  device->setTransportString(text);
  return 0;
}

DWORD ScannerInterface::getCurrentStateImpl(LONG& state) { return device->doGetCurrentState(state); }
