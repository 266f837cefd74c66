// The process-wide delivery of operator-panel (HID) notifications to the
// clients registered per device handle. A client hears of each panel state
// once: a notification reaches a client whose registered category matches
// and to whom that id was not the last one delivered, always with category
// 2. A client whose callback throws a Win32Exception is dropped after the
// delivery.
//
// Notifications arrive on the transports' reader threads while clients
// register from the entry points: the client table is guarded, clients are
// called outside the lock (so a callback may call back into the manager), an
// unregistration returns only when the client is no longer being called on
// another thread, and any other exception of a callback is logged.
#pragma once

#include "service/model/events/HandleClientTable.h"
#include "service/model/events/NotificationClient.h"

class Notification;

class HidNotificationManager {
 public:
  static HidNotificationManager* getInstance();
  static void destroyInstance();

  HidNotificationManager();
  virtual ~HidNotificationManager();

  // A (handle, client id) pair already registered keeps its first record: 0.
  [[nodiscard]] DWORD registerClient(DWORD handle, const NotificationClient& client);
  // 0, also when the pair was not registered.
  DWORD unregisterClient(DWORD clientId, DWORD handle);
  void acceptNotification(const Notification& notification);

 private:
  HandleClientTable<NotificationClient> clients;
};
