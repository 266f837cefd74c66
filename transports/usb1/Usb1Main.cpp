/*
 * Starts and stops the USB transport as one object, a Usb1Main whose members are the managers and
 * the objects that the configured device kinds need. initialize() makes it, uninitialize() deletes
 * it, and the members' constructors and destructors do the work. The settings give a list of
 * items, enabledKinds() turns it into kinds, and each Objects group makes the slots of those kinds
 * within its own range. startLock guards the single instance pointer. An unload without a running
 * transport goes through UnloadCleanup, which makes no device objects.
 */
#include "transports/usb1/Usb1Main.h"

#include <cctype>
#include <list>

#include "export/Common/BasicLogger.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/Win32Exception.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdEndpointAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/Usb1HidDiscoverer.h"
#include "transports/usb1/discovery/Usb1PrinterDiscoverer.h"
#include "transports/usb1/discovery/Usb1ScanDiscoverer.h"
#include "transports/usb1/hid/Usb1AlertHidConnectionFactory.h"
#include "transports/usb1/print/Usb1ActivateNpaModePrintVisitor.h"
#include "transports/usb1/print/Usb1AlertPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1BidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1FlushPrintBufferVisitor.h"
#include "transports/usb1/print/Usb1GetNpaModePrintVisitor.h"
#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"
#include "transports/usb1/print/Usb1NpaBidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaPrintVisitor.h"
#include "transports/usb1/print/Usb1PrintConnectionFactory.h"
#include "transports/usb1/print/Usb1SettingsPrintAdapterVisitor.h"
#include "transports/usb1/print/Usb1SettingsPrintProtocolVisitor.h"
#include "transports/usb1/scan/Usb1BpdScanBidiConnectionFactory.h"
#include "transports/usb1/scan/Usb1CpdScanConnectionFactory.h"
#include "transports/usb1/scan/Usb1EscVisitor.h"
#include "transports/usb1/scan/Usb1ObjectStoreDataVisitor.h"

namespace {

// Serialises the start and the stop.
CriticalSection startLock;
// Null while the transport is stopped; read and written under startLock.
Usb1Main* instance = nullptr;

// The values index kKinds and the kindSlots table, so the three must keep the same order.
enum Kind { BpdPrinter, BpdScanner, CpdPrinter, CpdScanner, CpdHid };

}  // namespace

// True when the item is a prefix of the kind, ignoring case: "ab" selects "ABC", "abcd" does not,
// and an empty item selects every kind.
bool Usb1Main::selects(const std::string& item, const std::string& kind) {
  if (item.size() > kind.size()) return false;
  for (std::size_t i = 0; i < item.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(item[i])) != std::tolower(static_cast<unsigned char>(kind[i])))
      return false;
  return true;
}

DWORD Usb1Main::initialize(HINSTANCE module) {
  CriticalSectionLock guard(startLock);
  if (instance) return 0;
  // A start that fails part-way ends what it made (its members unwind):
  // nothing of it stays registered.
  try {
    // The pointer is assigned only after the constructor has finished, so a failed start leaves it
    // null and a later call can try again.
    instance = new Usb1Main(Start::Make, module);
  } catch (const Win32Exception& e) {
    // 0 would read as success, so an exception with code 0 is reported as ERROR_INTERNAL_ERROR.
    return e.getCode() ? e.getCode() : ERROR_INTERNAL_ERROR;
  } catch (...) {
    // Nothing may leave a plug-in export as an exception.
    return ERROR_INTERNAL_ERROR;
  }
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
  if (!instance) return 0;
  // Each group holds slots of its own range only, so at most one of the four counts is not 0.
  return instance->discoverers.inSlot(slot) + instance->filters.inSlot(slot) + instance->visitors.inSlot(slot) +
         instance->factories.inSlot(slot);
}

// When the library is unloaded without a running transport, the managers
// that the getters made on demand go with it, through the stop of an object
// that adopts them. Armed by the exports, after every lock of the objects
// it tears down was made, so that it is destroyed before them.
struct Usb1Main::UnloadCleanup {
  ~UnloadCleanup() {
    CriticalSectionLock guard(startLock);
    // The object lives for this statement only, and its destruction is the purpose: it runs the
    // same member teardown as a normal stop.
    if (!instance) Usb1Main adopted(Start::Adopt, nullptr);
  }
};

