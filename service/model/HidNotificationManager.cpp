#include "service/model/HidNotificationManager.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/FunctionTrace.h"
#include "service/model/ClientCall.h"
#include "service/model/Notification.h"
#include "service/model/NotificationIds.h"
#include "service/model/ServiceLog.h"

#include <atomic>
#include <memory>
#include <vector>

namespace {

CriticalSection instanceLock;
std::atomic<HidNotificationManager*> instance{nullptr};

}  // namespace

HidNotificationManager* HidNotificationManager::getInstance() {
  if (HidNotificationManager* existing = instance.load()) return existing;
  CriticalSectionLock guard(instanceLock);
  if (!instance.load()) instance.store(new HidNotificationManager());
  return instance.load();
}

void HidNotificationManager::destroyInstance() {
  CriticalSectionLock guard(instanceLock);
  delete instance.exchange(nullptr);
}

HidNotificationManager::HidNotificationManager() {
  serviceLog(logChannelServer, 8, "HidNotificationManager::init: ");
}

HidNotificationManager::~HidNotificationManager() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidNotificationManager::~HidNotificationManager: ", 2,
                      true);
  CriticalSectionLock guard(lock);
  clients.clear();
}

int HidNotificationManager::registerClient(DWORD handle, const NotificationClient& client) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidNotificationManager::register: ", 2, true);
  CriticalSectionLock guard(lock);
  const auto range = clients.equal_range(handle);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.clientId == client.clientId) {
      trace.setResult(0);
      return 0;
    }
  }
  clients.emplace(handle, NotificationClient(client.clientId, client.category, 0, nullptr, client.callback));
  trace.setResult(0);
  return 0;
}

bool HidNotificationManager::removeEntry(DWORD clientId, DWORD handle) {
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

int HidNotificationManager::unregisterClient(DWORD clientId, DWORD handle) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidNotificationManager::unregister: ", 2, true);
  removeEntry(clientId, handle);
  calls.waitUntilIdle(clientCallKey(handle, clientId));
  trace.setResult(0);
  return 0;
}

void HidNotificationManager::acceptNotification(const Notification& n) {
  const DWORD handle = n.getHandle();
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "HidNotificationManager::acceptNotification(handle=" + std::to_string(handle) +
                          ", cat=" + std::to_string(n.getCategory()) + ", id=" + std::to_string(n.getId()),
                      2, true);
  // The clients due for this notification; each is marked as told at once,
  // so that a repeat arriving meanwhile on another thread is not delivered
  // twice.
  std::vector<DWORD> due;
  {
    CriticalSectionLock guard(lock);
    const auto range = clients.equal_range(handle);
    for (auto it = range.first; it != range.second; ++it) {
      NotificationClient& client = it->second;
      if (client.category != n.getCategory() || client.lastId == n.getId()) continue;
      client.lastId = n.getId();
      due.push_back(client.clientId);
    }
  }
  std::vector<DWORD> dropped;
  for (DWORD clientId : due) {
    NotificationCallback callback = nullptr;
    std::unique_ptr<InFlightCalls::Call> call;
    {
      CriticalSectionLock guard(lock);
      const auto range = clients.equal_range(handle);
      for (auto it = range.first; it != range.second && !callback; ++it) {
        if (it->second.clientId == clientId) callback = it->second.callback;
      }
      if (!callback) continue;
      call = std::make_unique<InFlightCalls::Call>(calls, clientCallKey(handle, clientId));
    }
    const ClientCallOutcome outcome =
        callClient([&] { callback(handle, kHidNotification, n.getId(), nullptr, 0, clientId); });
    if (!outcome.failed) {
      trace.log("Callback client handle=" + std::to_string(handle) + " clientID=" + std::to_string(clientId));
      continue;
    }
    if (outcome.win32Exception) {
      trace.log("Caught Exception removing client handle=" + std::to_string(handle) +
                " clientID=" + std::to_string(clientId) + " Exception=" + outcome.text);
      dropped.push_back(clientId);
    } else {
      serviceLog(logChannelServer, 1,
                 "HidNotificationManager::acceptNotification() client handle=" + std::to_string(handle) +
                     " clientID=" + std::to_string(clientId) + " failed: " + outcome.text);
    }
  }
  for (DWORD clientId : dropped) removeEntry(clientId, handle);
}
