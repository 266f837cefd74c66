#include "service/model/events/HidNotificationManager.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/LazySingleton.h"
#include "service/model/events/Notification.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/ServiceLog.h"

#include <atomic>
#include <vector>

namespace {

LazySingleton<HidNotificationManager> instance;

}  // namespace

HidNotificationManager* HidNotificationManager::getInstance() {
  return instance.get([] { return std::unique_ptr<HidNotificationManager>(new HidNotificationManager()); });
}

void HidNotificationManager::destroyInstance() { instance.destroy(); }

HidNotificationManager::HidNotificationManager() {
  serviceLog(logChannelServer, 8, "HidNotificationManager::init: ");
}

HidNotificationManager::~HidNotificationManager() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidNotificationManager::~HidNotificationManager: ", 2,
                      true);
  clients.clear();
}

DWORD HidNotificationManager::registerClient(DWORD handle, const NotificationClient& client) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidNotificationManager::register: ", 2, true);
  clients.add(handle, NotificationClient(client.clientId, client.category, 0, nullptr, client.callback));
  trace.setResult(0);
  return 0;
}

DWORD HidNotificationManager::unregisterClient(DWORD clientId, DWORD handle) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidNotificationManager::unregister: ", 2, true);
  clients.remove(clientId, handle);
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
  const std::vector<DWORD> due = clients.select(handle, [&](NotificationClient& client) {
    if (client.category != n.getCategory() || client.lastId == n.getId()) return false;
    client.lastId = n.getId();
    return true;
  });
  std::vector<DWORD> dropped;
  for (DWORD clientId : due) {
    const std::optional<ClientCallOutcome> called = clients.call(handle, clientId, [&](NotificationCallback callback) {
      callback(handle, kHidNotification, n.getId(), nullptr, 0, clientId);
    });
    if (!called) continue;
    const ClientCallOutcome& outcome = *called;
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
  for (DWORD clientId : dropped) clients.erase(clientId, handle);
}
