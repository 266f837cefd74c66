#include "tools/ppls/LoaderServer.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/LogChannel.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryPaths.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/rpc/rpc.h"
#include "tools/ppls/PeerToPeerLoaderInterface.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

constexpr const char* kOleKey = "Software\\Microsoft\\OLE";
constexpr const char* kInternetSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kSettingsSection = "Settings\\";
constexpr unsigned kMaxCalls = 10;

// A function trace on "PPServer" at level 2, when that level is on.
class Trace {
 public:
  explicit Trace(const char* text) {
    if (!isLogEnabled(logChannelPPServer, 2)) return;
    try {
      trace.emplace(BasicLogger::getInstance(), &logChannelPPServer, text, 2, true);
    } catch (...) {
    }
  }
  void setResult(int result) {
    if (trace) trace->setResult(result);
  }

 private:
  std::optional<FunctionTrace> trace;
};

void logError(const std::string& text) {
  if (!isLogEnabled(logChannelPPServer, 1)) return;
  try {
    BasicLogger::getInstance()->log(logChannelPPServer, 1, text);
  } catch (...) {
  }
}

// The process-wide objects the operations reach, made before listening
// starts and destroyed after it ended (no call runs then).
SystemStarter* starter = nullptr;
const PeerAccess* peerAccess = nullptr;

LONG StartCommunication(handle_t) {
  Trace trace("start the QMX system");
  const LONG result = starter->start();
  trace.setResult(result);
  return result;
}

LONG StopCommunication(handle_t) {
  Trace trace("stop the QMX system");
  const LONG result = starter->stop();
  trace.setResult(result);
  return result;
}

// Ends listening in this process; the call itself is answered first.
LONG StopServer(handle_t) {
  Trace trace("stop the PPL server");
  const LONG result = RpcMgmtStopServerListening(nullptr);
  trace.setResult(result);
  return result;
}

constexpr RPC_OPERATION kOperations[kPeerToPeerLoaderOperations] = {StartCommunication, StopCommunication, StopServer};
const RPC_INTERFACE_SPEC kPeerToPeerLoader = {
    {kPeerToPeerLoaderId, kPeerToPeerLoaderVersion}, kOperations, kPeerToPeerLoaderOperations};

std::string callerAddress(void* context) {
  RPC_BINDING_HANDLE caller = nullptr;
  if (RpcBindingServerFromClient(context, &caller) != RPC_S_OK) return {};
  RPC_CSTR text = nullptr;
  RPC_CSTR address = nullptr;
  std::string result;
  if (RpcBindingToStringBindingA(caller, &text) == RPC_S_OK &&
      RpcStringBindingParseA(text, nullptr, nullptr, &address, nullptr, nullptr) == RPC_S_OK)
    result = reinterpret_cast<const char*>(address);
  RpcStringFreeA(&address);
  RpcStringFreeA(&text);
  RpcBindingFree(&caller);
  return result;
}

RPC_STATUS admitPeer(RPC_IF_HANDLE, void* context) {
  const std::string address = callerAddress(context);
  unsigned uid = 0;
  const bool userKnown = platform::rpc::callerUser(context, uid);
  if (peerAccess && peerAccess->allows(address, platform::rpc::callerIsLocal(context), userKnown, uid)) return RPC_S_OK;
  logError("PeerToPeerLoader refused a call from " + (address.empty() ? std::string("an unknown peer") : address));
  return RPC_S_ACCESS_DENIED;
}

