// The process-wide fan-out of the packets that a Cpd scanner sends on its
// own while it scans (scan data and status): the scanner's states register
// and unregister clients per scanner handle and hand it every such packet,
// which goes to every client of that scanner as (client id, 0, handle, mask,
// bytes, length); the mask is passed on, not tested.
//
// Packets arrive on the transports' reader threads while clients register
// and unregister from the entry points: the client table is guarded, clients
// are called outside the lock, and an unregistration returns only when the
// client is no longer being called on another thread. A failing callback is
// logged and does not stop the delivery.
#pragma once

#include "export/Common/CriticalSection.h"
#include "service/model/events/AlertClient.h"
#include "service/model/events/InFlightCalls.h"

#include <map>

class Data;

class CpdScannerAsyncDataManager {
 public:
  static CpdScannerAsyncDataManager* getInstance();
  static void destroyInstance();

  CpdScannerAsyncDataManager();
  virtual ~CpdScannerAsyncDataManager();

  // A client already registered for the handle keeps its record: 0.
  DWORD registerForAsyncData(DWORD handle, const AlertClient& client);
  // 0, also when nothing matched.
  DWORD unregisterForAsyncData(DWORD handle, DWORD clientId);
  // Delivers one packet to the clients of the scanner; nothing for an empty one.
  void accept(DWORD handle, const Data& data);

 private:
  std::multimap<DWORD, AlertClient> clients;
  CriticalSection lock;
  InFlightCalls calls;
};
