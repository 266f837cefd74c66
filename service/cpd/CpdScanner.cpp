/*
 * Passes scanner operations on to the current state object and traces the client calls with their
 * results. A client call makes its trace, takes stateLock, asks the state and records what it
 * returned. Packets, a lost connection and the state query read the atomic state pointer without
 * stateLock. States move the scanner on through setState, which has a lock of its own.
 */
#include "service/cpd/CpdScanner.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/FunctionTrace.h"
#include "service/cpd/CpdScannerClosed.h"
#include "service/cpd/CpdScannerState.h"
#include "service/model/events/AlertClient.h"
#include "service/model/settings/ServiceLog.h"

namespace {

// For doOpen on handle 50 this gives "CpdScanner::doOpen() handle=50". The callers build it before
// the trace exists, so it is made even when logging is off.
std::string traceName(const char* operation, CpdScanner& scanner) {
  return std::string("CpdScanner::") + operation + "() handle=" + std::to_string(scanner.getHandle());
}

}  // namespace

// The initialiser makes the pointer valid from the start; setState then runs the closed state's
// entry action, which the initialiser alone would not do.
CpdScanner::CpdScanner() : state(&CpdScannerClosed::instance()) { setState(CpdScannerClosed::instance()); }

CpdScanner::~CpdScanner() = default;

void CpdScanner::setState(CpdScannerState& next) {
  CriticalSectionLock guard(transitionLock);
  // Stored before the entry action, so code called from there already sees the new state. If the
  // action itself sets another state, that one remains, as nothing is stored after it returns.
  state.store(&next);
  next.doEnterState(*this);
}

// The state is fetched once for each packet, so a packet may still be finished by the old state
// while another thread sets the next.
void CpdScanner::doAccept(Data& data) { getState().doAccept(*this, data); }

DWORD CpdScanner::doOpen() {
  // Declared before the guard and so destroyed after it: the trace also spans the wait for the
  // lock.
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doOpen", *this), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doOpen(*this);
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doClose() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doClose", *this), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doClose(*this);
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::onConnectionLost() {
  // The log shows this call as doOnConnectionLost, not under the method's own name.
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doOnConnectionLost", *this), 2, true);
  const DWORD result = getState().doOnConnectionLost(*this);
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doStartJob(DWORD clientId, const char* parameters) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      traceName("doStartJob", *this) + " clientId=" + std::to_string(clientId) +
                          " parameters=" + (parameters ? parameters : ""),
                      2, true);
  CriticalSectionLock guard(stateLock);
  // The states take the client id as a signed LONG, so an id above 0x7FFFFFFF arrives there as a
  // negative number.
  const DWORD result = getState().doStartJob(*this, static_cast<LONG>(clientId), parameters);
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doEndJob(DWORD clientId) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      traceName("doEndJob", *this) + " clientId=" + std::to_string(clientId), 2, true);
  CriticalSectionLock guard(stateLock);
  // The client id goes into the trace only; unlike for a cancel, the state is not told who ends
  // the job.
  const DWORD result = getState().doEndJob(*this);
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doCancelJob(DWORD clientId) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      traceName("doCancelJob", *this) + " clientId=" + std::to_string(clientId), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doCancelJob(*this, static_cast<LONG>(clientId));
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doExchangeData(DWORD clientId, Data& request, Data& reply) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      traceName("doExchangeData", *this) + " clientId=" + std::to_string(clientId), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doExchangeData(*this, static_cast<LONG>(clientId), request, reply);
  trace.setResult(result);
  return result;
}

// Traces under the same name as the overload with a reply, so the log alone does not tell the two
// apart.
DWORD CpdScanner::doExchangeData(DWORD clientId, Data& data) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      traceName("doExchangeData", *this) + " clientId=" + std::to_string(clientId), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doExchangeData(*this, static_cast<LONG>(clientId), data);
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doRegisterForAsyncData(const AlertClient& client) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      traceName("doRegisterForAsyncData", *this) + " clientId=" + std::to_string(client.clientId), 2,
                      true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doRegisterForAsyncData(*this, client);
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doUnregisterForAsyncData(DWORD clientId) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      traceName("doUnregisterForAsyncData", *this) + " clientId=" + std::to_string(clientId), 2, true);
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doUnregisterForAsyncData(*this, static_cast<LONG>(clientId));
  trace.setResult(result);
  return result;
}

DWORD CpdScanner::doGetCurrentState(LONG& code) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, traceName("doGetCurrentState", *this), 2, true);
  // Needs no stateLock, so the query is answered even while another client's operation holds it.
  code = getState().getStateCode();
  // The result is text here, to show the state code, and is put together only when the trace is
  // enabled.
  if (trace.isEnabled()) trace.setResult("ERROR_SUCCESS, state=" + std::to_string(code));
  return 0;
}
