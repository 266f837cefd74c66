#include "export/Common/Localize.h"

#include "export/Common/CriticalSection.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/RegistryPaths.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/NeverDestroyed.h"
#include "platform/modules/modules.h"

#include <cstdio>

namespace {

// Made at library load, before any thread can ask for the object.
// A library's unloading object may end the instance after the other
// statics have gone: the lock outlives them all.
CriticalSection& instanceLock() {
  static platform::NeverDestroyed<CriticalSection> lock;
  return lock.get();
}
std::atomic<Localize*> instance{nullptr};

std::string runtimeText(HINSTANCE module, const std::string& prefix, const char* valueName, DWORD& result) {
  char buffer[257] = {};
  result = getRuntimeValue(module, prefix.c_str(), valueName, buffer, 256);
  return buffer;
}

}  // namespace

void Localize::createInstance(HINSTANCE module) {
  if (instance.load()) return;
  CriticalSectionLock guard(instanceLock());
  if (!instance.load()) instance.store(new Localize(module));
}

void Localize::destroyInstance() {
  CriticalSectionLock guard(instanceLock());
  delete instance.exchange(nullptr);
}

Localize* Localize::getInstance() {
  Localize* object = instance.load();
  if (!object) throw "You must call Localize::createInstance() before calling getInstance()";
  return object;
}

Localize::Localize(HINSTANCE module) : module(module) {
  char fileName[MAX_PATH + 1] = {};
  if (GetModuleFileNameA(module, fileName, MAX_PATH) == 0)
    THROW_WIN32("Localize::Localize(): GetModuleFileName failed", 0);
  moduleFileName = fileName;
  char prefix[MAX_PATH] = {};
  if (!getModulePrefix(module, prefix)) THROW_WIN32("Localize::Localize(): GetLocalId failed", 0);
  localId = prefix;
  // The paths follow from the module's file name alone, which stays while
  // the module is loaded; every settings object asks for them.
  char path[MAX_PATH] = {};
  ::getRegistryPath(module, 0, path);
  localPath = path;
  ::getRegistryPath(module, 1, path);
  sharedPath = path;
  ::getRegistryPath(module, 2, path);
  temporaryPath = path;
  ::getQmxRoot(module, path);
  qmxRoot = path;
  std::snprintf(path, sizeof(path), "%s", kDefaultProductKeyPath);
  getProductRegistryKey(module, path);
  productKeyPath = path;
}

std::string Localize::getRegistryPath(int scope) const {
  return scope == 0 ? localPath : scope == 1 ? sharedPath : temporaryPath;
}

std::string Localize::getQmxRoot() const { return qmxRoot; }

std::string Localize::getProductKeyPath() const { return productKeyPath; }

DWORD Localize::getDefaultModelId() {
  DWORD cached = defaultModelId.load();
  if (cached != 0) return cached;
  DWORD value = 0;
  if (getRuntimeLong(module, localId.c_str(), "DefaultModelId", &value) != ERROR_SUCCESS) return 0;
  defaultModelId.store(value);
  return value;
}

bool Localize::hasDefaultModelName() const {
  DWORD result = 0;
  runtimeText(module, localId, "DefaultModelName", result);
  return result == ERROR_SUCCESS;
}

std::string Localize::readRuntimeText(const char* valueName, const char* operation) const {
  DWORD result = 0;
  std::string text = runtimeText(module, localId, valueName, result);
  if (result != ERROR_SUCCESS) THROW_WIN32(operation, result);
  return text;
}

std::string Localize::getDefaultPrinterModelId() const {
  return readRuntimeText("DefaultModelName", "Localize::getDefaultPrinterModelId(): GetLocalizedLong() failed");
}

std::string Localize::getServerCLSID() const { return readRuntimeText("ServerCLSID", "Localize::getServerCLSID()"); }

std::string Localize::getServerIID() const { return readRuntimeText("ServerIID", "Localize::getServerIID()"); }

std::string Localize::getEventsIID() const { return readRuntimeText("EventSinkIID", "Localize::getEventsIID()"); }
