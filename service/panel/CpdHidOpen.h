// The state of an open Cpd panel device: a further open asks the transport
// to open the panel channel again ("openHidVisitor"); the last close
// releases the "alert" connection; report registrations are accepted.
#pragma once

#include "service/panel/CpdHidState.h"

class CpdHidOpen : public CpdHidState {
 public:
  static CpdHidOpen& instance();

  DWORD doOpen(CpdHid& hid) override;
  DWORD doClose(CpdHid& hid) override;
  DWORD doRegisterForReports(CpdHid& hid, const ReportCallback& client) override;
  DWORD doUnregisterForReports(CpdHid& hid, LONG clientId) override;

 private:
  CpdHidOpen();
};
