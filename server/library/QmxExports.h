// The service library's callback types as the server passes them to its
// exports: the contract of PNQTserv's C functions, declared here so that
// the server depends on the library by name only.
#pragma once

#include "platform/base/base.h"

namespace qmx_exports {

// (printer handle, alert bytes, length, client id)
using AlertFunction = void (*)(DWORD handle, const unsigned char* alert, DWORD length, DWORD clientId);
// (device handle, category, id, payload, payload length, client id)
using NotificationFunction = void (*)(DWORD handle, DWORD category, DWORD id, const unsigned char* data,
                                      DWORD length, DWORD clientId);
// (client id, context, scanner handle, data type, bytes, length)
using AsyncDataFunction = LONG (*)(DWORD clientId, DWORD context, DWORD handle, DWORD type,
                                   const unsigned char* data, DWORD length);
// (client id, panel handle, report bytes, length)
using ReportFunction = void (*)(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length);
// (client id, device handle), once per device enumerated
using DeviceEnumFunction = void (*)(DWORD clientId, DWORD handle);
// (unused text, object name, port name), once per Windows device
using WindowsEnumFunction = void (*)(DWORD unused, const char* objectName, const char* portName);

}  // namespace qmx_exports
