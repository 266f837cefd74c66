// The registration record of a client for an operator panel's reports: its
// client id and its report function.
#pragma once

#include "platform/base/base.h"

// Called with (client id, device handle, report bytes, report length).
using ReportFunction = void (*)(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length);

class ReportCallback {
 public:
  ReportCallback() = default;
  ReportCallback(DWORD clientId, ReportFunction callback) : clientId(clientId), callback(callback) {}

  DWORD clientId = 0;
  ReportFunction callback = nullptr;
};
