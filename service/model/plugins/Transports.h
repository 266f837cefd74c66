// The service library's registry of transport plug-ins. The registered
// plug-ins are listed in the registry ("Transports\Local" and
// "Transports\Network" of the module's Local section: value name = transport
// name, data = module file name); a plug-in is loaded by its transport name
// when a device or a discovery first needs it, and hands the device model its
// connection manager, visitor manager and discoverer (objects of the plug-in,
// never freed here). When no plug-in can be had, built-in stand-ins answer:
// a connection manager that gives the null device, a visitor manager of
// marking visitors and a discoverer that finds nothing; the getters never
// answer null.
//
// The process serves every user of the machine, so a module is loaded only
// when its file name is a plain file name (no folder, no drive) that lies in
// the program's own folder; any other name found in the registry, a device
// record or a caller's argument is refused and logged.
#pragma once

#include "export/Common/TransportDllHandler.h"
#include "service/model/plugins/NullConnectionManager.h"
#include "service/model/plugins/NullDiscoverer.h"
#include "service/model/plugins/NullVisitorManager.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class Transports {
 public:
  using TransportDll = BasicDll<TransportDllHandler>;

  // Made at the first call.
  static Transports* getInstance();
  // Unloads every plug-in (in the order of their names) and deletes the list.
  static void destroyInstance();

  Transports();
  virtual ~Transports();
  Transports(const Transports&) = delete;
  Transports& operator=(const Transports&) = delete;

  // "ALL_TRANSPORT": the registered local, then network transports;
  // "LOCAL_TRANSPORT", "NETWORK_TRANSPORT": those of the one list; any other
  // word is itself the one name. Words are compared exactly.
  void getTransportNames(const std::string& word, std::list<std::string>& names);
  // Whether a transport name belongs to a word, without regard to case.
  static bool matchTransportFilter(const std::string& name, const std::string& word);

  // The loaded plug-in of the name, loading it on first need (and, with
  // discover, running a discovery of a local transport); null when it cannot
  // be had.
  std::shared_ptr<TransportDll> loadTransportDll(const std::string& transportName, bool discover);
  // For a device's property text (its "Transport" value).
  ConnectionManager* getConnectionManager(std::string transportString);
  VisitorManager* getVisitorManager(std::string transportString);
  Discoverer* getDiscoverer(std::string transportName);

  // The plug-in's own transport name and kind word.
  [[nodiscard]] DWORD getTransportInfo(const std::string& moduleFile, std::string& transportName, std::string& transportKind);
  // Registers the module in the list of its kind: 0, the info error, or 87.
  [[nodiscard]] DWORD addTransport(const std::string& moduleFile);
  // Runs the registered plug-in's install and a discovery of it.
  [[nodiscard]] DWORD installTransport(const std::string& moduleFile);
  // By transport name or module file: unregisters and unloads.
  [[nodiscard]] DWORD removeTransport(const std::string& nameOrModuleFile);
  void installRegisteredTransports();
  void uninstallRegisteredTransports();

  // 0 when the module file name may be loaded; 87 for a name with a folder
  // or drive part (or none at all), 126 when the file is not in the
  // program's folder. A refusal is logged.
  [[nodiscard]] static DWORD checkModuleFile(const std::string& moduleFile);

  static constexpr const char* kLocalKey = "Transports\\Local";
  static constexpr const char* kNetworkKey = "Transports\\Network";

 private:
  // A module handle of its own, outside the list (getTransportInfo and the
  // install loops); throws Win32Exception for a refused name.
  static std::unique_ptr<TransportDll> openModule(const std::string& moduleFile);
  bool readModuleFile(const std::string& transportName, std::string& moduleFile);
  void runInstallEntry(const char* exportName, const char* operation);
  void dropPlugin(const std::string& transportName);

  std::map<std::string, std::shared_ptr<TransportDll>> plugins;
  // Guards plugins. Held while a plug-in is loaded and initialised, and while
  // the destructor unloads them: a plug-in's start and stop never call back
  // into this list, so a plain mutex serves.
  std::mutex lock;
  NullConnectionManager defaultConnectionManager;
  NullDiscoverer defaultDiscoverer;
  NullVisitorManager defaultVisitorManager;
};
