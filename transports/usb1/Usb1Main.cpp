#include "transports/usb1/Usb1Main.h"

#include <cctype>
#include <list>

#include "export/Common/BasicLogger.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/Win32Exception.h"
#include "transports/usb1/print/Usb1ActivateNpaModePrintVisitor.h"
#include "transports/usb1/hid/Usb1AlertHidConnectionFactory.h"
#include "transports/usb1/print/Usb1AlertPrintConnectionFactory.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/print/Usb1BidiPrintConnectionFactory.h"
#include "transports/usb1/scan/Usb1BpdScanBidiConnectionFactory.h"
#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/authorization/Usb1CpdEndpointAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/scan/Usb1CpdScanConnectionFactory.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/scan/Usb1EscVisitor.h"
#include "transports/usb1/print/Usb1FlushPrintBufferVisitor.h"
#include "transports/usb1/print/Usb1GetNpaModePrintVisitor.h"
#include "transports/usb1/discovery/Usb1HidDiscoverer.h"
#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"
#include "transports/usb1/print/Usb1NpaBidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaPrintVisitor.h"
#include "transports/usb1/scan/Usb1ObjectStoreDataVisitor.h"
#include "transports/usb1/print/Usb1PrintConnectionFactory.h"
#include "transports/usb1/discovery/Usb1PrinterDiscoverer.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/discovery/Usb1ScanDiscoverer.h"
#include "transports/usb1/print/Usb1SettingsPrintAdapterVisitor.h"
#include "transports/usb1/print/Usb1SettingsPrintProtocolVisitor.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevices.h"

namespace {

// Serialises the start and the stop.
CriticalSection startLock;
Usb1Main* instance = nullptr;

enum Kind { BpdPrinter, BpdScanner, CpdPrinter, CpdScanner, CpdHid };

}  // namespace

bool Usb1Main::selects(const std::string& item, const std::string& kind) {
  if (item.size() > kind.size()) return false;
  for (std::size_t i = 0; i < item.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(item[i])) != std::tolower(static_cast<unsigned char>(kind[i])))
      return false;
  return true;
}

int Usb1Main::initialize(HINSTANCE module) {
  CriticalSectionLock guard(startLock);
  if (instance) return 0;
  std::unique_ptr<Usb1Main> made(new Usb1Main());
  try {
    made->start(module);
  } catch (const Win32Exception& e) {
    // Nothing of a failed start stays registered.
    made->stop();
    return e.getCode() ? e.getCode() : static_cast<int>(ERROR_INTERNAL_ERROR);
  } catch (...) {
    // Nothing may leave a plug-in export as an exception.
    made->stop();
    return static_cast<int>(ERROR_INTERNAL_ERROR);
  }
  instance = made.release();
  return 0;
}

void Usb1Main::uninitialize() {
  CriticalSectionLock guard(startLock);
  delete instance;
  instance = nullptr;
}

bool Usb1Main::isStarted() {
  CriticalSectionLock guard(startLock);
  return instance != nullptr;
}

std::size_t Usb1Main::objectsInSlot(int slot) {
  CriticalSectionLock guard(startLock);
  if (!instance || slot < 0 || slot >= kSlotCount) return 0;
  return instance->slots[static_cast<std::size_t>(slot)].size();
}

Usb1Main::~Usb1Main() { stop(); }

template <class Object, class... Arguments>
void Usb1Main::make(int slot, Arguments&&... arguments) {
  slots[static_cast<std::size_t>(slot)].push_back(std::make_shared<Object>(std::forward<Arguments>(arguments)...));
}

void Usb1Main::start(HINSTANCE module) {
  Localize::createInstance(module);
  BasicLogger::createInstance();
  Usb1VisitorManager::getInstance();
  Usb1ConnectionFactoryManager::getInstance();
  Usb1ConnectionManager::getInstance();
  Usb1DiscovererManager::getInstance();
  Usb1AuthorizationManager::getInstance();
  UsbDevices::getInstance();

  std::list<std::string> items;
  QmxSettings settings;
  // Without the key the transport runs with its managers only.
  if (settings.getSupportedDevices(items, kTransportName) != 0) return;
  for (int kind = BpdPrinter; kind <= CpdHid; ++kind) {
    bool selected = false;
    for (const std::string& item : items) selected = selected || selects(item, kKinds[kind]);
    if (selected) makeKind(kind);
  }
}