// Serves until the loader is told to stop; the endpoint leaves the map
// again when listening ends.
RPC_STATUS serve() {
  Trace trace("RpcServer::start()");
  RPC_STATUS status =
      RpcServerUseProtseqA(reinterpret_cast<RPC_CSTR>(const_cast<char*>("ncacn_ip_tcp")), kMaxCalls, nullptr);
  if (status == RPC_S_OK) status = RpcServerRegisterIfEx(&kPeerToPeerLoader, nullptr, nullptr, 0, kMaxCalls, admitPeer);
  RPC_BINDING_VECTOR* bindings = nullptr;
  if (status == RPC_S_OK) status = RpcServerInqBindings(&bindings);
  if (status == RPC_S_OK) status = RpcEpRegisterA(&kPeerToPeerLoader, bindings, nullptr, nullptr);
  if (status == RPC_S_OK) {
    status = RpcServerListen(1, kMaxCalls, 0);
    RpcEpUnregister(&kPeerToPeerLoader, bindings, nullptr);
  }
  if (bindings) RpcBindingVectorFree(&bindings);
  if (status != RPC_S_OK) logError("RpcServer::start() status=" + std::to_string(status));
  trace.setResult(status);
  return status;
}

// Dotted IPv4 only: four numbers of 0 to 255.
bool isDottedAddress(const std::string& text) {
  int parts = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t dot = text.find('.', at);
    const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(part) > 255)
      return false;
    ++parts;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return parts == 4;
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void enableOne(HKEY ole, const char* valueName, const char* flagName) {
  char value[16] = {};
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG read = RegQueryValueExA(ole, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  const std::string current = read == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
  if (upper(current) == "Y") return;
  if (RegSetValueExA(ole, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>("Y"), 2) != ERROR_SUCCESS) return;
  QmxSettings().setLong(kSettingsSection, flagName, 1, 0);
}

void undoOne(HKEY ole, const char* valueName, const char* flagName) {
  QmxSettings settings;
  DWORD changed = 0;
  if (!settings.getLong(kSettingsSection, flagName, changed, 0) || changed != 1) return;
  if (RegSetValueExA(ole, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2) != ERROR_SUCCESS) return;
  settings.setLong(kSettingsSection, flagName, 0, 0);
}

enum class Switch { run, undo, refuse };

// "Enable P2P" of the product's key: absent is the first run (recorded as
// 1), 0 the undo step. A key that cannot be opened or written, or a value
// of another type, serves nobody: the loader only runs where it is allowed.
Switch readSwitch() {
  char product[MAX_PATH] = {};
  getProductRegistryKey(nullptr, product);
  if (!product[0]) return Switch::refuse;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, product, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return Switch::refuse;
  DWORD value = 0, size = sizeof value, type = 0;
  const LONG read = RegQueryValueExA(key, "Enable P2P", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  Switch result = Switch::run;
  if (read == ERROR_FILE_NOT_FOUND) {
    value = 1;
    if (RegSetValueExA(key, "Enable P2P", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) !=
        ERROR_SUCCESS)
      result = Switch::refuse;
  } else if (read != ERROR_SUCCESS || type != REG_DWORD) {
    result = Switch::refuse;
  } else if (value == 0) {
    result = Switch::undo;
  }
  RegCloseKey(key);
  return result;
}

}  // namespace

// ------------------------------------------------------------- autodial

void AutodialGuard::disable() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kInternetSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegQueryValueExA(key, "EnableAutodial", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      type == REG_DWORD) {
    saved = value;
    const DWORD off = 0;
    RegSetValueExA(key, "EnableAutodial", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
  }
  RegCloseKey(key);
}

void AutodialGuard::restore() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kInternetSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegSetValueExA(key, "EnableAutodial", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof saved);
  RegCloseKey(key);
}

// ------------------------------------------------------- system starter

SystemStarter::SystemStarter() : client(static_cast<HMODULE>(nullptr), "", false) {}

LONG SystemStarter::start() {
  std::lock_guard guard(lock);
  // Saved once until the last stop: a nested start, or one after a start
  // that failed, would save the 0 that the first one wrote, and the last
  // stop would then leave autodial off.
  if (!autodialOff) {
    autodial.disable();
    autodialOff = true;
  }
  const LONG result = static_cast<LONG>(client.acquire());
  if (result == 0) ++holds;
  return result;
}

LONG SystemStarter::stop() {
  std::lock_guard guard(lock);
  const LONG result = static_cast<LONG>(client.release());
  if (holds > 0) --holds;
  if (holds == 0) {
    autodial.restore();
    autodialOff = false;
  }
  return result;
}

