/*
 * Answers five exported C calls either from values scripted in the registry or by a real RPC to
 * the loader server. Each export first appends its call to one registry text, then works out its
 * answer. Starting and stopping look for the script anew on each call, so a test can add it after
 * the library is loaded. The registry key is the only state the calls share.
 */
#include "client/connection/testing/PeerToPeerLoaderDouble.h"

#include "platform/base/base.h"
#include "platform/registry/registry.h"
#include "platform/rpc/rpc.h"

#include <string>

namespace {

using pplc_double::kDoubleKey;

// A missing key, a missing value and a value of another type all give the fallback, so the caller
// cannot tell them apart; scripted() therefore tests for presence itself.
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
  // One byte is held back: at most 1023 of the 1024 zeroed bytes are filled, so the text ends in a
  // NUL even if it was stored without one.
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

bool scripted() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDoubleKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  // Asks only whether the value exists, so a StartResult of 0 still counts as a script.
  const bool found = RegQueryValueExA(key, "StartResult", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

// The loader's interface as its definition gives it (the client's copy:
// identity only).
constexpr GUID kLoaderId = {0x7d775e13, 0xbc1e, 0x49ec, {0xa6, 0x27, 0x95, 0xea, 0xbe, 0x6d, 0x52, 0x8b}};
const RPC_INTERFACE_SPEC kLoader = {{kLoaderId, {1, 0}}, nullptr, 0};

bool dottedOrEmpty(const std::string& machine) {
  if (machine.empty()) return true;
  int dots = 0;
  for (char c : machine) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

DWORD callLoader(const char* machine, unsigned operation) {
  const std::string name = machine ? machine : "";
  // A name would be looked up on the network: tests name their peers by
  // address.
  if (!dottedOrEmpty(name)) return RPC_S_SERVER_UNAVAILABLE;
  const std::string bindingText = "ncacn_ip_tcp:" + name;
  RPC_BINDING_HANDLE binding = nullptr;
  RPC_STATUS status =
      RpcBindingFromStringBindingA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(bindingText.c_str())), &binding);
  LONG result = 0;
  // The operation's result counts only if the call ran; otherwise the RPC status is returned in
  // its place.
  if (status == RPC_S_OK) status = platform::rpc::callOperation(binding, &kLoader, operation, &result);
  if (binding) RpcBindingFree(&binding);
  return status == RPC_S_OK ? static_cast<DWORD>(result) : static_cast<DWORD>(status);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) DWORD Initialize() {
  record("Initialize");
  return number("InitializeResult", 0);
}

__attribute__((visibility("default"))) DWORD StartRemoteQmx(const char* machine) {
  // A null machine is logged as "(null)" and an empty one as "()", though callLoader treats both
  // as the empty name.
  record(std::string("StartRemoteQmx(") + (machine ? machine : "(null)") + ")");
  if (!scripted()) return callLoader(machine, 0);
  // The value is known to exist here, so the fallback shows mainly when it is not a REG_DWORD.
  const DWORD result = number("StartResult", ERROR_NOT_SUPPORTED);
  const std::string serverKey = text("ServerKey");
  // Written before returning, so a caller that activates again after a 0 finds the program
  // registered.
  if (result == 0 && !serverKey.empty()) setText(HKEY_CLASSES_ROOT, serverKey, "", text("ServerProgram"));
  return result;
}

__attribute__((visibility("default"))) DWORD StopRemoteQmx(const char* machine) {
  record(std::string("StopRemoteQmx(") + (machine ? machine : "(null)") + ")");
  return scripted() ? 0 : callLoader(machine, 1);
}

__attribute__((visibility("default"))) DWORD StopPeerToPeerLoaderServer(const char* machine) {
  record(std::string("StopPeerToPeerLoaderServer(") + (machine ? machine : "(null)") + ")");
  // The script has no say here: this goes over RPC even when StartResult is set.
  return callLoader(machine, 2);
}

__attribute__((visibility("default"))) DWORD Uninitialize() {
  record("Uninitialize");
  return 0;
}

}  // extern "C"