void Usb1Main::makeKind(int kind) {
  // The slots of each kind, in the order their objects are made.
  static const std::vector<int> kindSlots[] = {
      {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 16, 17, 22},  // BpdPrinter
      {5, 14, 19, 24},                                     // BpdScanner
      {0, 1, 2, 8, 9, 10, 11, 12, 13, 18, 22},             // CpdPrinter
      {6, 15, 19, 21, 24},                                 // CpdScanner
      {7, 20, 23},                                         // CpdHid
  };
  for (int slot : kindSlots[kind]) makeSlot(slot, kKinds[kind]);
}

void Usb1Main::makeSlot(int slot, const char* kind) {
  switch (slot) {
    case 0: make<Usb1PrintConnectionFactory>(slot); break;
    case 1: make<Usb1BidiPrintConnectionFactory>(slot); break;
    case 2: make<Usb1AlertPrintConnectionFactory>(slot); break;
    case 3: make<Usb1NpaPrintConnectionFactory>(slot); break;
    case 4: make<Usb1NpaBidiPrintConnectionFactory>(slot); break;
    case 5: make<Usb1BpdScanBidiConnectionFactory>(slot); break;
    case 6: make<Usb1CpdScanConnectionFactory>(slot); break;
    case 7: make<Usb1AlertHidConnectionFactory>(slot); break;
    case 8: make<Usb1SettingsPrintProtocolVisitor>(slot); break;
    case 9: make<Usb1NpaPrintVisitor>(slot); break;
    case 10: make<Usb1SettingsPrintAdapterVisitor>(slot); break;
    case 11: make<Usb1FlushPrintBufferVisitor>(slot); break;
    case 12: make<Usb1ActivateNpaModePrintVisitor>(slot); break;
    case 13: make<Usb1NonBlockingWriteVisitor>(slot); break;
    case 14: make<Usb1ObjectStoreDataVisitor>(slot); break;
    case 15: make<Usb1EscVisitor>(slot); break;
    case 16: make<Usb1GetNpaModePrintVisitor>(slot); break;
    case 17: make<Usb1BpdPrinterAuthorization>(slot); break;
    case 18: make<Usb1CpdPrinterAuthorization>(slot); break;
    case 19: make<Usb1ScanAuthorization>(slot); break;
    case 20: make<Usb1CpdHidAuthorization>(slot); break;
    case 21: make<Usb1CpdEndpointAuthorization>(slot); break;
    // The printer discoverer looks for the printers of its kind.
    case 22: make<Usb1PrinterDiscoverer>(slot, std::string(kind)); break;
    case 23: make<Usb1HidDiscoverer>(slot); break;
    case 24: make<Usb1ScanDiscoverer>(slot); break;
    default: break;
  }
}

void Usb1Main::destroySlot(int slot) {
  auto& objects = slots[static_cast<std::size_t>(slot)];
  // The later object of a shared slot first: the first one holds the
  // registration.
  while (!objects.empty()) objects.pop_back();
}

void Usb1Main::stop() {
  if (stopped) return;
  stopped = true;
  Usb1ConnectionManager::destroy();
  for (int slot = 0; slot <= 7; ++slot) destroySlot(slot);
  Usb1ConnectionFactoryManager::destroyInstance();
  Usb1VisitorManager::destroyInstance();
  for (int slot = 8; slot <= 16; ++slot) destroySlot(slot);
  UsbDevices::destroyInstance();
  for (int slot : {18, 17, 19, 21, 20}) destroySlot(slot);
  Usb1AuthorizationManager::destroyInstance();
  for (int slot : {22, 24, 23}) destroySlot(slot);
  Usb1DiscovererManager::destroyInstance();
  PersistenceStore::destroyInstance();
  BasicLogger::destroyInstance();
  Localize::destroyInstance();
}
