#include "service/model/PrinterInterface.h"

#include "export/Common/CriticalSectionLock.h"
#include "platform/base/base.h"
#include "service/model/Printer.h"

#define PNQT_REQUIRE_PRINTER() \
  if (!device) return ERROR_INVALID_HANDLE

PrinterInterface::PrinterInterface() = default;

PrinterInterface::~PrinterInterface() { delete device; }

PrinterInterface& PrinterInterface::getUnbound() {
  static PrinterInterface unbound;
  return unbound;
}

void PrinterInterface::bind(Printer* printer) {
  delete device;
  device = printer;
}

int PrinterInterface::cancelPrint(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return cancelPrintImpl(clientId);
}

int PrinterInterface::close(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return closeImpl(clientId);
}

int PrinterInterface::endJob(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return endJobImpl(clientId);
}

int PrinterInterface::exchangeNpa(DWORD clientId, Data& request, Data& reply) {
  PNQT_REQUIRE_PRINTER();
  return exchangeNpaImpl(clientId, request, reply);
}

int PrinterInterface::getCache(DWORD clientId, Data& cache) {
  PNQT_REQUIRE_PRINTER();
  return getCacheImpl(clientId, cache);
}

int PrinterInterface::getCurrentState(LONG& state) {
  PNQT_REQUIRE_PRINTER();
  return getCurrentStateImpl(state);
}

int PrinterInterface::open(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return openImpl(clientId);
}

int PrinterInterface::write(DWORD clientId, Data& data) {
  PNQT_REQUIRE_PRINTER();
  return writeImpl(clientId, data);
}

int PrinterInterface::registerForAlerts(const AlertClient& client) {
  PNQT_REQUIRE_PRINTER();
  return registerForAlertsImpl(client);
}

int PrinterInterface::registerForNotifications(const NotificationClient& client) {
  PNQT_REQUIRE_PRINTER();
  return registerForNotificationsImpl(client);
}

int PrinterInterface::setByteArray(DWORD clientId, const char* key, const Data& value) {
  PNQT_REQUIRE_PRINTER();
  return setByteArrayImpl(clientId, key, value);
}

int PrinterInterface::setLong(DWORD clientId, const char* key, LONG value) {
  PNQT_REQUIRE_PRINTER();
  return setLongImpl(clientId, key, value);
}

int PrinterInterface::setString(DWORD clientId, const char* key, const char* value) {
  PNQT_REQUIRE_PRINTER();
  return setStringImpl(clientId, key, value);
}

int PrinterInterface::setTransportString(const std::string& text) {
  PNQT_REQUIRE_PRINTER();
  return setTransportStringImpl(text);
}

int PrinterInterface::startJob(DWORD clientId, const PrintJobInfo& job) {
  PNQT_REQUIRE_PRINTER();
  return startJobImpl(clientId, job);
}

int PrinterInterface::unregisterForAlerts(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return unregisterForAlertsImpl(clientId);
}

int PrinterInterface::unregisterForNotifications(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return unregisterForNotificationsImpl(clientId);
}

int PrinterInterface::cancelPrintImpl(DWORD) { return device->doCancelPrint(); }

int PrinterInterface::closeImpl(DWORD clientId) {
  if (!device) return ERROR_INTERNAL_ERROR;
  {
    CriticalSectionLock guard(lock);
    const CloseStep step = lookAtClose(clientId);
    if (step == CloseStep::NotOpen) return 1;
    if (step == CloseStep::LastOpen && jobOwner == clientId) {
      // A client that goes away does not leave its job behind.
      device->doCancelPrint();
      device->doEndJob();
      jobOwner = 0;
    }
    countClose(clientId);
  }
  return device->doClose();
}

int PrinterInterface::endJobImpl(DWORD clientId) {
  if (!device) return ERROR_INTERNAL_ERROR;
  CriticalSectionLock guard(lock);
  if (jobOwner != clientId || clientId == 0) return ERROR_ACCESS_DENIED;
  const int result = device->doEndJob();
  jobOwner = 0;
  return result;
}

int PrinterInterface::exchangeNpaImpl(DWORD, Data& request, Data& reply) {
  if (!device) return ERROR_INTERNAL_ERROR;
  return device->doExchangeNpa(request, reply);
}

int PrinterInterface::getCacheImpl(DWORD, Data& cache) { return device->doGetCache(cache); }

int PrinterInterface::getCurrentStateImpl(LONG& state) { return device->doGetCurrentState(state); }

int PrinterInterface::openImpl(DWORD clientId) {
  const int result = device->doOpen();
  if (result != 0) return result;
  countOpen(clientId);
  return 0;
}

int PrinterInterface::writeImpl(DWORD clientId, Data& data) {
  {
    CriticalSectionLock guard(lock);
    if (jobOwner != clientId || clientId == 0) return ERROR_ACCESS_DENIED;
  }
  return device->doPrint(data);
}

int PrinterInterface::registerForAlertsImpl(const AlertClient& client) { return device->doRegisterForAlerts(client); }

int PrinterInterface::registerForNotificationsImpl(const NotificationClient& client) {
  return device->doRegisterForNotifications(client);
}

int PrinterInterface::setByteArrayImpl(DWORD, const char* key, const Data& value) {
  return device->setByteArray(key, value);
}

int PrinterInterface::setLongImpl(DWORD, const char* key, LONG value) { return device->setLong(key, value); }

int PrinterInterface::setStringImpl(DWORD, const char* key, const char* value) {
  return device->setString(key, value);
}

int PrinterInterface::setTransportStringImpl(const std::string& text) {
  device->setTransportString(text);
  return 0;
}

int PrinterInterface::startJobImpl(DWORD clientId, const PrintJobInfo& job) {
  CriticalSectionLock guard(lock);
  if (jobOwner != 0) return ERROR_ACCESS_DENIED;
  const int result = device->doStartJob(job);
  if (result == 0) jobOwner = clientId;
  return result;
}

int PrinterInterface::unregisterForAlertsImpl(DWORD clientId) { return device->doUnregisterForAlerts(clientId); }

int PrinterInterface::unregisterForNotificationsImpl(DWORD clientId) {
  return device->doUnregisterForNotifications(clientId);
}
