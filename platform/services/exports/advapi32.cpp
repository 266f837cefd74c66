// The exports of "advapi32" that the layer provides (the service control
// manager): advapi32.so in the program folder, loaded by name, over the
// functions of platform/services. Never link this library: load it.
#include "platform/services/services.h"

#include <type_traits>

namespace services = platform::services;

extern "C" {
SC_HANDLE advapi32_OpenSCManagerA(LPCSTR machineName, LPCSTR databaseName, DWORD desiredAccess) __asm__("OpenSCManagerA");
SC_HANDLE advapi32_CreateServiceA(SC_HANDLE manager, LPCSTR serviceName, LPCSTR displayName, DWORD desiredAccess, DWORD serviceType, DWORD startType, DWORD errorControl, LPCSTR binaryPathName, LPCSTR loadOrderGroup, LPDWORD tagId, LPCSTR dependencies, LPCSTR serviceStartName, LPCSTR password) __asm__("CreateServiceA");
SC_HANDLE advapi32_OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD desiredAccess) __asm__("OpenServiceA");
BOOL advapi32_CloseServiceHandle(SC_HANDLE handle) __asm__("CloseServiceHandle");
BOOL advapi32_DeleteService(SC_HANDLE service) __asm__("DeleteService");
BOOL advapi32_StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR* argv) __asm__("StartServiceA");
BOOL advapi32_ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) __asm__("ControlService");
BOOL advapi32_QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) __asm__("QueryServiceStatus");
BOOL advapi32_QueryServiceStatusEx(SC_HANDLE service, int infoLevel, LPBYTE buffer, DWORD bufferSize, LPDWORD bytesNeeded) __asm__("QueryServiceStatusEx");
BOOL advapi32_ChangeServiceConfigA(SC_HANDLE service, DWORD serviceType, DWORD startType, DWORD errorControl, LPCSTR binaryPathName, LPCSTR loadOrderGroup, LPDWORD tagId, LPCSTR dependencies, LPCSTR serviceStartName, LPCSTR password, LPCSTR displayName) __asm__("ChangeServiceConfigA");
BOOL advapi32_StartServiceCtrlDispatcherA(const SERVICE_TABLE_ENTRYA* table) __asm__("StartServiceCtrlDispatcherA");
SERVICE_STATUS_HANDLE advapi32_RegisterServiceCtrlHandlerA(LPCSTR serviceName, LPHANDLER_FUNCTION handler) __asm__("RegisterServiceCtrlHandlerA");
BOOL advapi32_SetServiceStatus(SERVICE_STATUS_HANDLE handle, LPSERVICE_STATUS status) __asm__("SetServiceStatus");
DWORD advapi32_NotifyServiceStatusChangeA(SC_HANDLE service, DWORD notifyMask, PSERVICE_NOTIFYA notify) __asm__("NotifyServiceStatusChangeA");
}

