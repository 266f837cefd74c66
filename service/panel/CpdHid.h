// The operator panel (HID) of the first protocol generation. Its "alert"
// connection carries the panel's reports and notifications, which the
// transport hands to the device and the device passes on at once to the
// HID report and notification managers (whatever its state). Its own state
// machine (CpdHidState family: closed, open) counts opens, acquires the
// connection on the first and releases it on the last. The panel state is
// the id of the last notification. Made by CpdHidFactory through
// CpdHidInterface.
#pragma once

#include "export/Common/CriticalSection.h"
#include "service/model/frame/Hid.h"

#include <atomic>

class CpdHidState;

class CpdHid : public Hid {
 public:
  CpdHid();
  ~CpdHid() override;

  using Hid::doAccept;
  // A report, to the report manager (no lock, no state).
  void doAccept(Data& report) override;
  // Stamped with this device's handle, to the notification manager; its id
  // becomes the panel state.
  void doAccept(Notification& notification) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  // Stores the record in "HidStore" when the text has a Handle.
  void doPersist() override;
  void doUpdate() override;
  // Traced only: the device stays open, the next close releases as usual.
  DWORD onConnectionLost() override;
  DWORD doGetCurrentState(LONG& state) override;
  DWORD doSetCurrentState(LONG state) override;
  // 0 while open, 1 (refused) while closed; the client lists are the report
  // manager's.
  DWORD doRegisterForReports(const ReportCallback& client) override;
  DWORD doUnregisterForReports(DWORD clientId) override;

  void setState(CpdHidState& state);
  CpdHidState& getState() const { return *state.load(); }
  DWORD getOpenCount() const { return openCount; }
  void setOpenCount(DWORD count) { openCount = count; }

 private:
  DWORD openCount = 0;
  std::atomic<CpdHidState*> state;
  CriticalSection stateLock;
  std::atomic<LONG> panelState{0};
};
