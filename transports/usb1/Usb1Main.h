// The USB transport's process-wide object: made by TransportInitialize and
// destroyed by TransportUninitialize. It owns, as members in start order,
// the transport's managers and, for every device kind that the edition
// enables for "USB1" under "Runtime\SupportedDevices\", the connection
// factories, visitor prototypes, supported-device filters and discoverers of
// that kind, which register themselves with their managers; stopping it
// ends them in the reverse order. It only keeps the objects for their
// destruction.
#pragma once

#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/base.h"
#include "service/model/settings/OwnedSingleton.h"

class Usb1Main {
 public:
  static constexpr const char* kTransportName = "USB1";
  static constexpr const char* kInfo = "<Transport>USB1</Transport><TransportType>LOCAL_TRANSPORT</TransportType>";
  static constexpr int kSlotCount = 25;
  // The device kinds the transport knows, in the order their objects are made.
  static constexpr const char* kKinds[5] = {"BpdPrinter", "BpdScanner", "CpdPrinter", "CpdScanner", "CpdHid"};

  // Makes the object once (0), or answers the code of the Win32Exception
  // that stopped it (nothing of it remains then). A second call while
  // started makes nothing and answers 0.
  static DWORD initialize(HINSTANCE module);
  // Destroys the object when there is one.
  static void uninitialize();
  static bool isStarted();

  // Whether an enabled item selects a kind: it equals the kind's first
  // characters, as many as it has, ignoring case.
  static bool selects(const std::string& item, const std::string& kind);

  // The objects held in a slot (tests).
  static std::size_t objectsInSlot(int slot);

  // Ends, at the library's unload, what the getters made without a start.
  struct UnloadCleanup;
  static void armUnloadCleanup();

  ~Usb1Main() = default;
  Usb1Main(const Usb1Main&) = delete;
  Usb1Main& operator=(const Usb1Main&) = delete;

 private:
  using Start = OwnedSingleton::Start;
  Usb1Main(Start start, HINSTANCE module);

  // The enabled kinds, in kind order (none when adopting).
  static std::vector<int> enabledKinds(Start start);

  // The objects of one role (the slots from `firstSlot` to `lastSlot`):
  // made kind by kind in kind order, ended in the reverse order, so that
  // the later object of a slot that two kinds share goes first (the first
  // one holds the registration). Each object is destroyed as what it is (a
  // shared_ptr keeps its type's deleter).
  class Objects {
   public:
    Objects(const std::vector<int>& kinds, int firstSlot, int lastSlot);
    ~Objects();
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    std::size_t inSlot(int slot) const;

   private:
    template <class Object, class... Arguments>
    void make(int slot, Arguments&&... arguments);
    // The object of a slot; `kind` names the kind it is made for.
    void makeSlot(int slot, const char* kind);

    std::vector<std::pair<int, std::shared_ptr<void>>> objects;
  };

  // Start order; the stop runs it backwards. The connection manager ends
  // first: closing the connections unmakes their chains through the
  // factories and the device list, which are still there.
  OwnedSingleton localize;
  OwnedSingleton logger;
  // Made on demand by discovery.
  OwnedSingleton persistenceStore;
  std::vector<int> kinds;
  OwnedSingleton discovererManager;
  Objects discoverers;
  OwnedSingleton authorizationManager;
  Objects filters;
  OwnedSingleton usbDevices;
  OwnedSingleton visitorManager;
  Objects visitors;
  OwnedSingleton connectionFactoryManager;
  Objects factories;
  OwnedSingleton connectionManager;
};
