#include "service/model/plugins/Transports.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/LazySingleton.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "service/model/plugins/DiscoveryManager.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr DWORD kInfoBufferSize = 256;

LazySingleton<Transports> instance;

using GetInfoExport = DWORD (*)(char* buffer, DWORD size, DWORD* needed);
using PlainExport = DWORD (*)();
template <class Object>
using ObjectExport = Object* (*)();

template <class Function>
Function exportOf(Transports::TransportDll& dll, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(dll.getProcAddress(name)));
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

DWORD codeOf(const Exception& e) { return e.getCode() != 0 ? e.getCode() : ERROR_INTERNAL_ERROR; }

// Anchors the lookup of the module this code lives in.
void ownModuleAnchor() {}

// The folder of the module this code lives in, as the system shows it.
std::string ownFolder() {
  HMODULE module = nullptr;
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ownModuleAnchor), &module)) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length > 0 && length < sizeof path) {
      const std::string file(path, length);
      const std::size_t slash = file.find_last_of("\\/");
      if (slash != std::string::npos) return file.substr(0, slash);
    }
  }
  return platform::kProgramFolderWindowsPath;
}

// The file that the module loader takes for a module name: "x.dll" and "x"
// are the library x.so, any other extension is kept.
std::string libraryFileOf(const std::string& moduleFile) {
  const std::size_t dot = moduleFile.find_last_of('.');
  if (dot == std::string::npos) return moduleFile + ".so";
  if (equalsIgnoringCase(moduleFile.substr(dot), ".dll")) return moduleFile.substr(0, dot) + ".so";
  return moduleFile;
}

DWORD refuse(const std::string& moduleFile, DWORD code, const char* why) {
  serviceLog(logChannelServer, 1, "Transports refused module file=\"" + moduleFile + "\": " + why);
  return code;
}

}  // namespace

Transports* Transports::getInstance() {
  return instance.get([] { return std::unique_ptr<Transports>(new Transports()); });
}

void Transports::destroyInstance() { instance.destroy(); }

Transports::Transports() = default;

Transports::~Transports() {
  // In the order of the transport names; each release may run the plug-in's
  // TransportUninitialize and unload it.
  std::lock_guard<std::mutex> guard(lock);
  while (!plugins.empty()) plugins.erase(plugins.begin());
}

DWORD Transports::checkModuleFile(const std::string& moduleFile) {
  if (moduleFile.empty() || moduleFile.size() >= MAX_PATH) return refuse(moduleFile, ERROR_INVALID_PARAMETER, "no plain name");
  if (moduleFile == "." || moduleFile == "..") return refuse(moduleFile, ERROR_INVALID_PARAMETER, "no plain name");
  for (const char c : moduleFile) {
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20)
      return refuse(moduleFile, ERROR_INVALID_PARAMETER, "a folder or drive is named");
  }
  const std::string path = ownFolder() + "\\" + libraryFileOf(moduleFile);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return refuse(moduleFile, ERROR_MOD_NOT_FOUND, "not in the program folder");
  return 0;
}

std::unique_ptr<Transports::TransportDll> Transports::openModule(const std::string& moduleFile) {
  const DWORD check = checkModuleFile(moduleFile);
  if (check != 0) THROW_WIN32("Transports refused module file=" + moduleFile, check);
  return std::make_unique<TransportDll>(moduleFile.c_str());
}

void Transports::getTransportNames(const std::string& word, std::list<std::string>& names) {
  const bool local = word == TransportKind::All || word == TransportKind::Local;
  const bool network = word == TransportKind::All || word == TransportKind::Network;
  if (!local && !network) {
    names.push_back(word);
    return;
  }
  QmxSettings settings;
  if (local) settings.getValueNames(kLocalKey, names, 0);
  if (network) settings.getValueNames(kNetworkKey, names, 0);
}

bool Transports::matchTransportFilter(const std::string& name, const std::string& word) {
  if (equalsIgnoringCase(name, word) || equalsIgnoringCase(word, TransportKind::All)) return true;
  if (equalsIgnoringCase(word, TransportKind::Local))
    return equalsIgnoringCase(name, TransportKind::Usb1) || equalsIgnoringCase(name, TransportKind::Par1);
  if (equalsIgnoringCase(word, TransportKind::Network)) {
    return equalsIgnoringCase(name, TransportKind::Daz1) || equalsIgnoringCase(name, TransportKind::Dov3) ||
           equalsIgnoringCase(name, TransportKind::IPv4);
  }
  return false;
}

