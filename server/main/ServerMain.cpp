#include "server/main/ServerMain.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "platform/kernel/kernel.h"
#include "server/log/ServerLog.h"
#include "server/events/EventFanOut.h"
#include "server/library/QmxSystem.h"
#include "server/object/CoQmx.h"
#include "server/object/ServerReference.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

ServerIdentities identities;

// One static object; it counts no references of its own.
class ClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_INVALIDARG;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    CoQmx* created = new (std::nothrow) CoQmx(identities.serverIid, identities.eventSinkIid);
    if (!created) return E_OUTOFMEMORY;
    // Held for the query: a refused interface destroys the object again.
    created->AddRef();
    const HRESULT hr = created->QueryInterface(riid, object);
    created->Release();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      addServerReference();
    } else {
      releaseServerReference();
    }
    return S_OK;
  }
};

ClassFactory classFactory;

}  // namespace

bool readServerIdentities(ServerIdentities& out) {
  try {
    Localize* localize = Localize::getInstance();
    const std::string clsid = localize->getServerCLSID();
    const std::string serverIid = localize->getServerIID();
    const std::string sinkIid = localize->getEventsIID();
    return platform::com::guidFromText(clsid, out.serverClsid) &&
           platform::com::guidFromText(serverIid, out.serverIid) &&
           platform::com::guidFromText(sinkIid, out.eventSinkIid);
  } catch (...) {
    return false;
  }
}

void SetComSecurity() {
  int kind = 0;
  try {
    kind = OsVersion::getInstance().getVersionKind();
  } catch (...) {
  }
  const bool ntLine = kind >= 4 && kind <= 7;
  const HRESULT hr =
      CoInitializeSecurity(nullptr, -1, nullptr, nullptr, ntLine ? RPC_C_AUTHN_LEVEL_CONNECT : RPC_C_AUTHN_LEVEL_NONE,
                           ntLine ? RPC_C_IMP_LEVEL_IDENTIFY : RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  if (FAILED(hr) && serverLogEnabled(8)) {
    char text[64];
    std::snprintf(text, sizeof text, "SetComSecurity() CoInitializeSecurity() hr=%x", static_cast<unsigned>(hr));
    serverLog(8, text);
  }
}

namespace {

// "<call>error=<HRESULT in unsigned decimal>", the form of the start's
// failure lines.
void logStartFailure(const char* call, HRESULT hr) {
  serverLog(1, std::string(call) + "error=" + std::to_string(static_cast<DWORD>(hr)));
}

}  // namespace

int ServerMain() {
  try {
    BasicLogger::createInstance();
  } catch (...) {
    // Without Localize there is no log; the identities below fail too.
  }
  // A class id that cannot be read registers nothing: serving the zero
  // class would answer clients of no class at all.
  if (!readServerIdentities(identities)) {
    serverLog(1, "ServerMain() the server identities cannot be read, exiting");
    return 1;
  }
  HANDLE shutdownEvent = serverShutdownEvent();
  if (!shutdownEvent) return 1;
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  QmxSystem::getInstance();
  EventFanOut::getInstance();
  serverLog(8, "ServerMain() called");

  int exitCode = 0;
  HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(hr)) {
    logStartFailure("CoInitializeEx()", hr);
    exitCode = 1;
  } else {
    SetComSecurity();
    DWORD cookie = 0;
    hr = CoRegisterClassObject(identities.serverClsid, &classFactory, CLSCTX_SERVER,
                               REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &cookie);
    if (FAILED(hr)) logStartFailure("CoRegisterClassObject()", hr);
    if (SUCCEEDED(hr)) {
      hr = CoResumeClassObjects();
      if (FAILED(hr)) logStartFailure("CoResumeClassObjects()", hr);
    }
    if (SUCCEEDED(hr)) {
      if (WaitForSingleObject(shutdownEvent, INFINITE) == WAIT_FAILED) {
        const DWORD error = GetLastError();
        char message[512] = {};
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, message,
                       sizeof message, nullptr);
        serverLog(1, "shutdownEvent.wait() failed, exiting: " + std::to_string(error) + ": " + message);
      }
      CoRevokeClassObject(cookie);
    } else {
      exitCode = 1;
    }
  }

  std::string prefix = "PNQT";
  try {
    prefix = Localize::getInstance()->getLocalId();
  } catch (...) {
  }
  if (HANDLE finished = OpenEventA(EVENT_ALL_ACCESS, TRUE, (prefix + " Finished Event").c_str())) {
    SetEvent(finished);
    CloseHandle(finished);
  }
  serverLog(8, "ServerMain() exiting");
  EventFanOut::destroyInstance();
  QmxSystem::destroyInstance();
  return exitCode;
}

ServerCommand parseCommandLine(const std::string& commandLine, std::string& transport) {
  // Switches are whole arguments: a program folder named "my-service" or a
  // transport name with "-uninstall" in it selects nothing.
  std::vector<std::string> arguments = platform::splitCommandLine(commandLine);
  for (std::string& argument : arguments)
    std::transform(argument.begin(), argument.end(), argument.begin(), [](unsigned char c) { return std::tolower(c); });
  // The first argument is the program, unless a starter gave only the
  // switches (the driver uninstaller starts "pnqtcoms.exe" with the whole
  // command line "-uninstall").
  const auto isSwitch = [](const std::string& a) {
    return a.size() > 1 && (a[0] == '-' || a[0] == '/') && a.find_first_of("\\/", 1) == std::string::npos;
  };
  if (!arguments.empty() && !isSwitch(arguments.front())) arguments.erase(arguments.begin());
  const auto isAddTransport = [](const std::string& a) { return a == "-addtransport" || a == "/addtransport"; };
  // What follows the add-transport switch is its transport name, blanks
  // removed, never a switch.
  const auto addTransport = std::find_if(arguments.begin(), arguments.end(), isAddTransport);
  std::string name;
  if (addTransport != arguments.end()) {
    for (auto next = addTransport + 1; next != arguments.end(); ++next)
      for (char c : *next)
        if (c != ' ' && c != '\t') name += c;
    arguments.erase(addTransport + 1, arguments.end());
  }
  struct Row {
    const char* dash;
    const char* slash;
    ServerCommand command;
  };
  static const Row rows[] = {
      {"-embedding", nullptr, ServerCommand::Embedding},
      {"-service", nullptr, ServerCommand::Service},
      {"-install", "/install", ServerCommand::Install},
      {"-uninstall", "/uninstall", ServerCommand::Uninstall},
      {"-resume", "/resume", ServerCommand::Resume},
      {"-suspend", "/suspend", ServerCommand::Suspend},
      {"-addtransport", "/addtransport", ServerCommand::AddTransport},
      {"-addmonitor", "/addmonitor", ServerCommand::AddMonitor},
      {"-deletemonitor", "/deletemonitor", ServerCommand::DeleteMonitor},
  };
  for (const Row& row : rows) {
    const bool found = std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
      return argument == row.dash || (row.slash && argument == row.slash);
    });
    if (!found) continue;
    // The library's loader refuses a name that is no plain module name.
    if (row.command == ServerCommand::AddTransport) transport = name;
    return row.command;
  }
  return ServerCommand::None;
}
