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
  DWORD doOpen() override;
  DWORD doClose() override;

  virtual DWORD doStartJob(DWORD clientId, const char* parameters);
  virtual DWORD doEndJob(DWORD clientId);
  virtual DWORD doCancelJob(DWORD clientId);
  virtual DWORD doExchangeData(DWORD clientId, Data& request, Data& reply);
  virtual DWORD doExchangeData(DWORD clientId, Data& data);
  virtual DWORD doRegisterForAsyncData(const AlertClient& client);
  virtual DWORD doUnregisterForAsyncData(DWORD clientId);
  virtual LinkedComponent* doGetConnection(const std::string& connectionName);
  virtual DWORD releaseConnection(LinkedComponent* connection);
  // Raises the counter only when up is exactly 1, lowers it otherwise.
  virtual int changeCount(LockedCounter& counter, int up);
  virtual DWORD doGetCurrentState(LONG& state);

  LinkedComponent* getConnection(const std::string& connectionName) { return doGetConnection(connectionName); }
};
