// The base of the Bpd scanner's state objects (one shared object per state
// class; the scanner is passed to every operation). Here every client
// operation is refused with 1 and a refusal line; the states accept what
// they take.
#pragma once

#include <string>

#include "platform/base/base.h"

class AlertClient;
class BpdScanner;
class Data;

class BpdScannerState {
 public:
  virtual ~BpdScannerState();

  virtual DWORD doOpen(BpdScanner& scanner);
  virtual DWORD doClose(BpdScanner& scanner);
  virtual DWORD doStartJob(BpdScanner& scanner, DWORD clientId, const char* parameters);
  virtual DWORD doEndJob(BpdScanner& scanner, DWORD clientId);
  virtual DWORD doExchangeData(BpdScanner& scanner, DWORD clientId, Data& request, Data& reply);
  virtual DWORD doExchangeData(BpdScanner& scanner, DWORD clientId, Data& request);
  virtual DWORD doRegisterForAsyncData(BpdScanner& scanner, const AlertClient& client);
  virtual DWORD doUnregisterForAsyncData(BpdScanner& scanner, DWORD clientId);
  virtual void doEnterState(BpdScanner& scanner);
  virtual void doAccept(BpdScanner& scanner, Data& data);

  virtual const char* getName() const;

 protected:
  BpdScannerState() = default;

  // "Name::operation(handle=" + handle.
  std::string lineStart(BpdScanner& scanner, const char* operation) const;
  // The refusal line of the operation and 1.
  DWORD refuse(BpdScanner& scanner, const char* operation) const;
  // The asynchronous-data registrations of the open states.
  DWORD registerClient(BpdScanner& scanner, const AlertClient& client) const;
  DWORD unregisterClient(BpdScanner& scanner, DWORD clientId) const;
  // A further open only counts.
  DWORD countOpen(BpdScanner& scanner, const std::string& logText) const;
  // The close of the open states; the last one tears the job and the
  // connection down.
  DWORD closeOpen(BpdScanner& scanner) const;
  // The received data go to the scanner's observers.
  void passToObservers(BpdScanner& scanner, Data& data) const;
};