SC_HANDLE advapi32_OpenSCManagerA(LPCSTR machineName, LPCSTR databaseName, DWORD desiredAccess) { return services::OpenSCManagerA(machineName, databaseName, desiredAccess); }
static_assert(std::is_same_v<decltype(&advapi32_OpenSCManagerA), decltype(&services::OpenSCManagerA)>);
SC_HANDLE advapi32_CreateServiceA(SC_HANDLE manager, LPCSTR serviceName, LPCSTR displayName, DWORD desiredAccess, DWORD serviceType, DWORD startType, DWORD errorControl, LPCSTR binaryPathName, LPCSTR loadOrderGroup, LPDWORD tagId, LPCSTR dependencies, LPCSTR serviceStartName, LPCSTR password) { return services::CreateServiceA(manager, serviceName, displayName, desiredAccess, serviceType, startType, errorControl, binaryPathName, loadOrderGroup, tagId, dependencies, serviceStartName, password); }
static_assert(std::is_same_v<decltype(&advapi32_CreateServiceA), decltype(&services::CreateServiceA)>);
SC_HANDLE advapi32_OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD desiredAccess) { return services::OpenServiceA(manager, serviceName, desiredAccess); }
static_assert(std::is_same_v<decltype(&advapi32_OpenServiceA), decltype(&services::OpenServiceA)>);
BOOL advapi32_CloseServiceHandle(SC_HANDLE handle) { return services::CloseServiceHandle(handle); }
static_assert(std::is_same_v<decltype(&advapi32_CloseServiceHandle), decltype(&services::CloseServiceHandle)>);
BOOL advapi32_DeleteService(SC_HANDLE service) { return services::DeleteService(service); }
static_assert(std::is_same_v<decltype(&advapi32_DeleteService), decltype(&services::DeleteService)>);
BOOL advapi32_StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR* argv) { return services::StartServiceA(service, argc, argv); }
static_assert(std::is_same_v<decltype(&advapi32_StartServiceA), decltype(&services::StartServiceA)>);
BOOL advapi32_ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) { return services::ControlService(service, control, status); }
static_assert(std::is_same_v<decltype(&advapi32_ControlService), decltype(&services::ControlService)>);
BOOL advapi32_QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) { return services::QueryServiceStatus(service, status); }
static_assert(std::is_same_v<decltype(&advapi32_QueryServiceStatus), decltype(&services::QueryServiceStatus)>);
BOOL advapi32_QueryServiceStatusEx(SC_HANDLE service, int infoLevel, LPBYTE buffer, DWORD bufferSize, LPDWORD bytesNeeded) { return services::QueryServiceStatusEx(service, infoLevel, buffer, bufferSize, bytesNeeded); }
static_assert(std::is_same_v<decltype(&advapi32_QueryServiceStatusEx), decltype(&services::QueryServiceStatusEx)>);
BOOL advapi32_ChangeServiceConfigA(SC_HANDLE service, DWORD serviceType, DWORD startType, DWORD errorControl, LPCSTR binaryPathName, LPCSTR loadOrderGroup, LPDWORD tagId, LPCSTR dependencies, LPCSTR serviceStartName, LPCSTR password, LPCSTR displayName) { return services::ChangeServiceConfigA(service, serviceType, startType, errorControl, binaryPathName, loadOrderGroup, tagId, dependencies, serviceStartName, password, displayName); }
static_assert(std::is_same_v<decltype(&advapi32_ChangeServiceConfigA), decltype(&services::ChangeServiceConfigA)>);
BOOL advapi32_StartServiceCtrlDispatcherA(const SERVICE_TABLE_ENTRYA* table) { return services::StartServiceCtrlDispatcherA(table); }
static_assert(std::is_same_v<decltype(&advapi32_StartServiceCtrlDispatcherA), decltype(&services::StartServiceCtrlDispatcherA)>);
SERVICE_STATUS_HANDLE advapi32_RegisterServiceCtrlHandlerA(LPCSTR serviceName, LPHANDLER_FUNCTION handler) { return services::RegisterServiceCtrlHandlerA(serviceName, handler); }
static_assert(std::is_same_v<decltype(&advapi32_RegisterServiceCtrlHandlerA), decltype(&services::RegisterServiceCtrlHandlerA)>);
BOOL advapi32_SetServiceStatus(SERVICE_STATUS_HANDLE handle, LPSERVICE_STATUS status) { return services::SetServiceStatus(handle, status); }
static_assert(std::is_same_v<decltype(&advapi32_SetServiceStatus), decltype(&services::SetServiceStatus)>);
DWORD advapi32_NotifyServiceStatusChangeA(SC_HANDLE service, DWORD notifyMask, PSERVICE_NOTIFYA notify) { return services::NotifyServiceStatusChangeA(service, notifyMask, notify); }
static_assert(std::is_same_v<decltype(&advapi32_NotifyServiceStatusChangeA), decltype(&services::NotifyServiceStatusChangeA)>);
