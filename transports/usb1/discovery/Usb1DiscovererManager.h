// The discoverer of the USB transport, the object TransportGetDiscoverer
// hands to the core. The interface discoverers (printer, scanner, panel)
// register with it; one discovery cycle asks each to enumerate, gathers the
// attribute text of every interface they report (its observer side), ties
// the scanner and panel interfaces of a device to its printer (interface
// correlation), and reports every device that has a handle and passes the
// supported-device filter to the observers attached to it: the core's
// discovery while it runs one, and the transport's device cache always.
//
// Cycles run one at a time in the process: a cycle asked for while another
// runs waits for it and then runs. The mutex is released and the found list
// emptied on every way out of a cycle, exceptions included, and a cycle
// started from inside a running cycle on the same thread is answered 170
// rather than let loose on the running cycle's list.
#pragma once

#include "export/Common/CriticalSection.h"
#include "platform/base/base.h"
#include "service/model/events/Observer.h"
#include "service/model/plugins/Discoverer.h"

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

class Mutex;
class UsbDevice;
class UsbCpdScanner;

class Usb1DiscovererManager : public Discoverer, public Observer {
 public:
  static Usb1DiscovererManager* getInstance();
  // Deletes the manager (not the discoverers); a later getInstance makes a
  // new one.
  static void destroyInstance();

  Usb1DiscovererManager();
  ~Usb1DiscovererManager() override;

  // One discovery cycle; of the parameters only "Device" counts here (the
  // discoverers read the rest). 0, or 170 from inside a running cycle.
  DWORD doDiscover(const std::string& parameters) override;
  // The same cycle (the core's rediscovery of one device passes its
  // transport string, whose Device and Portname narrow the cycle).
  DWORD discover(const std::string& parameters);
  DWORD doDiscoverSpecific(const std::string& transportString) override;
  // Nothing to give: 0, buffer and needed size untouched.
  DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  // 1: the USB transport has no defaults to set.
  DWORD doSetDiscoveryDefaults(const std::string& defaults) override;
  bool acceptsDeviceKind(const std::string& kind) override;

  // A discoverer registers once per name (a second of the same name is
  // ignored); the manager then observes it.
  void addDiscoverer(Discoverer* discoverer);
  // Removes the registration of the discoverer's name.
  void removeDiscoverer(Discoverer* discoverer);

  // What a registered discoverer (or correlation) reports during a cycle.
  using Observer::doUpdate;
  void doUpdate(const std::string& attributes) override;

  // Interface correlation: ties the scanner and panel interfaces of the
  // found list to their printers and appends the records it builds.
  void correlateDeviceAttributes(std::list<std::string>& found, const std::string& requestedKind);
  void correlateCpdDeviceAttributes(std::list<std::string>& found);
  void correlateBpdDeviceAttributes(std::list<std::string>& found);
  void correlateHidDeviceAttributes(std::list<std::string>& found);
  void correlateScannerDeviceAttributes(std::list<std::string>& found);
  static UsbDevice makeCpdScanner(const UsbDevice& scanner, const UsbDevice& printer);
  static UsbDevice makeBpdScanner(const UsbDevice& scanner, const UsbDevice& printer);
  // Keeps the probe's end points that the end-point filter allows, after
  // giving the filter the scanner's configuration text.
  static void filterScannerEndpoints(UsbCpdScanner& probe);
  static void collectHids(const std::list<std::string>& found, std::vector<UsbDevice>& out);
  static void collectScanners(const std::list<std::string>& found, std::vector<UsbDevice>& out);
  static void collectPrinters(const std::list<std::string>& found, std::vector<UsbDevice>& out);
  static void collectStoredPrinters(std::vector<UsbDevice>& out);

 private:
  class Cycle;

  bool ownsCycle() const;
  void append(std::list<std::string>& found, const std::string& attributes);

  std::list<std::string> foundList;
  CriticalSection discovererLock;
  std::vector<Discoverer*> discoverers;
  std::unique_ptr<Mutex> cycleMutex;
  std::atomic<DWORD> cycleOwner{0};
};
