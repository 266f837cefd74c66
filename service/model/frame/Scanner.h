// The base of the scanners of both protocol generations: how a scanner gets
// and gives back its transport connections and updates its record. The
// concrete scanners implement the job, exchange and registration operations
// (here they answer 1).
#pragma once

#include "service/model/frame/Device.h"

class AlertClient;
class LockedCounter;

class Scanner : public Device {
 public:
  Scanner();
  ~Scanner() override;

  // The record goes to the scanner store of the persistence store.
  void doUpdate() override;
  [[nodiscard]] DWORD doOpen() override;
  [[nodiscard]] DWORD doClose() override;

  [[nodiscard]] virtual DWORD doStartJob(DWORD clientId, const char* parameters);
  [[nodiscard]] virtual DWORD doEndJob(DWORD clientId);
  [[nodiscard]] virtual DWORD doCancelJob(DWORD clientId);
  [[nodiscard]] virtual DWORD doExchangeData(DWORD clientId, Data& request, Data& reply);
  [[nodiscard]] virtual DWORD doExchangeData(DWORD clientId, Data& data);
  [[nodiscard]] virtual DWORD doRegisterForAsyncData(const AlertClient& client);
  [[nodiscard]] virtual DWORD doUnregisterForAsyncData(DWORD clientId);
  virtual LinkedComponent* doGetConnection(const std::string& connectionName);
  virtual DWORD releaseConnection(LinkedComponent* connection);
  // Raises the counter only when up is exactly 1, lowers it otherwise.
  virtual int changeCount(LockedCounter& counter, int up);
  [[nodiscard]] virtual DWORD doGetCurrentState(LONG& state);

  LinkedComponent* getConnection(const std::string& connectionName) { return doGetConnection(connectionName); }
};
