/*
 * Supplies the default refusals and the work the open states share: registrations, open counting,
 * closing and passing data on. A client operation that a state does not override ends in refuse.
 * The helpers keep nothing in the state object and work on the scanner they are given.
 */
#include "service/bpd/BpdScannerState.h"

#include "export/Common/CriticalSectionLock.h"
#include "platform/base/errornames.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/bpd/BpdScanner.h"
#include "service/model/events/AlertClient.h"
#include "service/model/settings/ServiceLog.h"

namespace {

void line(const std::string& text) {
  serviceLog(logChannelServer, 8, [&] { return text; });
}

}  // namespace

BpdScannerState::~BpdScannerState() = default;

const char* BpdScannerState::getName() const { return "BpdScannerState"; }

// The bracket after the handle stays open so that callers can add further arguments or close it.
// The virtual getName puts the concrete state's name in front.
std::string BpdScannerState::lineStart(BpdScanner& scanner, const char* operation) const {
  return std::string(getName()) + "::" + operation + "(handle=" + std::to_string(scanner.getHandle());
}

// The logged name and the returned 1 are the same code, as ERROR_INVALID_FUNCTION is 1.
DWORD BpdScannerState::refuse(BpdScanner& scanner, const char* operation) const {
  line(std::string("BpdScannerState::") + operation + "(handle=" + std::to_string(scanner.getHandle()) +
       ") rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  return 1;
}

DWORD BpdScannerState::doOpen(BpdScanner& scanner) { return refuse(scanner, "doOpen"); }

DWORD BpdScannerState::doClose(BpdScanner& scanner) { return refuse(scanner, "doClose"); }

DWORD BpdScannerState::doStartJob(BpdScanner& scanner, DWORD, const char*) { return refuse(scanner, "doStartJob"); }

DWORD BpdScannerState::doEndJob(BpdScanner& scanner, DWORD) { return refuse(scanner, "doEndJob"); }

DWORD BpdScannerState::doExchangeData(BpdScanner& scanner, DWORD, Data&, Data&) {
  return refuse(scanner, "doExchangeData");
}

DWORD BpdScannerState::doExchangeData(BpdScanner& scanner, DWORD, Data&) { return refuse(scanner, "doExchangeData"); }

DWORD BpdScannerState::doRegisterForAsyncData(BpdScanner& scanner, const AlertClient&) {
  return refuse(scanner, "doRegisterForAsyncData");
}

DWORD BpdScannerState::doUnregisterForAsyncData(BpdScanner& scanner, DWORD) {
  return refuse(scanner, "doUnregisterForAsyncData");
}

void BpdScannerState::doEnterState(BpdScanner& scanner) {
  line("BpdScannerState::doEnterState(handle=" + std::to_string(scanner.getHandle()) +
       ") rc=" + platform::errorName(ERROR_SUCCESS) + ".");
}

void BpdScannerState::doAccept(BpdScanner& scanner, Data&) {
  line("BpdScannerState::doAccept(handle=" + std::to_string(scanner.getHandle()) +
       ") rc=" + platform::errorName(ERROR_SUCCESS) + ".");
}

DWORD BpdScannerState::registerClient(BpdScanner& scanner, const AlertClient& client) const {
  line(lineStart(scanner, "doRegisterForAsyncData") + ")");
  return scanner.getAsyncDataTask()->registerClient(client.clientId, client.mask, client.asyncDataCallback);
}

DWORD BpdScannerState::unregisterClient(BpdScanner& scanner, DWORD clientId) const {
  line(lineStart(scanner, "doUnregisterForAsyncData") + ")");
  return scanner.getAsyncDataTask()->unregisterClient(clientId);
}

DWORD BpdScannerState::countOpen(BpdScanner& scanner, const std::string& logText) const {
  ++scanner.openCount;
  line(logText);
  return 0;
}

DWORD BpdScannerState::closeOpen(BpdScanner& scanner) const {
  const DWORD before = scanner.openCount.load();
  // Testing for one or less also catches zero, so the unsigned count cannot wrap. With two opens,
  // the count is stored as 1 and the connection stays; the next close finds 1 and goes to
  // closeLast. The separate load and store rely on the state lock.
  if (before <= 1) return scanner.closeLast(getName());
  scanner.openCount.store(before - 1);
  line(lineStart(scanner, "doClose") + ") openCount=" + std::to_string(before - 1));
  return 0;
}

void BpdScannerState::passToObservers(BpdScanner& scanner, Data& data) const {
  line(lineStart(scanner, "doAccept") + ")");
  // The data task is detached and deleted under this same lock, so it cannot disappear while
  // notify is handing it data.
  CriticalSectionLock guard(scanner.acceptLock);
  scanner.notify(data);
}
