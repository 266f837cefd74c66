#include "transports/usb1/discovery/Usb1DiscovererManager.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/LazySingleton.h"
#include "export/Common/Mutex.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "platform/base/errornames.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/discovery/UsbBpdScanner.h"
#include "transports/usb1/discovery/UsbCpdScanner.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"

#include <algorithm>

namespace {

LazySingleton<Usb1DiscovererManager> instance;

const LogChannel& channel() { return logChannelUsb1TransportDiscovery; }

FunctionTrace trace(const std::string& text) { return FunctionTrace(serviceLogger(), &channel(), text, 2, true); }

bool isKind(const UsbDevice& device, const char* first, const char* second) {
  const std::string kind = device.getDevice();
  return kind == first || kind == second;
}

// Interfaces of one device share vendor id, product id and serial number.
bool sameIdentity(const UsbDevice& a, const UsbDevice& b) {
  return a.getVid() == b.getVid() && a.getPid() == b.getPid() && a.getSerialNumber() == b.getSerialNumber();
}

std::string identityText(const char* head, const UsbDevice& device, const char* pidLabel, const char* serialLabel,
                         const char* tail) {
  return std::string(head) + std::to_string(device.getVid()) + pidLabel + std::to_string(device.getPid()) +
         serialLabel + device.getSerialNumber() + tail;
}

std::vector<UsbDevice> parseAll(const std::list<std::string>& found) {
  std::vector<UsbDevice> records;
  records.reserve(found.size());
  for (const std::string& text : found) records.emplace_back(text);
  return records;
}

void collect(const std::list<std::string>& found, const char* first, const char* second, std::vector<UsbDevice>& out) {
  for (const std::string& text : found) {
    UsbDevice device(text);
    if (device.getVid() != 0 && device.getPid() != 0 && isKind(device, first, second)) out.push_back(device);
  }
}

// An enabled item names a kind when it is the kind's name or a leading part
// of it, without regard to case.
bool itemSelects(const std::string& item, const std::string& kind) {
  return item.size() <= kind.size() && platform::equalsIgnoreCase(item, kind.substr(0, item.size()));
}

// Gives a scanner or panel record the port of its printer.
void takePort(UsbDevice& record, const UsbDevice& printer, int handle) {
  record.setPortname(printer.getPortname());
  record.setPortNumber(printer.getPortNumber());
  record.setHandle(handle);
}

}  // namespace

// Holds the cycle mutex for one cycle and, however the cycle ends, empties
// the found list and lets the mutex go.
class Usb1DiscovererManager::Cycle {
 public:
  explicit Cycle(Usb1DiscovererManager& manager) : manager(manager) {
    if (manager.ownsCycle()) return;  // a nested cycle would wreck the running one
    // Another thread's cycle is waited for, as its caller would only ask
    // again; each cycle is bounded by its discoverers' own time-outs.
    if (!manager.cycleMutex->acquire(INFINITE)) return;
    manager.cycleOwner.store(GetCurrentThreadId());
    owned = true;
  }
  ~Cycle() {
    if (!owned) return;
    manager.foundList.clear();
    manager.cycleOwner.store(0);
    try {
      manager.cycleMutex->release();
    } catch (...) {
      // Released by this thread's end at the latest; nothing else to do.
    }
  }
  Cycle(const Cycle&) = delete;
  Cycle& operator=(const Cycle&) = delete;

  bool isOwned() const { return owned; }

 private:
  Usb1DiscovererManager& manager;
  bool owned = false;
};

Usb1DiscovererManager* Usb1DiscovererManager::getInstance() {
  return instance.get([] { return std::unique_ptr<Usb1DiscovererManager>(new Usb1DiscovererManager()); });
}

void Usb1DiscovererManager::destroyInstance() { instance.destroy(); }

Usb1DiscovererManager::Usb1DiscovererManager() : cycleMutex(std::make_unique<Mutex>(false, "", false)) {
  setName("Usb1DiscovererManager");
}

Usb1DiscovererManager::~Usb1DiscovererManager() {
  detachFromAll();
  CriticalSectionLock guard(discovererLock);
  discoverers.clear();
}

bool Usb1DiscovererManager::ownsCycle() const { return cycleOwner.load() == GetCurrentThreadId(); }

