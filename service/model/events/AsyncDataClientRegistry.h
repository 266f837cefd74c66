// The entry points' own record of the asynchronous-data registrations: one
// copy of each client record per (client id, scanner handle), kept so that
// the service core knows who registered whatever the scanner's state.
#pragma once

#include "export/Common/CriticalSection.h"
#include "service/model/events/AlertClient.h"

#include <map>
#include <utility>

class AsyncDataClientRegistry {
 public:
  static AsyncDataClientRegistry* getInstance();
  static void destroyInstance();

  AsyncDataClientRegistry();
  virtual ~AsyncDataClientRegistry();

  // Replaces an earlier record of the pair: 0.
  [[nodiscard]] DWORD addClient(DWORD handle, const AlertClient& client);
  // 0, also when the pair was not recorded.
  DWORD removeClient(DWORD clientId, DWORD handle);
  bool findClient(DWORD clientId, DWORD handle, AlertClient& client);

 private:
  std::map<std::pair<DWORD, DWORD>, AlertClient> clients;
  CriticalSection lock;
};