bool Transports::readModuleFile(const std::string& transportName, std::string& moduleFile) {
  QmxSettings settings;
  return settings.getString(kLocalKey, transportName, moduleFile, 0) ||
         settings.getString(kNetworkKey, transportName, moduleFile, 0);
}

std::shared_ptr<Transports::TransportDll> Transports::loadTransportDll(const std::string& transportName,
                                                                       bool discover) {
  std::shared_ptr<TransportDll> dll;
  try {
    {
      // One thread loads a transport; the others find it in the list.
      std::lock_guard<std::mutex> guard(lock);
      const auto found = plugins.find(transportName);
      if (found != plugins.end()) return found->second;
      if (transportName.empty()) return nullptr;
      std::string moduleFile;
      if (!readModuleFile(transportName, moduleFile) || moduleFile.empty()) return nullptr;
      const OsVersion& os = OsVersion::getInstance();
      if (transportName == TransportKind::Usb1 && os.getMajorVersion() == 4 && os.getMinorVersion() == 0)
        return nullptr;
      if (checkModuleFile(moduleFile) != 0) return nullptr;
      dll = std::make_shared<TransportDll>(moduleFile.c_str());
      // In the list before the discovery, which asks for the discoverer.
      plugins[transportName] = dll;
    }
    if (discover) {
      std::list<std::string> localNames;
      getTransportNames(TransportKind::Local, localNames);
      for (const std::string& name : localNames) {
        if (name != transportName) continue;
        const DWORD result = DiscoveryManager::getInstance()->discover(transportName, "");
        if (result != 0 && serviceLogEnabled(logChannelServer, 8)) {
          serviceLog(logChannelServer, 8,
                     "Transports::loadTransportDll()DiscoveryManager.discover error=" + std::to_string(result));
        }
      }
    }
    return dll;
  } catch (const Exception& e) {
    serviceLog(logChannelServer, 1, "Transports::loadTransportDll() exception=" + std::to_string(e.getCode()));
    return nullptr;
  }
}

ConnectionManager* Transports::getConnectionManager(std::string transportString) {
  try {
    std::string transportName;
    getStringProperty(transportString, PropertyKey::Transport, transportName);
    if (const auto dll = loadTransportDll(transportName, true)) {
      if (ConnectionManager* manager =
              exportOf<ObjectExport<ConnectionManager>>(*dll, "TransportGetConnectionManager")())
        return manager;
    }
  } catch (const Exception& e) {
    serviceLog(logChannelServer, 1,
               std::string("Transports::getConnectionManager()") + " exception=" + std::to_string(e.getCode()));
  }
  return &defaultConnectionManager;
}

VisitorManager* Transports::getVisitorManager(std::string transportString) {
  try {
    std::string transportName;
    getStringProperty(transportString, PropertyKey::Transport, transportName);
    if (const auto dll = loadTransportDll(transportName, true)) {
      if (VisitorManager* manager = exportOf<ObjectExport<VisitorManager>>(*dll, "TransportGetVisitorManager")())
        return manager;
    }
  } catch (const Exception& e) {
    serviceLog(logChannelServer, 1,
               std::string("Transports::getVisitorManager()") + " exception=" + std::to_string(e.getCode()));
  }
  return &defaultVisitorManager;
}

Discoverer* Transports::getDiscoverer(std::string transportName) {
  try {
    if (const auto dll = loadTransportDll(transportName, true)) {
      if (Discoverer* discoverer = exportOf<ObjectExport<Discoverer>>(*dll, "TransportGetDiscoverer")())
        return discoverer;
    }
  } catch (const Exception& e) {
    serviceLog(logChannelServer, 1,
               std::string("Transports::getDiscoverer()") + " exception=" + std::to_string(e.getCode()));
  }
  return &defaultDiscoverer;
}