DWORD Usb1DiscovererManager::doDiscover(const std::string& parameters) {
  FunctionTrace cycleTrace = trace("Usb1DiscovererManager::doDiscover(parms=" + parameters + "): ");
  std::string requestedKind;
  if (!parameters.empty() && getStringProperty(parameters, PropertyKey::Device, requestedKind) != 0)
    requestedKind.clear();

  Cycle cycle(*this);
  if (!cycle.isOwned()) {
    cycleTrace.log("Discovery already in progress.");
    cycleTrace.setResult(ERROR_BUSY);
    return ERROR_BUSY;
  }
  foundList.clear();
  {
    CriticalSectionLock guard(discovererLock);
    for (Discoverer* discoverer : discoverers) {
      // One discoverer that fails leaves its own devices unfound; the others go on.
      if (requestedKind.empty() || discoverer->acceptsDeviceKind(requestedKind))
        (void)discoverer->doDiscover(parameters);
    }
  }
  correlateDeviceAttributes(foundList, requestedKind);

  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();
  for (const std::string& text : foundList) {
    const UsbDevice device(text);
    // Raw scanner and panel interfaces have no handle until correlation
    // ties them to a printer.
    if (device.getHandle() == 0) continue;
    if (!filter->doAuthorize(device)) continue;
    notify(text);
    cycleTrace.log(" Found: " + text);
  }
  cycleTrace.setResult(0);
  return 0;
}

DWORD Usb1DiscovererManager::discover(const std::string& parameters) { return doDiscover(parameters); }

DWORD Usb1DiscovererManager::doDiscoverSpecific(const std::string& transportString) {
  return doDiscover(transportString);
}

DWORD Usb1DiscovererManager::doGetDiscoveryDefaults(char*, DWORD, DWORD*) {
  if (serviceLogEnabled(channel(), 8))
    serviceLog(channel(), 8,
               "Usb1DiscovererManager::doGetDiscoveryDefaults: no op rc=" + platform::errorName(ERROR_SUCCESS));
  return 0;
}

DWORD Usb1DiscovererManager::doSetDiscoveryDefaults(const std::string&) { return 1; }

bool Usb1DiscovererManager::acceptsDeviceKind(const std::string&) { return false; }

void Usb1DiscovererManager::addDiscoverer(Discoverer* discoverer) {
  CriticalSectionLock guard(discovererLock);
  const std::string name = discoverer->getName();
  for (Discoverer* registered : discoverers)
    if (registered->getName() == name) return;
  discoverers.push_back(discoverer);
  attachTo(discoverer);
}

void Usb1DiscovererManager::removeDiscoverer(Discoverer* discoverer) {
  CriticalSectionLock guard(discovererLock);
  const std::string name = discoverer->getName();
  const auto found = std::find_if(discoverers.begin(), discoverers.end(),
                                  [&](Discoverer* registered) { return registered->getName() == name; });
  if (found == discoverers.end()) return;
  detachFrom(*found);
  discoverers.erase(found);
}

void Usb1DiscovererManager::doUpdate(const std::string& attributes) {
  // Only the thread that runs the cycle fills its list; a report from
  // anywhere else (a discoverer asked directly) belongs to no cycle.
  if (!ownsCycle()) return;
  append(foundList, attributes);
}

void Usb1DiscovererManager::append(std::list<std::string>& found, const std::string& attributes) {
  found.push_back(attributes);
  if (serviceLogEnabled(channel(), 8)) serviceLog(channel(), 8, "Usb1DiscovererManager::doUpdate: " + attributes + ".");
}

// ------------------------------------------------------------ correlation

void Usb1DiscovererManager::correlateDeviceAttributes(std::list<std::string>& found,
                                                      const std::string& requestedKind) {
  FunctionTrace correlation = trace("Usb1DiscovererManager::correlateDeviceAttributes: ");
  if (found.empty()) {
    correlation.setResult("list is empty.");
    return;
  }
  if (requestedKind == "CpdHid" || requestedKind == "BpdHid") {
    correlateHidDeviceAttributes(found);
    return;
  }
  if (requestedKind == "CpdScanner" || requestedKind == "BpdScanner") {
    correlateScannerDeviceAttributes(found);
    return;
  }
  std::list<std::string> items;
  try {
    if (QmxSettings().getSupportedDevices(items, "USB1") != 0) return;
  } catch (...) {
    return;
  }
  bool cpdScanner = false;
  bool bpdScanner = false;
  bool cpdHid = false;
  for (const std::string& item : items) {
    if (itemSelects(item, "CpdScanner")) {
      cpdScanner = true;
      correlation.log("cpdScanner=true.");
    }
    if (itemSelects(item, "BpdScanner")) {
      bpdScanner = true;
      correlation.log("bpdScanner=true.");
    }
    if (itemSelects(item, "CpdHid")) {
      cpdHid = true;
      correlation.log("cpdHid=true.");
    }
  }
  if (cpdHid && cpdScanner)
    correlateCpdDeviceAttributes(found);
  else if (cpdHid)
    correlateHidDeviceAttributes(found);
  else if (cpdScanner)
    correlateScannerDeviceAttributes(found);
  else if (bpdScanner)
    correlateBpdDeviceAttributes(found);
}