// ---------------------------------------------------------- peer access

PeerAccess::PeerAccess(const std::string& list) {
  std::string word;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    const char c = i < list.size() ? list[i] : ',';
    if (c == ',' || c == ' ' || c == ';' || c == '\t') {
      if (isDottedAddress(word)) peers.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
}

PeerAccess PeerAccess::fromSettings() {
  std::string list;
  QmxSettings().getString(kSettingsSection, "AllowedPeers", list, 0);
  return PeerAccess(list);
}

bool PeerAccess::allows(const std::string& address, bool local, bool userKnown, unsigned uid) const {
  if (!isDottedAddress(address)) return false;
  // Another user of this computer holds no hold of ours, whichever of this
  // computer's addresses it calls from, named or not.
  if (local || address.rfind("127.", 0) == 0) return userKnown && uid == static_cast<unsigned>(::geteuid());
  for (const std::string& peer : peers)
    if (peer == address) return true;
  return false;
}

// -------------------------------------------------------- COM settings

void enableComSettings() {
  HKEY ole = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kOleKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &ole,
                      nullptr) != ERROR_SUCCESS)
    return;
  enableOne(ole, "EnableDCOM", "SetDCOM");
  enableOne(ole, "EnableRemoteConnect", "SetRemoteConnect");
  RegCloseKey(ole);
}

void undoComSettings() {
  HKEY ole = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kOleKey, 0, KEY_ALL_ACCESS, &ole) != ERROR_SUCCESS) return;
  undoOne(ole, "EnableDCOM", "SetDCOM");
  undoOne(ole, "EnableRemoteConnect", "SetRemoteConnect");
  RegCloseKey(ole);
}

// ------------------------------------------------------------- program

// Why the program ends without serving, for a person who started it from a
// shell (the exit codes stay those its starters know).
void tellWhyNotServing(const char* reason) { std::fprintf(stderr, "PNQTppls: %s\n", reason); }

int runPeerToPeerLoader() {
  Localize::createInstance(nullptr);
  switch (readSwitch()) {
    case Switch::undo:
      undoComSettings();
      tellWhyNotServing("\"Enable P2P\" is 0: the COM settings were given back and nothing is served");
      return 0;
    case Switch::refuse:
      tellWhyNotServing("the product's registry key cannot be opened or written: is the system installed?");
      return 0;
    case Switch::run:
      break;
  }
  enableComSettings();

  const std::string instanceName = Localize::getInstance()->getLocalId() + "pplsStarter";
  if (HANDLE other = OpenEventA(SYNCHRONIZE, FALSE, instanceName.c_str())) {
    CloseHandle(other);
    tellWhyNotServing("another loader runs already");
    return 0;
  }
  HANDLE instance = CreateEventA(nullptr, FALSE, FALSE, instanceName.c_str());
  // Two loaders started at once: the one that did not make the event leaves.
  if (instance && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(instance);
    tellWhyNotServing("another loader runs already");
    return 0;
  }

  BasicLogger::createInstance();
  const PeerAccess access = PeerAccess::fromSettings();
  // Other computers reach the loader only when the setting names them.
  if (access.servesOtherComputers()) platform::rpc::setTcpListenAddress("0.0.0.0");
  auto systemStarter = std::make_unique<SystemStarter>();
  starter = systemStarter.get();
  peerAccess = &access;
  const RPC_STATUS status = serve();
  peerAccess = nullptr;
  starter = nullptr;
  // Gives back a hold that no stop returned: the client library is
  // uninitialised and freed.
  systemStarter.reset();
  BasicLogger::destroyInstance();
  if (instance) CloseHandle(instance);
  if (status != RPC_S_OK)
    std::fprintf(stderr, "PNQTppls: the loader interface cannot be served (RPC status %ld)\n",
                 static_cast<long>(status));
  return static_cast<int>(status);
}
