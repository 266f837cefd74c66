// A printer's notification clients and the delivery of the printer's
// notifications (state changes, job ends) to them: every registered client
// receives every notification, in ascending client id order. The printer
// makes its task on first need and deletes it with itself.
//
// Delivery runs on the thread of the printer operation that produced the
// notification while clients register from the entry points: the client
// table is guarded, clients are called outside the lock, an unregistration
// returns only when the client is no longer being called on another thread,
// and a failing callback is logged without stopping the delivery.
#pragma once

#include "service/model/events/InFlightCalls.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/tasks/Task.h"

#include <map>
#include <mutex>

class Notification;

class NotificationTask : public Task {
 public:
  explicit NotificationTask(DWORD handle);
  ~NotificationTask() override;

  // A second registration of the client id replaces the first: 0.
  [[nodiscard]] DWORD registerClient(const NotificationClient& client);
  // 0 when the client was registered, 1 when it was not.
  DWORD unregisterClient(DWORD clientId);
  void notify(const Notification& notification);

  [[nodiscard]] DWORD getHandle() const { return handle; }

 private:
  std::map<DWORD, NotificationClient> clients;
  std::mutex lock;
  InFlightCalls calls;
  DWORD handle;
};
