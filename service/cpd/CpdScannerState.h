// The base of the job states of a Cpd scanner (closed, open, scanning,
// cancelling, end-job pending). One object of each state class serves every
// scanner of the process; the open count lives in the scanner. Each state
// has a name (its class name), which its log lines carry. Here: counted
// opens, the close that gives the "bidi" connection back, the client
// registrations for scan data, and a refusal (1, with its log line) of
// everything else; packets that arrive are refused (result code 1).
#pragma once

#include "platform/base/base.h"

#include <string>

class AlertClient;
class CpdScanner;
class Data;

class CpdScannerState {
 public:
  virtual ~CpdScannerState();

  virtual DWORD doOpen(CpdScanner& scanner);
  virtual DWORD doClose(CpdScanner& scanner);
  virtual DWORD doCancelJob(CpdScanner& scanner, LONG clientId);
  virtual DWORD doStartJob(CpdScanner& scanner, LONG clientId, const char* parameters);
  virtual DWORD doEndJob(CpdScanner& scanner);
  virtual DWORD doExchangeData(CpdScanner& scanner, LONG clientId, Data& request, Data& reply);
  virtual DWORD doExchangeData(CpdScanner& scanner, LONG clientId, Data& data);
  virtual DWORD doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client);
  virtual DWORD doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId);
  virtual void doEnterState(CpdScanner& scanner);
  virtual void doAccept(CpdScanner& scanner, Data& data);
  // 0 in every state.
  virtual LONG getStateCode() const;
  virtual DWORD doOnConnectionLost(CpdScanner& scanner);

  const std::string& getName() const { return name; }

 protected:
  explicit CpdScannerState(const char* name);
  CpdScannerState(const CpdScannerState&) = delete;
  CpdScannerState& operator=(const CpdScannerState&) = delete;

  // 1 with the line "<name>::<operation>(handle=<handle>rc=ERROR_INVALID_FUNCTION."
  DWORD refuse(CpdScanner& scanner, const char* operation);
  // openCount + 1, logged.
  DWORD countUp(CpdScanner& scanner);
  // The close of an open scanner: the last one releases "bidi" and closes.
  DWORD close(CpdScanner& scanner);
  DWORD registerClient(CpdScanner& scanner, const AlertClient& client);
  DWORD unregisterClient(CpdScanner& scanner, LONG clientId);
  void logLine(CpdScanner& scanner, const std::string& text);

 private:
  std::string name;
};