void Usb1DiscovererManager::correlateCpdDeviceAttributes(std::list<std::string>& found) {
  FunctionTrace rule = trace("Usb1DiscovererManager::correlateCpdDeviceAttributes: ");
  std::vector<UsbDevice> records = parseAll(found);
  bool changed = false;
  for (const UsbDevice& printer : records) {
    if (printer.getDevice() != "CpdPrinter") continue;
    UsbDevice* scanner = nullptr;
    UsbDevice* hid = nullptr;
    for (UsbDevice& other : records) {
      if (other.getDevice() == "CpdPrinter" || !sameIdentity(other, printer)) continue;
      if (isKind(other, "CpdScanner", "BpdScanner")) scanner = &other;
      if (other.getDevice() == "CpdHid") hid = &other;
      if (scanner && hid) break;
    }
    if (!scanner || !hid) continue;
    rule.log(identityText("correlated (hid, scanner, prt): vid=", *scanner, ", pid=", ", serial#=", "."));
    UsbCpdScanner probe;
    probe.setDevicePath(scanner->getDevicePath());
    probe.setPacketSizesFromPipes(scanner->getDevicePath());
    filterScannerEndpoints(probe);
    if (probe.getEndpoints().size() != 2) {
      rule.log("discarding scanner & hid as scanner does not have 2 endpoints.");
      continue;
    }
    scanner->clearEndpoints();
    for (const UsbEndpoint& endpoint : probe.getEndpoints()) scanner->addEndpoint(endpoint);
    scanner->setWritePacketSize(probe.getWritePacketSize());
    scanner->setReadPacketSize(4096);
    scanner->setReadPacketSize2(0);
    scanner->setDevice("CpdScanner");
    takePort(*scanner, printer, scannerHandle(printer.getPortNumber()));
    takePort(*hid, printer, hidHandle(printer.getPortNumber()));
    changed = true;
  }
  if (!changed) return;
  for (const UsbDevice& record : records)
    if (record.getDevice() != "CpdPrinter") append(found, record.getAttributes());
}

void Usb1DiscovererManager::correlateBpdDeviceAttributes(std::list<std::string>& found) {
  FunctionTrace rule = trace("Usb1DiscovererManager::correlateBpdDeviceAttributes: ");
  std::vector<UsbDevice> records = parseAll(found);
  bool changed = false;
  for (const UsbDevice& printer : records) {
    if (printer.getDevice() != "BpdPrinter") continue;
    UsbDevice* scanner = nullptr;
    for (UsbDevice& other : records) {
      if (other.getDevice() != "BpdPrinter" && sameIdentity(other, printer) &&
          isKind(other, "CpdScanner", "BpdScanner")) {
        scanner = &other;
        break;
      }
    }
    if (!scanner) continue;
    rule.log(identityText("correlated (scanner, prt): vid=", *scanner, ", pid=", ", serial#=", "."));
    UsbBpdScanner probe;
    probe.setDevicePath(scanner->getDevicePath());
    probe.setPacketSizesFromPipes(scanner->getDevicePath());
    for (const UsbEndpoint& endpoint : probe.getEndpoints()) scanner->addEndpoint(endpoint);
    scanner->setWritePacketSize(probe.getWritePacketSize());
    scanner->setReadPacketSize(probe.getReadPacketSize());
    scanner->setReadPacketSize2(probe.getReadPacketSize2());
    scanner->setDevice("BpdScanner");
    takePort(*scanner, printer, scannerHandle(printer.getPortNumber()));
    changed = true;
  }
  if (!changed) return;
  for (const UsbDevice& record : records)
    if (record.getDevice() != "BpdPrinter") append(found, record.getAttributes());
}

void Usb1DiscovererManager::correlateHidDeviceAttributes(std::list<std::string>& found) {
  FunctionTrace rule = trace("Usb1DiscovererManager::correlateHidDeviceAttributes: ");
  std::vector<UsbDevice> hids;
  std::vector<UsbDevice> printers;
  collectHids(found, hids);
  collectPrinters(found, printers);
  collectStoredPrinters(printers);
  for (UsbDevice& hid : hids) {
    for (const UsbDevice& printer : printers) {
      if (!sameIdentity(hid, printer)) continue;
      takePort(hid, printer, hidHandle(printer.getPortNumber()));
      rule.log(identityText("correlated (hid, printer), vid=", hid, " pid=", " serial #=", ""));
      break;
    }
  }
  for (const UsbDevice& hid : hids)
    if (hid.getHandle() != 0) append(found, hid.getAttributes());
}

