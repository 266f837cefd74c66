// The exported functions of the service library PNQTserv: the calls through
// which the communication server (and, in one process, any program that
// loads the library) reaches every printer, scanner and operator panel. They
// are C functions, found by name with GetProcAddress; each answers a Win32
// number (0 success). Device functions take the caller's client id (from
// QmxGetClientId) and the device handle first.
#pragma once

#include "platform/base/base.h"
#include "service/model/events/AlertClient.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/events/ReportCallback.h"

// Called once per device found, with (client id, device handle).
using DeviceEnumCallback = void (*)(DWORD clientId, DWORD handle);
// Called once per installed printer reported, with (client id, printer name,
// port name).
using WindowsEnumCallback = void (*)(DWORD clientId, const char* printerName, const char* portName);

extern "C" {

// Start and stop (counted), clients.
DWORD QmxInitialize();
DWORD QmxUninitialize();
// The machine name is the client library's; the service does not use it.
DWORD QmxGetClientId(DWORD* clientId, const char* machineName);
DWORD QmxSetClientInfo(DWORD clientId, const char* key, const char* value);
DWORD QmxResume();
DWORD QmxSuspend();

// Printers.
DWORD QmxOpenPrinter(DWORD clientId, DWORD handle);
DWORD QmxClosePrinter(DWORD clientId, DWORD handle);
DWORD QmxDeletePrinter(DWORD clientId, DWORD handle);
DWORD QmxStartJobPrinter(DWORD clientId, DWORD handle, DWORD spoolerJobId, const char* printObject,
                         const char* text2, const char* text3, const char* text4);
DWORD QmxWritePrinter(DWORD clientId, DWORD handle, const unsigned char* data, DWORD size, DWORD* written);
DWORD QmxEndJobPrinter(DWORD clientId, DWORD handle);
DWORD QmxCancelJobPrinter(DWORD clientId, DWORD handle);
DWORD QmxExchangeNpaPrinter(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                            unsigned char* reply, DWORD replySize, DWORD* replyLength);
DWORD QmxGetCachePrinter(DWORD clientId, DWORD handle, unsigned char* buffer, DWORD size, DWORD* length);
DWORD QmxGetCurrentStatePrinter(DWORD clientId, DWORD handle, LONG* state);
DWORD QmxRegisterForAlertsPrinter(DWORD clientId, DWORD handle, DWORD mask, AlertCallback callback);
DWORD QmxUnregisterForAlertsPrinter(DWORD clientId, DWORD handle);
DWORD QmxRegisterForNotificationsPrinter(DWORD clientId, DWORD handle, DWORD category,
                                         NotificationCallback callback);
DWORD QmxUnregisterForNotificationsPrinter(DWORD clientId, DWORD handle);

// Properties by key descriptor: reads from the stored record, writes
// through the live device.
DWORD QmxGetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG* value);
DWORD QmxGetStringPrinter(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed);
// size and needed count bytes.
DWORD QmxGetWideStringPrinter(DWORD clientId, DWORD handle, const char* key, WCHAR* buffer, DWORD size,
                              DWORD* needed);
DWORD QmxGetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, unsigned char* buffer, DWORD size,
                             DWORD* length);
DWORD QmxSetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG value);
// The text is taken up to its NUL; length is not used.
DWORD QmxSetStringPrinter(DWORD clientId, DWORD handle, const char* key, const char* value, DWORD length);
DWORD QmxSetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, const unsigned char* bytes,
                             DWORD length);
DWORD QmxGetLongScanner(DWORD clientId, DWORD handle, const char* key, LONG* value);
DWORD QmxGetStringScanner(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed);
DWORD QmxGetLongHid(DWORD clientId, DWORD handle, const char* key, LONG* value);
DWORD QmxGetStringHid(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed);

