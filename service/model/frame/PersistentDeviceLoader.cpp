#include "service/model/frame/PersistentDeviceLoader.h"

#include "export/Common/Exception.h"
#include "export/Common/LazySingleton.h"
#include "export/Common/PersistenceStore.h"
#include "platform/base/base.h"
#include "platform/base/errornames.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/frame/HidStore.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/frame/ScannerStore.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

namespace {

LazySingleton<PersistentDeviceLoader> instance;

// The key of an open job's record.
constexpr const char* kPrinterJobIdKey = PNQT_PROPERTY_KEY("PrinterJobId", "Long", "ReadOnly");

// The persistence store reports failures as numbers; one that throws (its
// lock cannot be had) gives its code, so that no caller sees an exception.
template <class Call>
DWORD storeCall(Call call) {
  try {
    return call(PersistenceStore::getInstance());
  } catch (const Exception& e) {
    return e.getCode() != 0 ? e.getCode() : ERROR_INTERNAL_ERROR;
  }
}

template <class Interface, class Make, class Store>
DWORD recreate(const char* storeName, DWORD handle, Make make, Store* store) {
  std::string text;
  const DWORD result = storeCall([&](PersistenceStore* s) { return s->getEntry(storeName, handle, text); });
  if (result != 0) return result;
  Interface* interface = make(text);
  if (!interface) return ERROR_INVALID_HANDLE;
  store->add(handle, interface);
  return 0;
}

}  // namespace

PersistentDeviceLoader* PersistentDeviceLoader::getInstance() {
  return instance.get([] { return std::unique_ptr<PersistentDeviceLoader>(new PersistentDeviceLoader()); });
}

void PersistentDeviceLoader::destroyInstance() { instance.destroy(); }

PersistentDeviceLoader::PersistentDeviceLoader() = default;

PersistentDeviceLoader::~PersistentDeviceLoader() = default;

DWORD PersistentDeviceLoader::recreatePrinter(DWORD handle) {
  return recreate<PrinterInterface>(
      kPrinterStore, handle, [](const std::string& t) { return DeviceFactories::getInstance()->makePrinter(t); },
      PrinterStore::getInstance());
}

DWORD PersistentDeviceLoader::recreateScanner(DWORD handle) {
  return recreate<ScannerInterface>(
      kScannerStore, handle, [](const std::string& t) { return DeviceFactories::getInstance()->makeScanner(t); },
      ScannerStore::getInstance());
}

DWORD PersistentDeviceLoader::recreateHid(DWORD handle) {
  return recreate<HidInterface>(
      kHidStore, handle, [](const std::string& t) { return DeviceFactories::getInstance()->makeHid(t); },
      HidStore::getInstance());
}

DWORD PersistentDeviceLoader::loadPrinter(DWORD handle, std::string& text) {
  return storeCall([&](PersistenceStore* s) { return s->getEntry(kPrinterStore, handle, text); });
}

DWORD PersistentDeviceLoader::loadScanner(DWORD handle, std::string& text) {
  return storeCall([&](PersistenceStore* s) { return s->getEntry(kScannerStore, handle, text); });
}

DWORD PersistentDeviceLoader::loadHid(DWORD handle, std::string& text) {
  return storeCall([&](PersistenceStore* s) { return s->getEntry(kHidStore, handle, text); });
}

DWORD PersistentDeviceLoader::findPrinterByPortname(const std::string& portName, std::string& text) {
  return storeCall([&](PersistenceStore* s) { return s->findByPortname(kPrinterStore, portName, text); });
}

DWORD PersistentDeviceLoader::findScannerByPortname(const std::string& portName, std::string& text) {
  return storeCall([&](PersistenceStore* s) { return s->findByPortname(kScannerStore, portName, text); });
}

DWORD PersistentDeviceLoader::findHidByPortname(const std::string& portName, std::string& text) {
  return storeCall([&](PersistenceStore* s) { return s->findByPortname(kHidStore, portName, text); });
}

