// The scanner of the first protocol generation: a scanner driven with ESC
// commands on its "bidi" connection. A scan is started with the scan-go
// command and ends with the device's status reply (or is aborted); the scan
// data and the status the device sends are handed to the clients through
// the scan data manager (CpdScannerAsyncDataManager). Its operations are
// carried out by its current state object (CpdScannerState family); client
// operations run under the state lock, while the transport's deliveries
// (doAccept, onConnectionLost) go to the current state without it. Made by
// CpdScannerFactory through CpdScannerInterface.
//
// Lock order: stateLock; then the locks under which the bidi connection
// hands packets up (a close stops its reader and flushes the scan data it
// holds); then transitionLock; then the connection's write side (the cancel
// state's entry action writes the abort). The reader thread changes the
// state from within a delivery, so a transition takes only transitionLock:
// were it to wait for stateLock, a client closing the connection under that
// lock would wait for the reader that waits for it.
#pragma once

#include "export/Common/CriticalSection.h"
#include "service/model/frame/Scanner.h"

#include <atomic>

class CpdScannerState;

class CpdScanner : public Scanner {
 public:
  CpdScanner();
  ~CpdScanner() override;

  using Scanner::doAccept;
  // A packet of the transport, to the current state (without the lock).
  void doAccept(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  DWORD onConnectionLost() override;
  DWORD doStartJob(DWORD clientId, const char* parameters) override;
  DWORD doEndJob(DWORD clientId) override;
  DWORD doCancelJob(DWORD clientId) override;
  DWORD doExchangeData(DWORD clientId, Data& request, Data& reply) override;
  DWORD doExchangeData(DWORD clientId, Data& data) override;
  DWORD doRegisterForAsyncData(const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(DWORD clientId) override;
  // 0 in every state.
  DWORD doGetCurrentState(LONG& state) override;

  // Stores the state and runs its entry action under transitionLock, so
  // that entry actions of two threads do not interleave.
  void setState(CpdScannerState& state);
  CpdScannerState& getState() const { return *state.load(); }
  DWORD getOpenCount() const { return openCount; }
  void setOpenCount(DWORD count) { openCount = count; }

 private:
  DWORD openCount = 0;
  CriticalSection stateLock;
  // Re-entrant on purpose: entry actions write to the device and tell the
  // observers, and a path from either back into setState on the same thread
  // must not deadlock.
  CriticalSection transitionLock;
  std::atomic<CpdScannerState*> state;
};
