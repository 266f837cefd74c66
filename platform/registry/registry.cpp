#include "platform/registry/registry.h"

// Placeholder bodies so that users can link while the store is written.
LONG RegCreateKeyExA(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, const void*, PHKEY, LPDWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegCreateKeyA(HKEY, LPCSTR, PHKEY) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, PHKEY) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegOpenKeyA(HKEY, LPCSTR, PHKEY) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegCloseKey(HKEY) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegQueryValueExA(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegSetValueExA(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegDeleteValueA(HKEY, LPCSTR) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegDeleteKeyA(HKEY, LPCSTR) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG SHDeleteKeyA(HKEY, LPCSTR) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegEnumKeyExA(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPSTR, LPDWORD, LPFILETIME) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegEnumKeyA(HKEY, DWORD, LPSTR, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegEnumValueA(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPBYTE, LPDWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegQueryInfoKeyA(HKEY, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD,
                      LPFILETIME) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegFlushKey(HKEY) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegGetKeySecurity(HKEY, DWORD, void*, LPDWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG RegSetKeySecurity(HKEY, DWORD, void*) { return ERROR_CALL_NOT_IMPLEMENTED; }

namespace platform {
std::string registryDatabasePath() { return rootPath() + "/registry.db"; }
void closeRegistryDatabase() {}
DWORD importRegistryFile(const std::string&, std::string*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD importRegistryText(std::string_view, std::string*) { return ERROR_CALL_NOT_IMPLEMENTED; }
}  // namespace platform
