// The base of the scanners of both protocol generations: how a scanner gets
// and gives back its transport connections and updates its record. The
// concrete scanners implement the job, exchange and registration operations
// (here they answer 1).
#pragma once

#include "service/model/Device.h"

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

  virtual int doStartJob(DWORD clientId, const char* parameters);
  virtual int doEndJob(DWORD clientId);
  virtual int doCancelJob(DWORD clientId);
  virtual int doExchangeData(DWORD clientId, Data& request, Data& reply);
  virtual int doExchangeData(DWORD clientId, Data& data);
  virtual int doRegisterForAsyncData(const AlertClient& client);
  virtual int doUnregisterForAsyncData(DWORD clientId);
  virtual LinkedComponent* doGetConnection(const std::string& connectionName);
  virtual int releaseConnection(LinkedComponent* connection);
  // Raises the counter only when up is exactly 1, lowers it otherwise.
  virtual int changeCount(LockedCounter& counter, int up);
  virtual int doGetCurrentState(LONG& state);

  LinkedComponent* getConnection(const std::string& connectionName) { return doGetConnection(connectionName); }
};
