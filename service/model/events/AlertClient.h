// The registration record of a client for a printer's alerts, copied by
// value: the alert type bits it wants, its client id and its callback. The
// same record registers a client for a scanner's asynchronous data, with the
// data callback in place of the alert callback.
#pragma once

#include "platform/base/base.h"

// Called with (printer handle, packet, packet length, client id).
using AlertCallback = void (*)(DWORD handle, const unsigned char* packet, DWORD length, DWORD clientId);
// Called with (client id, job owner or 0, scanner handle, mask or data type,
// bytes, length).
using AsyncDataCallback = LONG (*)(DWORD clientId, DWORD jobOwner, DWORD handle, DWORD type,
                                   const unsigned char* data, DWORD length);

class AlertClient {
 public:
  AlertClient() = default;
  AlertClient(DWORD mask, DWORD clientId, AlertCallback callback)
      : mask(mask), clientId(clientId), callback(callback) {}
  AlertClient(DWORD mask, DWORD clientId, AsyncDataCallback asyncDataCallback)
      : mask(mask), clientId(clientId), asyncDataCallback(asyncDataCallback) {}

  DWORD mask = 0;
  DWORD clientId = 0;
  AlertCallback callback = nullptr;
  AsyncDataCallback asyncDataCallback = nullptr;
};