// A function-local static is made on the first call and destroyed before the statics that were
// finished earlier, which gives the order described above. Later calls do nothing.
void Usb1Main::armUnloadCleanup() { static UnloadCleanup cleanup; }

// C++ initialises members in the order of their declaration in the class, not of this list. kinds
// must come before the four groups that read it. In the order written here each group follows its
// manager, so on the stop its objects go before that manager does.
Usb1Main::Usb1Main(Start start, HINSTANCE module)
    : localize(start, [module] { Localize::createInstance(module); }, &Localize::destroyInstance),
      logger(start, &BasicLogger::createInstance, &BasicLogger::destroyInstance),
      persistenceStore(&PersistenceStore::destroyInstance),
      kinds(enabledKinds(start)),
      discovererManager(start, &Usb1DiscovererManager::getInstance, &Usb1DiscovererManager::destroyInstance),
      discoverers(kinds, 22, 24),
      authorizationManager(start, &Usb1AuthorizationManager::getInstance, &Usb1AuthorizationManager::destroyInstance),
      filters(kinds, 17, 21),
      usbDevices(start, &UsbDevices::getInstance, &UsbDevices::destroyInstance),
      visitorManager(start, &Usb1VisitorManager::getInstance, &Usb1VisitorManager::destroyInstance),
      visitors(kinds, 8, 16),
      connectionFactoryManager(start, &Usb1ConnectionFactoryManager::getInstance,
                               &Usb1ConnectionFactoryManager::destroyInstance),
      factories(kinds, 0, 7),
      connectionManager(start, &Usb1ConnectionManager::getInstance, &Usb1ConnectionManager::destroy) {}

std::vector<int> Usb1Main::enabledKinds(Start start) {
  std::vector<int> kinds;
  if (start == Start::Adopt) return kinds;
  std::list<std::string> items;
  QmxSettings settings;
  // Without the key the transport runs with its managers only.
  if (settings.getSupportedDevices(items, kTransportName) != 0) return kinds;
  for (int kind = BpdPrinter; kind <= CpdHid; ++kind) {
    // One flag for each kind, so a kind chosen by several items is still listed once.
    bool selected = false;
    for (const std::string& item : items) selected = selected || selects(item, kKinds[kind]);
    if (selected) kinds.push_back(kind);
  }
  return kinds;
}

// Makes the objects whose slots lie in firstSlot to lastSlot, both included. A slot shared by two
// kinds is made once for each: with BpdPrinter and CpdPrinter, the range 0 to 7 gives 0, 1, 2, 3,
// 4, 0, 1, 2, eight objects.
Usb1Main::Objects::Objects(const std::vector<int>& kinds, int firstSlot, int lastSlot) {
  // The slots of each kind, in the order their objects are made.
  static const std::vector<int> kindSlots[] = {
      {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 16, 17, 22},  // BpdPrinter
      {5, 14, 19, 24},                                     // BpdScanner
      {0, 1, 2, 8, 9, 10, 11, 12, 13, 18, 22},             // CpdPrinter
      {6, 15, 19, 21, 24},                                 // CpdScanner
      {7, 20, 23},                                         // CpdHid
  };
  try {
    for (int kind : kinds)
      for (int slot : kindSlots[kind])
        if (slot >= firstSlot && slot <= lastSlot) makeSlot(slot, kKinds[kind]);
  } catch (...) {
    // The destructor of a half-made member does not run.
    while (!objects.empty()) objects.pop_back();
    // Passed on so that the whole start fails and initialize() turns it into a code.
    throw;
  }
}

// Removes the last made first, an order that a container's own destructor need not keep.
Usb1Main::Objects::~Objects() {
  while (!objects.empty()) objects.pop_back();
}

std::size_t Usb1Main::Objects::inSlot(int slot) const {
  std::size_t count = 0;
  for (const auto& object : objects) count += object.first == slot ? 1 : 0;
  return count;
}

template <class Object, class... Arguments>
void Usb1Main::Objects::make(int slot, Arguments&&... arguments) {
  // The object is made before the list grows, so a constructor that throws adds nothing.
  objects.emplace_back(slot, std::make_shared<Object>(std::forward<Arguments>(arguments)...));
}

// The slot ranges match those given to the groups in the constructor: 0 to 7 factories, 8 to 16
// visitors, 17 to 21 filters, 22 to 24 discoverers. The kind matters to slot 22 alone: two printer
// kinds get a discoverer each, made with their own name.
void Usb1Main::Objects::makeSlot(int slot, const char* kind) {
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

