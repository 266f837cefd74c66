// The process-wide delivery of operator-panel (HID) reports to the clients
// registered per device handle: every client of the handle receives every
// report, in registration order, except empty reports and the panel's null
// report (01 01 00 00 00 00 00 00). A client whose callback throws a
// Win32Exception is dropped after the delivery.
//
// Reports arrive on the transports' reader threads while clients register
// from the entry points: the client table is guarded, clients are called
// outside the lock (so a callback may call back into the manager), an
// unregistration returns only when the client is no longer being called on
// another thread, and any other exception of a callback is logged.
#pragma once

#include "service/model/events/HandleClientTable.h"
#include "service/model/events/ReportCallback.h"

class Data;

class HidReportManager {
 public:
  static HidReportManager* getInstance();
  static void destroyInstance();

  HidReportManager();
  virtual ~HidReportManager();

  // A (handle, client id) pair already registered keeps its first record: 0.
  [[nodiscard]] DWORD registerForReports(DWORD handle, const ReportCallback& client);
  void unregisterForReports(DWORD clientId, DWORD handle);
  void accept(DWORD handle, const Data& report);

 private:
  HandleClientTable<ReportCallback> clients;
};
