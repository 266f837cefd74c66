// The library's lifecycle: load and unload, Initialize, and the
// registrations that make and end the binding to the client library.
#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "legacy/api/CallbackBinding.h"
#include "legacy/api/LegacyLibrary.h"
#include "legacy/core/LegacyTrace.h"
#include "platform/modules/modules.h"

namespace legacy {

LegacyProcess& legacyProcess() {
  // Never destroyed: callbacks of the client library may still run while
  // the process exits.
  static LegacyProcess* process = new LegacyProcess;
  return *process;
}

}  // namespace legacy

using namespace legacy;

namespace {

HMODULE ownModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&BceRegisterApp), &module);
  return module;
}

__attribute__((constructor)) void processAttach() {
  legacyProcess().module = ownModule();
  Initialize();
}

__attribute__((destructor)) void processDetach() { Uninitialize(); }

// Makes the logger and the binding for the first registration.
void startRegistration(std::unique_ptr<QmxClient> client) {
  LegacyProcess& process = legacyProcess();
  process.ownedClient = std::move(client);
  process.qmxClient = process.ownedClient.get();
}

}  // namespace

extern "C" {

unsigned char Initialize() {
  try {
    Localize::createInstance(legacyProcess().module);
  } catch (...) {
    // Without its module name the library still serves; only its log
    // cannot find its file.
  }
  legacyProcess().alerts.restart();
  return TRUE;
}

BOOL Uninitialize() { return TRUE; }

WORD BceRegisterApp(DWORD) {
  LegacyProcess& process = legacyProcess();
  std::lock_guard guard(process.registrationLock);
  try {
    if (process.initializeCount == 0) {
      BasicLogger::createInstance();
      startRegistration(std::make_unique<QmxClient>(process.module, "", false));
    }
    ++process.initializeCount;
    if (legacyLogEnabled(8))
      legacyLog(8, "BceRegisterApp() initializeCount=" + std::to_string(process.initializeCount));
  } catch (...) {
    // Registration reports no failure; an export without a binding fails.
    if (process.initializeCount == 0 && process.ownedClient) ++process.initializeCount;
  }
  return 1;
}

WORD BceRegisterWithRpcServer(const char* serverName, DWORD) {
  LegacyProcess& process = legacyProcess();
  std::lock_guard guard(process.registrationLock);
  const std::string name = serverName ? serverName : "";
  try {
    if (process.initializeCount == 0) {
      auto client = std::make_unique<QmxClient>(process.module, name, false);
      if (client->checkServerName() != ERROR_SUCCESS) return kUnknownServer;
      startRegistration(std::move(client));
      BasicLogger::createInstance();
    }
    ++process.initializeCount;
    if (legacyLogEnabled(8))
      legacyLog(8, "BceRegisterWithRpcServer() initializeCount=" + std::to_string(process.initializeCount) +
                       " serverName=" + name);
  } catch (...) {
    if (process.initializeCount == 0 && process.ownedClient) ++process.initializeCount;
  }
  return 1;
}

void BceUnregisterApp(DWORD) {
  LegacyProcess& process = legacyProcess();
  std::lock_guard guard(process.registrationLock);
  // An unregistration without a registration changes nothing.
  if (process.initializeCount <= 0) return;
  --process.initializeCount;
  if (legacyLogEnabled(8))
    legacyLog(8, "BceUnregisterApp() initializeCount=" + std::to_string(process.initializeCount));
  if (process.initializeCount == 0) {
    // A callback of the client library may be using the binding and the
    // logger on another thread: both go only once it has ended.
    CallbackBinding::withdraw();
    process.ownedClient.reset();
    BasicLogger::destroyInstance();
  }
}

}  // extern "C"
