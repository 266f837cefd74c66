#include "tools/proxy/ProxyIdentifiers.h"

#include "export/Common/RegistryPaths.h"

#include <cstring>

namespace {

// Room for the braced form and its NUL, as the installation stores it.
constexpr int kIdentifierChars = 39;

DWORD readIdentifier(HMODULE module, const char* prefix, const char* valueName, GUID& identifier) {
  char text[kIdentifierChars + 1] = {};
  const DWORD result = getRuntimeValue(module, prefix, valueName, text, kIdentifierChars);
  // Not installed (no key, no value): the identifier stays what it was.
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND || result == ERROR_NOT_FOUND)
    return ERROR_SUCCESS;
  // Present but longer than any identifier, or unreadable: not an identifier.
  if (result != ERROR_SUCCESS) return ERROR_INVALID_DATA;
  GUID read{};
  if (!platform::com::guidFromText(text, read)) return ERROR_INVALID_DATA;
  identifier = read;
  return ERROR_SUCCESS;
}

}  // namespace

GUID placeholderIdentifier(BYTE marker) {
  GUID guid{};
  guid.Data1 = 0xFFFFFFFFu;
  guid.Data2 = 0xFFFF;
  guid.Data3 = 0xFFFF;
  guid.Data4[0] = guid.Data4[1] = 0xFF;
  for (int i = 2; i < 8; ++i) guid.Data4[i] = marker;
  return guid;
}

ProxyIdentifiers placeholderIdentifiers() {
  return {placeholderIdentifier(0xF0), placeholderIdentifier(0xF2), placeholderIdentifier(0xF3)};
}

DWORD patchIdentifiers(HMODULE module, ProxyIdentifiers& identifiers) {
  char prefix[MAX_PATH] = {};
  if (!getModulePrefix(module, prefix)) return ERROR_MOD_NOT_FOUND;
  if (const DWORD result = readIdentifier(module, prefix, "ServerIID", identifiers.serverIid); result != 0)
    return result;
  if (const DWORD result = readIdentifier(module, prefix, "ServerCLSID", identifiers.serverClsid); result != 0)
    return result;
  return readIdentifier(module, prefix, "EventSinkIID", identifiers.eventSinkIid);
}
