#include "service/cpd/CpdScannerState.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "platform/base/errornames.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerAsyncDataManager.h"
#include "service/cpd/CpdScannerClosed.h"
#include "service/model/events/AlertClient.h"
#include "service/model/settings/ServiceLog.h"

CpdScannerState::CpdScannerState(const char* name) : name(name) {}

CpdScannerState::~CpdScannerState() = default;

DWORD CpdScannerState::refuse(CpdScanner& scanner, const char* operation) {
  serviceLog(logChannelServer, 8, [&] {
    return name + "::" + operation + "(handle=" + std::to_string(scanner.getHandle()) +
           "rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".";
  });
  return 1;
}

void CpdScannerState::logLine(CpdScanner& scanner, const std::string& text) {
  if (!serviceLogEnabled(logChannelServer, 8)) return;
  serviceLog(logChannelServer, 8, name + "::" + text + "(handle=" + std::to_string(scanner.getHandle()) + ")");
}

DWORD CpdScannerState::countUp(CpdScanner& scanner) {
  scanner.setOpenCount(scanner.getOpenCount() + 1);
  serviceLog(logChannelServer, 8, [&] {
    return name + "::doOpen(handle=" + std::to_string(scanner.getHandle()) +
           ") new openCount=" + std::to_string(scanner.getOpenCount());
  });
  return 0;
}

DWORD CpdScannerState::close(CpdScanner& scanner) {
  if (scanner.getOpenCount() > 0) scanner.setOpenCount(scanner.getOpenCount() - 1);
  serviceLog(logChannelServer, 8, [&] {
    return name + "::doClose(handle=" + std::to_string(scanner.getHandle()) +
           ") new openCount=" + std::to_string(scanner.getOpenCount());
  });
  if (scanner.getOpenCount() != 0) return 0;
  // Nothing goes to the device, also when a scan or an abort is running.
  LinkedComponent* connection = scanner.doGetConnection(ConnectionName::bidi);
  const DWORD result = connection->close();
  scanner.changeCount(*connection, 0);
  scanner.releaseConnection(connection);
  scanner.setState(CpdScannerClosed::instance());
  return result;
}

DWORD CpdScannerState::registerClient(CpdScanner& scanner, const AlertClient& client) {
  return CpdScannerAsyncDataManager::getInstance()->registerForAsyncData(scanner.getHandle(), client);
}

DWORD CpdScannerState::unregisterClient(CpdScanner& scanner, LONG clientId) {
  return CpdScannerAsyncDataManager::getInstance()->unregisterForAsyncData(scanner.getHandle(),
                                                                       static_cast<DWORD>(clientId));
}

DWORD CpdScannerState::doOpen(CpdScanner& scanner) { return refuse(scanner, "doOpen"); }

DWORD CpdScannerState::doClose(CpdScanner& scanner) { return refuse(scanner, "doClose"); }

DWORD CpdScannerState::doCancelJob(CpdScanner& scanner, LONG) { return refuse(scanner, "doCancelJob"); }

DWORD CpdScannerState::doStartJob(CpdScanner& scanner, LONG, const char*) { return refuse(scanner, "doStartJob"); }

DWORD CpdScannerState::doEndJob(CpdScanner& scanner) { return refuse(scanner, "doEndJob"); }

DWORD CpdScannerState::doExchangeData(CpdScanner& scanner, LONG, Data&, Data&) {
  return refuse(scanner, "doExchangeData");
}

DWORD CpdScannerState::doExchangeData(CpdScanner& scanner, LONG, Data&) { return refuse(scanner, "doExchangeData"); }

DWORD CpdScannerState::doRegisterForAsyncData(CpdScanner& scanner, const AlertClient&) {
  return refuse(scanner, "doRegisterForAsyncData");
}

DWORD CpdScannerState::doUnregisterForAsyncData(CpdScanner& scanner, LONG) {
  return refuse(scanner, "doUnregisterForAsyncData");
}

void CpdScannerState::doEnterState(CpdScanner& scanner) { logLine(scanner, "doEnterState"); }

void CpdScannerState::doAccept(CpdScanner& scanner, Data& data) {
  serviceLog(logChannelServer, 8, [&] {
    return std::string("CpdScannerState::doAccept(Scanner,Data)") + " handle=" + std::to_string(scanner.getHandle());
  });
  data.setErrorCode(ERROR_INVALID_FUNCTION);
}

LONG CpdScannerState::getStateCode() const { return 0; }

DWORD CpdScannerState::doOnConnectionLost(CpdScanner& scanner) {
  serviceLog(logChannelServer, 8, [&] {
    return name + "::doOnConnectionLost(handle=" + std::to_string(scanner.getHandle()) +
           " rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".";
  });
  return 1;
}
