// The base of the operator-panel (HID) devices: how a panel device gets and
// gives back its transport connections. The concrete panel devices implement
// the state and report operations (here they answer 1).
#pragma once

#include "service/model/frame/Device.h"

class LockedCounter;
class ReportCallback;

class Hid : public Device {
 public:
  Hid();
  ~Hid() override;

  [[nodiscard]] DWORD doOpen() override;
  [[nodiscard]] DWORD doClose() override;

  virtual LinkedComponent* doGetConnection(std::string connectionName);
  virtual DWORD releaseConnection(LinkedComponent* connection);
  // Raises the counter for any non-zero up, lowers it otherwise.
  virtual int changeCount(LockedCounter& counter, int up);
  [[nodiscard]] virtual DWORD doGetCurrentState(LONG& state);
  [[nodiscard]] virtual DWORD doSetCurrentState(LONG state);
  [[nodiscard]] virtual DWORD doRegisterForReports(const ReportCallback& client);
  [[nodiscard]] virtual DWORD doUnregisterForReports(DWORD clientId);

  LinkedComponent* getConnection(const std::string& connectionName) { return doGetConnection(connectionName); }
};