void Usb1DiscovererManager::correlateScannerDeviceAttributes(std::list<std::string>& found) {
  FunctionTrace rule = trace("Usb1DiscovererManager::correlateScannerDeviceAttributes: ");
  std::vector<UsbDevice> scanners;
  std::vector<UsbDevice> printers;
  collectScanners(found, scanners);
  collectPrinters(found, printers);
  collectStoredPrinters(printers);
  std::vector<UsbDevice> results;
  for (const UsbDevice& scanner : scanners) {
    for (const UsbDevice& printer : printers) {
      if (!sameIdentity(scanner, printer)) continue;
      std::size_t wanted = 0;
      UsbDevice built;
      if (printer.getDevice() == "CpdPrinter") {
        wanted = 2;
        built = makeCpdScanner(scanner, printer);
      } else if (printer.getDevice() == "BpdPrinter") {
        wanted = 3;
        built = makeBpdScanner(scanner, printer);
      } else {
        break;
      }
      if (built.getEndpoints().size() == wanted) {
        rule.log(identityText("correlated (scanner, printer), vid=", built, " pid=", " serial #=", ""));
        results.push_back(built);
        break;
      }
      rule.log(wanted == 2 ? "discarding scanner as it does not have 2 endpoints."
                           : "discarding scanner as it does not have 3 endpoints.");
    }
  }
  for (const UsbDevice& scanner : results) append(found, scanner.getAttributes());
}

UsbDevice Usb1DiscovererManager::makeCpdScanner(const UsbDevice& scanner, const UsbDevice& printer) {
  FunctionTrace make = trace("Usb1DiscovererManager::makeCpdScanner: ");
  UsbCpdScanner probe;
  probe.setDevicePath(scanner.getDevicePath());
  probe.setPacketSizesFromPipes(scanner.getDevicePath());
  filterScannerEndpoints(probe);
  probe.setWritePacketSize(scanner.getWritePacketSize());
  probe.setReadPacketSize(4096);
  probe.setReadPacketSize2(0);
  probe.setDevice("CpdScanner");
  // The built record keeps the interface's identity, by which the filter,
  // the cache and later rediscoveries know it.
  probe.setVid(scanner.getVid());
  probe.setPid(scanner.getPid());
  probe.setSerialNumber(scanner.getSerialNumber());
  takePort(probe, printer, scannerHandle(printer.getPortNumber()));
  return probe;
}

UsbDevice Usb1DiscovererManager::makeBpdScanner(const UsbDevice& scanner, const UsbDevice& printer) {
  FunctionTrace make = trace("Usb1DiscovererManager::makeBpdScanner: ");
  UsbBpdScanner probe;
  probe.setDevicePath(scanner.getDevicePath());
  probe.setPacketSizesFromPipes(scanner.getDevicePath());
  probe.setDevice("BpdScanner");
  probe.setVid(scanner.getVid());
  probe.setPid(scanner.getPid());
  probe.setSerialNumber(scanner.getSerialNumber());
  takePort(probe, printer, scannerHandle(printer.getPortNumber()));
  return probe;
}

void Usb1DiscovererManager::filterScannerEndpoints(UsbCpdScanner& probe) {
  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();
  filter->update(UsbScanner::readConfigurationString(probe.getDevicePath()));
  const std::vector<UsbEndpoint> endpoints = probe.getEndpoints();
  probe.clearEndpoints();
  for (UsbEndpoint endpoint : endpoints) {
    if (!filter->doAuthorize(endpoint)) continue;
    // The scanner's bulk-in pipe is read in large blocks, whatever packet
    // size it announces.
    if (endpoint.getType() == UsbEndpoint::BULK_IN) endpoint.setMaxPacketSize(4096);
    probe.addEndpoint(endpoint);
  }
}

void Usb1DiscovererManager::collectHids(const std::list<std::string>& found, std::vector<UsbDevice>& out) {
  collect(found, "CpdHid", "BpdHid", out);
}

void Usb1DiscovererManager::collectScanners(const std::list<std::string>& found, std::vector<UsbDevice>& out) {
  collect(found, "CpdScanner", "BpdScanner", out);
}

void Usb1DiscovererManager::collectPrinters(const std::list<std::string>& found, std::vector<UsbDevice>& out) {
  collect(found, "CpdPrinter", "BpdPrinter", out);
}

void Usb1DiscovererManager::collectStoredPrinters(std::vector<UsbDevice>& out) {
  std::list<std::string> records;
  try {
    PersistenceStore::getInstance()->getEntries("PrinterStore", records);
  } catch (...) {
    return;
  }
  for (const std::string& text : records) out.emplace_back(text);
}
