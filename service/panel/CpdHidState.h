// The base of the states of a Cpd panel device (closed, open). One object
// of each state class serves every panel device of the process; the open
// count lives in the device. Each state has a name ("closed", "open";
// "state" here). Here: counted opens and closes (the last close closes the
// device) and a refusal (1, with its log line) of the report
// registrations.
#pragma once

#include "platform/base/base.h"

#include <string>

class CpdHid;
class ReportCallback;

class CpdHidState {
 public:
  virtual ~CpdHidState();

  virtual void doEnterState(CpdHid& hid);
  virtual DWORD doOpen(CpdHid& hid);
  virtual DWORD doClose(CpdHid& hid);
  virtual DWORD doRegisterForReports(CpdHid& hid, const ReportCallback& client);
  virtual DWORD doUnregisterForReports(CpdHid& hid, LONG clientId);

  const std::string& getName() const { return name; }

 protected:
  explicit CpdHidState(const char* name);
  CpdHidState(const CpdHidState&) = delete;
  CpdHidState& operator=(const CpdHidState&) = delete;

 private:
  std::string name;
};
