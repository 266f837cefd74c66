// The client table of the HID fan-out managers: clients registered per
// device handle, one record per (handle, client id) pair, in registration
// order. Deliveries run on the transports' reader threads while clients
// register from the entry points, so the table is guarded; a client is called
// outside the lock (its callback may call back into the manager) and a
// removal returns only when that client is no longer being called on another
// thread.
//
// Client is a record with a DWORD clientId and a callback.
#pragma once

#include "export/Common/CriticalSection.h"
#include "export/Common/CriticalSectionLock.h"
#include "service/model/events/ClientCall.h"
#include "service/model/events/InFlightCalls.h"

#include <map>
#include <optional>
#include <vector>

template <class Client>
class HandleClientTable {
 public:
  // A pair already registered keeps its first record: false.
  bool add(DWORD handle, const Client& client) {
    CriticalSectionLock guard(lock);
    const auto range = clients.equal_range(handle);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second.clientId == client.clientId) return false;
    }
    clients.emplace(handle, client);
    return true;
  }

  // Erases the pair (if registered) without waiting; callable from inside a
  // delivery.
  bool erase(DWORD clientId, DWORD handle) {
    CriticalSectionLock guard(lock);
    const auto range = clients.equal_range(handle);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second.clientId == clientId) {
        clients.erase(it);
        return true;
      }
    }
    return false;
  }

  // Erases the pair and returns when no other thread is calling it.
  void remove(DWORD clientId, DWORD handle) {
    erase(clientId, handle);
    calls.waitUntilIdle(clientCallKey(handle, clientId));
  }

  void clear() {
    CriticalSectionLock guard(lock);
    clients.clear();
  }

  // The ids of the handle's clients for which pick(Client&) holds, in
  // registration order; pick runs under the lock and may update the record.
  template <class Pick>
  std::vector<DWORD> select(DWORD handle, Pick pick) {
    std::vector<DWORD> ids;
    CriticalSectionLock guard(lock);
    const auto range = clients.equal_range(handle);
    for (auto it = range.first; it != range.second; ++it) {
      if (pick(it->second)) ids.push_back(it->second.clientId);
    }
    return ids;
  }

  // Calls invoke(callback) for the pair if it is still registered, outside
  // the lock and marked in flight; nothing when it has gone meanwhile.
  template <class Invoke>
  std::optional<ClientCallOutcome> call(DWORD handle, DWORD clientId, Invoke invoke) {
    decltype(Client::callback) callback = nullptr;
    // Opened under the lock, so that a removal that erases the pair after it
    // waits for this call to end.
    std::optional<InFlightCalls::Call> inFlight;
    {
      CriticalSectionLock guard(lock);
      const auto range = clients.equal_range(handle);
      for (auto it = range.first; it != range.second && !callback; ++it) {
        if (it->second.clientId == clientId) callback = it->second.callback;
      }
      if (!callback) return std::nullopt;
      inFlight.emplace(calls, clientCallKey(handle, clientId));
    }
    return callClient([&] { invoke(callback); });
  }

 private:
  std::multimap<DWORD, Client> clients;
  CriticalSection lock;
  InFlightCalls calls;
};