DWORD PersistentDeviceLoader::saveUnderHandle(const char* storeName, const std::string& text) {
  LONG handle = 0;
  const DWORD result = getLongProperty(text, PropertyKey::Handle, handle);
  if (result != 0) return result;
  return storeCall(
      [&](PersistenceStore* s) { return s->setEntry(storeName, static_cast<unsigned>(handle), text); });
}

void PersistentDeviceLoader::logStoreFailure(const char* operation, DWORD result) {
  if (result != ERROR_SUCCESS)
    serviceLog(logChannelServer, 1,
               std::string(operation) + " could not store the record rc=" + platform::errorName(result));
}

DWORD PersistentDeviceLoader::savePrinter(const std::string& text) { return saveUnderHandle(kPrinterStore, text); }

DWORD PersistentDeviceLoader::updatePrinter(std::string text) {
  LONG handle = 0;
  const DWORD result = getLongProperty(text, PropertyKey::Handle, handle);
  if (result != 0) return result;
  // A printer not stored yet has no choices to keep.
  std::string stored;
  (void)loadPrinter(static_cast<DWORD>(handle), stored);
  // The user's choices of the stored record outlive a rediscovery.
  std::string portName;
  if (getStringProperty(stored, PropertyKey::Portname, portName) == 0 && !portName.empty())
    setStringProperty(text, PropertyKey::Portname, portName);
  LONG trueEndOfJob = 0;
  if (getLongProperty(stored, PropertyKey::TrueEndOfJob, trueEndOfJob) == 0 && trueEndOfJob != 0)
    setLongProperty(text, PropertyKey::TrueEndOfJob, trueEndOfJob);
  return storeCall(
      [&](PersistenceStore* s) { return s->setEntry(kPrinterStore, static_cast<unsigned>(handle), text); });
}

DWORD PersistentDeviceLoader::updateScanner(std::string text) { return saveUnderHandle(kScannerStore, text); }

DWORD PersistentDeviceLoader::updateHid(std::string text) { return saveUnderHandle(kHidStore, text); }

DWORD PersistentDeviceLoader::enumeratePrinters(std::list<std::string>& texts) {
  return storeCall([&](PersistenceStore* s) { return s->getEntries(kPrinterStore, texts); });
}

DWORD PersistentDeviceLoader::enumerateScanners(std::list<std::string>& texts) {
  return storeCall([&](PersistenceStore* s) { return s->getEntries(kScannerStore, texts); });
}

DWORD PersistentDeviceLoader::enumerateHids(std::list<std::string>& texts) {
  return storeCall([&](PersistenceStore* s) { return s->getEntries(kHidStore, texts); });
}

DWORD PersistentDeviceLoader::removePrinter(DWORD handle) {
  return storeCall([&](PersistenceStore* s) { return s->removeEntry(kPrinterStore, handle); });
}

DWORD PersistentDeviceLoader::removeScanner(DWORD handle) {
  return storeCall([&](PersistenceStore* s) { return s->removeEntry(kScannerStore, handle); });
}

DWORD PersistentDeviceLoader::saveOpenJob(DWORD handle, LONG printerJobId) {
  std::string text;
  setLongProperty(text, kPrinterJobIdKey, printerJobId);
  return storeCall([&](PersistenceStore* s) { return s->setEntry(kPrintJobStore, handle, text); });
}

DWORD PersistentDeviceLoader::loadOpenJob(DWORD handle, LONG& printerJobId) {
  std::string text;
  if (storeCall([&](PersistenceStore* s) { return s->getEntry(kPrintJobStore, handle, text); }) != 0)
    return ERROR_NOT_FOUND;
  // A record without its id still says that a job was left open.
  printerJobId = 0;
  (void)getLongProperty(text, kPrinterJobIdKey, printerJobId);
  return 0;
}

DWORD PersistentDeviceLoader::removeOpenJob(DWORD handle) {
  const DWORD result = storeCall([&](PersistenceStore* s) { return s->removeEntry(kPrintJobStore, handle); });
  return result == ERROR_FILE_NOT_FOUND ? 0 : result;
}
