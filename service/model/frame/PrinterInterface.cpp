#include "service/model/frame/PrinterInterface.h"

#include "export/Common/CriticalSectionLock.h"
#include "platform/base/base.h"
#include "service/model/frame/Printer.h"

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

DWORD PrinterInterface::cancelPrint(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return cancelPrintImpl(clientId);
}

DWORD PrinterInterface::close(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return closeImpl(clientId);
}

DWORD PrinterInterface::endJob(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return endJobImpl(clientId);
}

DWORD PrinterInterface::exchangeNpa(DWORD clientId, Data& request, Data& reply) {
  PNQT_REQUIRE_PRINTER();
  return exchangeNpaImpl(clientId, request, reply);
}

DWORD PrinterInterface::getCache(DWORD clientId, Data& cache) {
  PNQT_REQUIRE_PRINTER();
  return getCacheImpl(clientId, cache);
}

DWORD PrinterInterface::getCurrentState(LONG& state) {
  PNQT_REQUIRE_PRINTER();
  return getCurrentStateImpl(state);
}

DWORD PrinterInterface::open(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return openImpl(clientId);
}

DWORD PrinterInterface::write(DWORD clientId, Data& data) {
  PNQT_REQUIRE_PRINTER();
  return writeImpl(clientId, data);
}

DWORD PrinterInterface::registerForAlerts(const AlertClient& client) {
  PNQT_REQUIRE_PRINTER();
  return registerForAlertsImpl(client);
}

DWORD PrinterInterface::registerForNotifications(const NotificationClient& client) {
  PNQT_REQUIRE_PRINTER();
  return registerForNotificationsImpl(client);
}

DWORD PrinterInterface::setByteArray(DWORD clientId, const char* key, const Data& value) {
  PNQT_REQUIRE_PRINTER();
  return setByteArrayImpl(clientId, key, value);
}

DWORD PrinterInterface::setLong(DWORD clientId, const char* key, LONG value) {
  PNQT_REQUIRE_PRINTER();
  return setLongImpl(clientId, key, value);
}

DWORD PrinterInterface::setString(DWORD clientId, const char* key, const char* value) {
  PNQT_REQUIRE_PRINTER();
  return setStringImpl(clientId, key, value);
}

DWORD PrinterInterface::setTransportString(const std::string& text) {
  PNQT_REQUIRE_PRINTER();
  return setTransportStringImpl(text);
}

DWORD PrinterInterface::startJob(DWORD clientId, const PrintJobInfo& job) {
  PNQT_REQUIRE_PRINTER();
  return startJobImpl(clientId, job);
}

DWORD PrinterInterface::unregisterForAlerts(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return unregisterForAlertsImpl(clientId);
}

DWORD PrinterInterface::unregisterForNotifications(DWORD clientId) {
  PNQT_REQUIRE_PRINTER();
  return unregisterForNotificationsImpl(clientId);
}

DWORD PrinterInterface::cancelPrintImpl(DWORD) { return device->doCancelPrint(); }

DWORD PrinterInterface::closeImpl(DWORD clientId) {
  if (!device) return ERROR_INTERNAL_ERROR;
  {
    CriticalSectionLock guard(lock);
    const CloseStep step = lookAtClose(clientId);
    if (step == CloseStep::NotOpen) return 1;
    if (step == CloseStep::LastOpen && jobOwner == clientId) {
      // A client that goes away does not leave its job behind (as far as
      // the device lets it end; the close goes on either way).
      (void)device->doCancelPrint();
      (void)device->doEndJob();
      jobOwner = 0;
    }
    countClose(clientId);
  }
  return device->doClose();
}

DWORD PrinterInterface::endJobImpl(DWORD clientId) {
  if (!device) return ERROR_INTERNAL_ERROR;
  CriticalSectionLock guard(lock);
  if (jobOwner != clientId || clientId == 0) return ERROR_ACCESS_DENIED;
  const DWORD result = device->doEndJob();
  jobOwner = 0;
  return result;
}

DWORD PrinterInterface::exchangeNpaImpl(DWORD, Data& request, Data& reply) {
  if (!device) return ERROR_INTERNAL_ERROR;
  return device->doExchangeNpa(request, reply);
}

DWORD PrinterInterface::getCacheImpl(DWORD, Data& cache) { return device->doGetCache(cache); }

DWORD PrinterInterface::getCurrentStateImpl(LONG& state) { return device->doGetCurrentState(state); }

DWORD PrinterInterface::openImpl(DWORD clientId) {
  const DWORD result = device->doOpen();
  if (result != 0) return result;
  countOpen(clientId);
  return 0;
}

DWORD PrinterInterface::writeImpl(DWORD clientId, Data& data) {
  {
    CriticalSectionLock guard(lock);
    if (jobOwner != clientId || clientId == 0) return ERROR_ACCESS_DENIED;
  }
  return device->doPrint(data);
}

DWORD PrinterInterface::registerForAlertsImpl(const AlertClient& client) { return device->doRegisterForAlerts(client); }

DWORD PrinterInterface::registerForNotificationsImpl(const NotificationClient& client) {
  return device->doRegisterForNotifications(client);
}

DWORD PrinterInterface::setByteArrayImpl(DWORD, const char* key, const Data& value) {
  return device->setByteArray(key, value);
}

DWORD PrinterInterface::setLongImpl(DWORD, const char* key, LONG value) { return device->setLong(key, value); }

DWORD PrinterInterface::setStringImpl(DWORD, const char* key, const char* value) {
  return device->setString(key, value);
}

DWORD PrinterInterface::setTransportStringImpl(const std::string& text) {
  device->setTransportString(text);
  return 0;
}

DWORD PrinterInterface::startJobImpl(DWORD clientId, const PrintJobInfo& job) {
  CriticalSectionLock guard(lock);
  // One job at a time: another client's job makes the printer busy (its
  // client may ask again once that job ends); a second start of the
  // owner's own is refused.
  if (jobOwner != 0) return jobOwner == clientId ? ERROR_ACCESS_DENIED : ERROR_BUSY;
  const DWORD result = device->doStartJob(job);
  if (result == 0) jobOwner = clientId;
  return result;
}

DWORD PrinterInterface::unregisterForAlertsImpl(DWORD clientId) { return device->doUnregisterForAlerts(clientId); }

DWORD PrinterInterface::unregisterForNotificationsImpl(DWORD clientId) {
  return device->doUnregisterForNotifications(clientId);
}
