/*
 * Reaches the fake transport module over two channels: registry values under one settings key,
 * which carry settings in and the call record out, and the control object, fetched by export name
 * once the module is loaded. The log helpers install the settings, create the logger and later
 * read its file back whole. The fixture creates the localisation object before each test and
 * destroys the service's process-wide objects after it.
 */
#include "service/testing/FakeTransportHarness.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryLogger.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "service/cpd/CpdScannerAsyncDataManager.h"
#include "service/model/events/AsyncDataClientRegistry.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/frame/HidStore.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/frame/ScannerStore.h"
#include "service/model/plugins/DiscoveryManager.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"

namespace fake_transport {

void registerTransport(const std::string& transportName, const char* listKey) {
  QmxSettings settings;
  // A null listKey selects the local list. The entry is named after the transport and holds the
  // module file. ASSERT_TRUE leaves only this function, so a caller goes on after a failure here.
  ASSERT_TRUE(settings.setString(listKey ? listKey : Transports::kLocalKey, transportName, kModuleFile, 0));
}

void setSetting(const char* name, DWORD value) {
  RegistryKey key(kSettingsKey, true);
  key.setValue(name, value);
}

void setSetting(const char* name, const std::string& value) {
  RegistryKey key(kSettingsKey, true);
  key.setValue(name, value);
}

std::string calls() {
  RegistryKey key(kSettingsKey, true);
  std::string text;
  key.getValue(kCalls, text);
  return text;
}

FakeTransportControl* control() {
  // GetModuleHandleA adds no reference, so the control is usable only while something else keeps
  // the module loaded.
  HMODULE module = GetModuleHandleA(kModuleFile);
  if (!module) return nullptr;
  FARPROC address = GetProcAddress(module, kControlExport);
  if (!address) return nullptr;
  return reinterpret_cast<FakeTransportGetControlExport>(reinterpret_cast<void (*)()>(address))();
}

bool isLoaded() { return GetModuleHandleA(kModuleFile) != nullptr; }

std::string deviceText(DWORD handle, const std::string& kind, const std::string& transportName) {
  std::string text;
  setLongProperty(text, PropertyKey::Handle, static_cast<LONG>(handle));
  setStringProperty(text, PropertyKey::Device, kind);
  setStringProperty(text, PropertyKey::Transport, transportName);
  return text;
}

}  // namespace fake_transport

void startServiceLog() {
  QmxSettings().install();
  BasicLogger::createInstance();
}

std::string serviceLogText() {
  BasicLogger* logger = BasicLogger::getRegistryLogger();
  if (!logger) return {};
  // Sharing both reading and writing lets the file be opened while a writer still has it open.
  HANDLE file = CreateFileA(logger->getLogFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  if (!text.empty()) ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  CloseHandle(file);
  // Cuts the text to the bytes really read; read stays 0 for an empty file, which gives an empty
  // text.
  text.resize(read);
  return text;
}

void ServiceFixture::SetUp() { Localize::createInstance(nullptr); }

void ServiceFixture::TearDown() {
  // The order of the service's stop.
  AsyncDataClientRegistry::destroyInstance();
  CpdScannerAsyncDataManager::destroyInstance();
  HidReportManager::destroyInstance();
  HidNotificationManager::destroyInstance();
  DeviceFactories::destroyInstance();
  HidStore::destroyInstance();
  ScannerStore::destroyInstance();
  PrinterStore::destroyInstance();
  Transports::destroyInstance();
  DiscoveryManager::destroyInstance();
  PersistenceStore::destroyInstance();
  PersistentDeviceLoader::destroyInstance();
  // The logger and the localisation object go last, so they still exist for whatever the objects
  // above do while they are destroyed.
  BasicLogger::destroyInstance();
  Localize::destroyInstance();
}
