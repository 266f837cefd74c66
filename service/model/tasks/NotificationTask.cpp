#include "service/model/tasks/NotificationTask.h"

#include "export/Common/Data.h"
#include "service/model/events/ClientCall.h"
#include "service/model/events/Notification.h"
#include "service/model/settings/ServiceLog.h"

#include <memory>
#include <mutex>
#include <vector>

NotificationTask::NotificationTask(DWORD handle) : handle(handle) {}

NotificationTask::~NotificationTask() = default;

DWORD NotificationTask::registerClient(const NotificationClient& client) {
  std::lock_guard<std::mutex> guard(lock);
  clients[client.clientId] = client;
  return 0;
}

DWORD NotificationTask::unregisterClient(DWORD clientId) {
  {
    std::lock_guard<std::mutex> guard(lock);
    if (clients.erase(clientId) == 0) return 1;
  }
  calls.waitUntilIdle(clientCallKey(handle, clientId));
  return 0;
}

void NotificationTask::notify(const Notification& n) {
  serviceLog(logChannelServer, 8, [&] {
    return "NotificationTask handle=" + std::to_string(handle) + ", category=" + std::to_string(n.getCategory()) +
           ", notificationId=" + std::to_string(n.getId());
  });
  std::vector<DWORD> snapshot;
  {
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [clientId, client] : clients) snapshot.push_back(clientId);
  }
  const Data& payload = n.getPayload();
  for (DWORD clientId : snapshot) {
    NotificationCallback callback = nullptr;
    std::unique_ptr<InFlightCalls::Call> call;
    {
      std::lock_guard<std::mutex> guard(lock);
      const auto found = clients.find(clientId);
      if (found == clients.end()) continue;
      callback = found->second.callback;
      call = std::make_unique<InFlightCalls::Call>(calls, clientCallKey(handle, clientId));
    }
    if (!callback) continue;
    const ClientCallOutcome outcome = callClient([&] {
      callback(handle, n.getCategory(), n.getId(), payload.size() ? payload.getBuffer() : nullptr,
               static_cast<DWORD>(payload.size()), clientId);
    });
    if (outcome.failed) {
      serviceLog(logChannelServer, 1,
                 "NotificationTask handle=" + std::to_string(handle) + " clientID=" + std::to_string(clientId) +
                     " callback failed: " + outcome.text);
    }
  }
}
