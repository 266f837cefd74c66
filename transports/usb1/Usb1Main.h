// The USB transport's process-wide object: made by TransportInitialize and
// destroyed by TransportUninitialize. Starting it makes the transport's
// managers and, for every device kind that the edition enables for "USB1"
// under "Runtime\SupportedDevices\", the connection factories, visitor
// prototypes, supported-device filters and discoverers of that kind, which
// register themselves with their managers; stopping it destroys them in a
// fixed order. It only keeps the objects for their destruction.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/base.h"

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
  static int initialize(HINSTANCE module);
  // Destroys the object when there is one.
  static void uninitialize();
  static bool isStarted();

  // Whether an enabled item selects a kind: it equals the kind's first
  // characters, as many as it has, ignoring case.
  static bool selects(const std::string& item, const std::string& kind);

  // The objects held in a slot (tests).
  static std::size_t objectsInSlot(int slot);

  ~Usb1Main();
  Usb1Main(const Usb1Main&) = delete;
  Usb1Main& operator=(const Usb1Main&) = delete;

 private:
  Usb1Main() = default;

  void start(HINSTANCE module);
  void makeKind(int kind);
  // The object of a slot; `kind` names the kind it is made for.
  void makeSlot(int slot, const char* kind);
  template <class Object, class... Arguments>
  void make(int slot, Arguments&&... arguments);
  void destroySlot(int slot);
  // The stop, in its fixed order; also undoes a start that failed part-way.
  void stop();

  // Each object is destroyed as what it is (a shared_ptr keeps its type's
  // deleter); a slot that two kinds share holds the objects of both.
  std::array<std::vector<std::shared_ptr<void>>, kSlotCount> slots;
  bool stopped = false;
};
