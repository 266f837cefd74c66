// The process's knowledge of its edition: the module it was made for, the
// module prefix taken from that module's file name ("PNQTserv.so" gives
// "pnqt"), the registry paths that follow from it and the edition's default
// printer model. Created at the first initialisation of the service and by
// every program of the system at start.
#pragma once

#include "platform/base/base.h"

#include <atomic>
#include <string>

class Localize {
 public:
  // Makes the object once (null: the running program's own module).
  static void createInstance(HINSTANCE module);
  static void destroyInstance();
  // Throws the plain C string "You must call Localize::createInstance()
  // before calling getInstance()" when there is none.
  static Localize* getInstance();

  explicit Localize(HINSTANCE module);

  std::string getLocalId() const { return localId; }
  std::string getModuleFileName() const { return moduleFileName; }
  HINSTANCE getModule() const { return module; }
  std::string getRegistryPath(int scope) const;
  std::string getRegistryRoot(int scope) const { return getRegistryPath(scope); }
  std::string getQmxRoot() const;
  std::string getProductKeyPath() const;
  std::string getProductRoot() const { return getProductKeyPath(); }

  // "DefaultModelId" of the Runtime key, cached once read (0 when unreadable).
  DWORD getDefaultModelId();
  bool hasDefaultModelName() const;
  // "DefaultModelName" of the Runtime key; throws when it cannot be read.
  std::string getDefaultPrinterModelId() const;
  // The Runtime identifiers of the server; throw when unreadable.
  std::string getServerCLSID() const;
  std::string getServerIID() const;
  std::string getEventsIID() const;

 private:
  std::string readRuntimeText(const char* valueName, const char* operation) const;

  HINSTANCE module;
  std::string localId;
  std::string moduleFileName;
  std::string localPath;
  std::string sharedPath;
  std::string temporaryPath;
  std::string qmxRoot;
  std::string productKeyPath;
  std::atomic<DWORD> defaultModelId{0};
};