// Scanners.
DWORD QmxOpenScanner(DWORD clientId, DWORD handle);
DWORD QmxCloseScanner(DWORD clientId, DWORD handle);
DWORD QmxDeleteScanner(DWORD clientId, DWORD handle);
DWORD QmxStartJobScanner(DWORD clientId, DWORD handle, const char* job);
DWORD QmxEndJobScanner(DWORD clientId, DWORD handle);
DWORD QmxCancelJobScanner(DWORD clientId, DWORD handle);
DWORD QmxExchangeDataScanner(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                             unsigned char* reply, DWORD replySize, DWORD* replyLength);
DWORD QmxGetCurrentStateScanner(DWORD clientId, DWORD handle, LONG* state);
DWORD QmxSetJobLongScanner(DWORD clientId, DWORD handle, const char* key, LONG value);
DWORD QmxSetJobStringScanner(DWORD clientId, DWORD handle, const char* key, const char* value);
DWORD QmxRegisterForAsyncDataScanner(DWORD clientId, DWORD handle, DWORD mask, AsyncDataCallback callback);
DWORD QmxUnregisterForAsyncDataScanner(DWORD clientId, DWORD handle);

// Operator panels (HID devices).
DWORD QmxOpenHid(DWORD clientId, DWORD handle);
DWORD QmxCloseHid(DWORD clientId, DWORD handle);
DWORD QmxDeleteHid(DWORD clientId, DWORD handle);
DWORD QmxRegisterForReportsHid(DWORD clientId, DWORD handle, ReportFunction callback);
DWORD QmxUnregisterForReportsHid(DWORD clientId, DWORD handle);
DWORD QmxRegisterForNotificationsHid(DWORD clientId, DWORD handle, NotificationCallback callback);
DWORD QmxUnregisterForNotificationsHid(DWORD clientId, DWORD handle);
DWORD QmxGetCurrentStateHid(DWORD clientId, DWORD handle, LONG* state);

// Installation and host values.
DWORD QmxInstall();
DWORD QmxUninstall();
DWORD QmxAddMonitor();
DWORD QmxGetHostInfo(DWORD clientId, const char* key, char* buffer, DWORD size, DWORD* needed);
DWORD QmxSetHostInfo(DWORD clientId, const char* key, const char* value, DWORD length);

// Transport plug-ins: a module file name of the program's folder, or (for
// removal) a transport name.
DWORD QmxAddTransport(const char* moduleFile);
DWORD QmxRemoveTransport(const char* transport);

// Enumeration of the known devices by transport word ("ALL_TRANSPORT",
// "LOCAL_TRANSPORT", "NETWORK_TRANSPORT" or a transport name) and port name.
DWORD QmxEnumPrinters(DWORD clientId, const char* transport, const char* filter, DeviceEnumCallback callback);
DWORD QmxValidatePortName(DWORD clientId, const char* portName);
DWORD QmxEnumSpecificPrinter(DWORD clientId, const char* portName, DWORD* handle);
// The third argument is not used.
DWORD QmxEnumScanners(DWORD clientId, const char* transport, const char* unused, DeviceEnumCallback callback);
DWORD QmxEnumHids(DWORD clientId, const char* transport, const char* unused, DeviceEnumCallback callback);
DWORD QmxEnumWindowsScanners(DWORD clientId, const char* transport, WindowsEnumCallback callback);
DWORD QmxEnumWindowsHids(DWORD clientId, const char* transport, WindowsEnumCallback callback);
DWORD QmxEnumSpecificScanner(DWORD clientId, const char* name, DWORD* handle);
DWORD QmxEnumSpecificHid(DWORD clientId, const char* name, DWORD* handle);

// Discovery.
DWORD QmxDiscovery(DWORD clientId, const char* transport, const char* parameters);
DWORD QmxGetDiscoveryDefaults(DWORD clientId, const char* transport, char* buffer, DWORD size, DWORD* needed);
DWORD QmxSetDiscoveryDefaults(DWORD clientId, const char* transport, const char* defaults);

}  // extern "C"
