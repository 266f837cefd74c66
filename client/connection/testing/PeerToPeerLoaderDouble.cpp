#include "client/connection/testing/PeerToPeerLoaderDouble.h"

#include "platform/base/base.h"
#include "platform/registry/registry.h"

#include <string>

namespace {

using pplc_double::kDoubleKey;

DWORD number(const char* name, DWORD fallback) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDoubleKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return fallback;
  DWORD value = 0, size = sizeof value, type = 0;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD ? value : fallback;
}

std::string text(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDoubleKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char value[1024] = {};
  DWORD size = sizeof value - 1, type = 0;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

void setText(HKEY root, const std::string& path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

void record(const std::string& call) { setText(HKEY_LOCAL_MACHINE, kDoubleKey, "Calls", text("Calls") + call + ";"); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) DWORD Initialize() {
  record("Initialize");
  return number("InitializeResult", 0);
}

__attribute__((visibility("default"))) DWORD StartRemoteQmx(const char* machine) {
  record(std::string("StartRemoteQmx(") + (machine ? machine : "(null)") + ")");
  const DWORD result = number("StartResult", ERROR_NOT_SUPPORTED);
  const std::string serverKey = text("ServerKey");
  if (result == 0 && !serverKey.empty()) setText(HKEY_CLASSES_ROOT, serverKey, "", text("ServerProgram"));
  return result;
}

__attribute__((visibility("default"))) DWORD StopRemoteQmx(const char* machine) {
  record(std::string("StopRemoteQmx(") + (machine ? machine : "(null)") + ")");
  return 0;
}

__attribute__((visibility("default"))) DWORD Uninitialize() {
  record("Uninitialize");
  return 0;
}

}  // extern "C"
