#include "service/model/frame/Printer.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/LockedCounter.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/SetPropertyTask.h"

Printer::Printer() = default;

Printer::~Printer() = default;

DWORD Printer::writeProperty(const char* key, std::string changedText) {
  LinkedComponent* connection = getConnection(ConnectionName::configuration);
  DWORD result = 1;
  {
    SetPropertyTask task(this, connection, changedText, key);
    result = task.doExecute();
  }
  releaseConnection(connection);
  if (result == 0) {
    setTransportString(changedText);
    doPersist();
  }
  return result;
}

DWORD Printer::doSetByteArray(const char* key, const Data& value) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, std::string("Printer::doSetByteArray(") + key + ")", 2, true);
  serviceLog(logChannelServer, 8,
             [&] { return "Printer::doSetByteArray, value=" + toHexString(value.getBuffer(), value.size()); });
  std::string text = getTransportString();
  setByteArrayPropertyIfWriteable(text, key, value.getBuffer(), static_cast<DWORD>(value.size()));
  const DWORD result = writeProperty(key, std::move(text));
  trace.setResult(result);
  return result;
}

DWORD Printer::doSetLong(const char* key, LONG value) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, std::string("Printer::doSetLong(") + key + ")", 2, true);
  serviceLog(logChannelServer, 8, [&] { return "Printer::doSetLong, value=" + std::to_string(value); });
  std::string text = getTransportString();
  setLongPropertyIfWriteable(text, key, value);
  const DWORD result = writeProperty(key, std::move(text));
  trace.setResult(result);
  return result;
}

DWORD Printer::doSetString(const char* key, const char* value) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, std::string("Printer::doSetString(") + key + ")", 2, true);
  const std::string valueText = value ? value : "";
  serviceLog(logChannelServer, 8, [&] { return "Printer::doSetString, value=" + valueText; });
  std::string text = getTransportString();
  setStringPropertyIfWriteable(text, key, valueText);
  const DWORD result = writeProperty(key, std::move(text));
  trace.setResult(result);
  return result;
}

void Printer::doPersist() {
  PersistentDeviceLoader::logStoreFailure("Printer::doPersist()",
                                          PersistentDeviceLoader::getInstance()->savePrinter(getTransportString()));
}

void Printer::doUpdate() {
  PersistentDeviceLoader::logStoreFailure("Printer::doUpdate()",
                                          PersistentDeviceLoader::getInstance()->updatePrinter(getTransportString()));
}

DWORD Printer::doOpen() { return 1; }

DWORD Printer::doClose() { return 1; }

DWORD Printer::doStartJob(const PrintJobInfo&) { return 1; }

DWORD Printer::doPrint(Data&) { return 1; }

DWORD Printer::writePrintData(Data& data) { return doPrint(data); }

bool Printer::isDeviceGone(DWORD result) {
  switch (result) {
    // A path that is no longer published cannot be opened again.
    case ERROR_FILE_NOT_FOUND:
    // Every transfer of a device that went away fails with this.
    case ERROR_GEN_FAILURE:
    case ERROR_DEVICE_NOT_CONNECTED:
      return true;
    default:
      return false;
  }
}

DWORD Printer::doEndJob() { return 1; }

DWORD Printer::doCancelPrint() { return 1; }

DWORD Printer::doExchangeNpa(Data&, Data&) { return 1; }

DWORD Printer::doGetCache(Data&) { return 1; }

DWORD Printer::doRegisterForAlerts(const AlertClient&) { return 1; }

DWORD Printer::doUnregisterForAlerts(DWORD) { return 1; }

DWORD Printer::doRegisterForNotifications(const NotificationClient&) { return 1; }

DWORD Printer::doUnregisterForNotifications(DWORD) { return 1; }

LinkedComponent* Printer::doGetConnection(std::string connectionName) {
  serviceLog(logChannelServer, 8, [&] {
    return "Printer::doGetConnection() handle=" + std::to_string(getHandle()) + ", connectionName=\"" + connectionName +
           "\"";
  });
  return getTransportConnection(connectionName);
}

DWORD Printer::releaseConnection(LinkedComponent* connection) { return releaseTransportConnection(connection); }

int Printer::changeCount(LockedCounter& counter, int up) { return up ? counter.increment() : counter.decrement(); }

void Printer::doDeliverNotification(Notification&) {}
