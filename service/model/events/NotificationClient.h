// The registration record of a client for notifications: its client id, the
// category given at registration, the id last delivered to it (kept by the
// HID notification manager), its callback and a payload buffer that the
// delivery does not use.
#pragma once

#include "platform/base/base.h"

class Data;

// Called with (device handle, category, id, payload bytes, payload length,
// client id); null and 0 for a notification without payload.
using NotificationCallback = void (*)(DWORD handle, DWORD category, DWORD id, const unsigned char* bytes,
                                      DWORD length, DWORD clientId);

class NotificationClient {
 public:
  NotificationClient() = default;
  NotificationClient(DWORD clientId, DWORD category, DWORD lastId, Data* data, NotificationCallback callback)
      : clientId(clientId), category(category), lastId(lastId), callback(callback), data(data) {}

  DWORD clientId = 0;
  DWORD category = 0;
  DWORD lastId = 0;
  NotificationCallback callback = nullptr;
  Data* data = nullptr;
};