DWORD Transports::getTransportInfo(const std::string& moduleFile, std::string& transportName,
                                   std::string& transportKind) {
  try {
    const std::unique_ptr<TransportDll> dll = openModule(moduleFile);
    char buffer[kInfoBufferSize] = {};
    DWORD needed = 0;
    DWORD result = exportOf<GetInfoExport>(*dll, "TransportGetInfo")(buffer, kInfoBufferSize, &needed);
    if (result != 0) return result;
    // A plug-in that fills the whole buffer still gives a terminated text.
    buffer[kInfoBufferSize - 1] = '\0';
    const std::string info(buffer);
    result = getStringProperty(info, PropertyKey::TransportType, transportKind);
    if (result != 0) return result;
    return getStringProperty(info, PropertyKey::Transport, transportName);
  } catch (const Exception& e) {
    return codeOf(e);
  }
}

DWORD Transports::addTransport(const std::string& moduleFile) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "Transports::addTransport() module name=" + moduleFile, 2,
                      true);
  std::string transportName;
  std::string transportKind;
  DWORD result = getTransportInfo(moduleFile, transportName, transportKind);
  if (result == 0) {
    const char* key = transportKind == TransportKind::Local     ? kLocalKey
                      : transportKind == TransportKind::Network ? kNetworkKey
                                                                : nullptr;
    if (key) {
      QmxSettings settings;
      if (!settings.setString(key, transportName, moduleFile, 0)) result = ERROR_INVALID_PARAMETER;
    }
  }
  trace.setResult(result);
  return result;
}

DWORD Transports::installTransport(const std::string& moduleFile) {
  try {
    std::string transportName;
    std::string transportKind;
    DWORD result = getTransportInfo(moduleFile, transportName, transportKind);
    if (result != 0) return result;
    const auto dll = loadTransportDll(transportName, false);
    if (!dll) return 0;
    result = exportOf<PlainExport>(*dll, "TransportInstall")();
    if (result != 0) return result;
    return DiscoveryManager::getInstance()->discover(transportName, "");
  } catch (const Exception& e) {
    return codeOf(e);
  }
}

void Transports::dropPlugin(const std::string& transportName) {
  std::shared_ptr<TransportDll> dropped;
  {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = plugins.find(transportName);
    if (found == plugins.end()) return;
    dropped = std::move(found->second);
    plugins.erase(found);
  }
  // Released here, outside the list's lock: the plug-in may be unloaded now.
}

DWORD Transports::removeTransport(const std::string& nameOrModuleFile) {
  try {
    QmxSettings settings;
    std::string moduleFile;
    for (const char* key : {kLocalKey, kNetworkKey}) {
      if (settings.getString(key, nameOrModuleFile, moduleFile, 0) &&
          settings.deleteValue(key, nameOrModuleFile, 0) == 0) {
        dropPlugin(nameOrModuleFile);
        return 0;
      }
    }
    std::string transportName;
    std::string transportKind;
    const DWORD result = getTransportInfo(nameOrModuleFile, transportName, transportKind);
    if (result != 0) return result;
    if (transportKind == TransportKind::Local) settings.deleteValue(kLocalKey, transportName, 0);
    if (transportKind == TransportKind::Network) settings.deleteValue(kNetworkKey, transportName, 0);
    dropPlugin(transportName);
    return 0;
  } catch (const Exception& e) {
    return codeOf(e);
  }
}

void Transports::runInstallEntry(const char* exportName, const char* operation) {
  QmxSettings settings;
  for (const char* key : {kLocalKey, kNetworkKey}) {
    std::list<std::string> names;
    settings.getValueNames(key, names, 0);
    for (const std::string& name : names) {
      std::string moduleFile;
      if (!settings.getString(key, name, moduleFile, 0)) continue;
      try {
        const std::unique_ptr<TransportDll> dll = openModule(moduleFile);
        exportOf<PlainExport>(*dll, exportName)();
      } catch (const Exception& e) {
        serviceLog(logChannelServer, 1, std::string(operation) + " exception=" + std::to_string(e.getCode()));
      }
    }
  }
}

void Transports::installRegisteredTransports() {
  runInstallEntry("TransportInstall", "Transports::installRegisteredTransports()");
}

void Transports::uninstallRegisteredTransports() {
  runInstallEntry("TransportUninstall", "Transports::uninstallRegisteredTransports()");
}
