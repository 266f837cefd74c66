/*
 * Receives devices' HID reports on one UDP socket, hands each to the layer recorded for its
 * source, and registers this host with the devices. The chain runs from udp through protocol to
 * the listener: a source-address visitor sets the sender, and the data that follows is looked up
 * in the connections table by that address and port. Registrations go down the same chain one at a
 * time, with the host's name, PIN, code page and unique id. A watching thread compares the stored
 * host information with the copy in use and registers the devices again when the name or PIN
 * differs.
 */
#include "transports/dov3/hid/Dov3HidReportListener.h"

#include "export/Common/Data.h"
#include "export/Common/Exception.h"
#include "export/Common/LazySingleton.h"
#include "export/Common/QmxSettings.h"
#include "platform/net/net.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/datagram/Dov3SourceAddressVisitor.h"
#include "transports/dov3/datagram/Dov3UdpListener.h"
#include "transports/dov3/identity/HostAdapterAddress.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <list>
#include <vector>

#ifndef PNQT_DEFAULT_PIN
#define PNQT_DEFAULT_PIN "9137"
#endif

namespace {

constexpr int kLocalScope = 0;
constexpr int kSharedScope = 1;
constexpr const char* kSettingsKey = "Settings\\";
constexpr const char* kDov3SettingsKey = "Dov3\\Settings\\";
constexpr const char* kRegisteredHidsKey = "Dov3\\RegisteredHids\\";
constexpr const char* kHostInfoValue = "HostInfo";
constexpr const char* kUniqueIdValue = "UniqueId";
constexpr const char* kHidUdpPortValue = "HidUdpPort";
// The service library's setting of the PIN that the host values start
// with; the built-in one when absent or not four digits.
constexpr const char* kDefaultPinValue = "DefaultPinNumber";
constexpr char kBuiltInPin[] = PNQT_DEFAULT_PIN;
constexpr WORD kDevicePort = 9100;
constexpr DWORD kMaxComputerName = 261;

// Made on first use, destroyed by the transport's shut-down (never at exit,
// when its threads could not be stopped in order).
LazySingleton<Dov3HidReportListener> instance;

bool isFourDigits(const std::string& text) {
  return text.size() == 4 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A stored PIN counts only when it is exactly four digits: "1234" is taken, while "12a4" and
// "12345" give way to the built-in one.
std::string defaultPin(QmxSettings& settings) {
  std::string pin;
  if (settings.getString(kSettingsKey, kDefaultPinValue, pin, kSharedScope) && isFourDigits(pin)) return pin;
  return kBuiltInPin;
}

// Gives an empty string when the system call fails, and otherwise at most kPcNameLength
// characters, the same cut that getRegistrationInformation() applies to a stored name.
std::string computerName() {
  char name[kMaxComputerName] = {};
  DWORD size = kMaxComputerName;
  if (!GetComputerNameA(name, &size)) return "";
  return std::string(name).substr(0, Dov3HidReportListener::kPcNameLength);
}

std::string hex(const Data& data) {
  std::string text;
  char two[4];
  for (int i = 0; i < data.size(); ++i) {
    std::snprintf(two, sizeof two, "%02X", data.getBuffer()[i]);
    text += two;
  }
  return text;
}

std::string dottedAddress(ULONG address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

// The host's MAC: NetBIOS first, then the IP Helper; else six random bytes.
Data makeUniqueId() {
  Data id;
  if (NetBiosLibrary::getInstance()->getMacAddress(id) && id.size() == Dov3HidReportListener::kUniqueIdSize) return id;
  if (IpHelperLibrary::getInstance()->getMacAddress(id) && id.size() == Dov3HidReportListener::kUniqueIdSize) return id;
  // A lookup may have left bytes of the wrong length; without clearing, the random ones would be
  // appended to them. Three 16-bit values then make the six bytes.
  id.clear();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  for (int i = 0; i < 3; ++i) {
    const unsigned short value = static_cast<unsigned short>(std::rand() & 0xFFFF);
    id.append(reinterpret_cast<const unsigned char*>(&value), 2);
  }
  return id;
}

}  // namespace

DWORD Dov3HidReportListener::watchInterval = 5000;
DWORD Dov3HidReportListener::registrationWait = 4000;

// Creates the listener when there is none yet, while findInstance() only returns one that exists
// and may give null.
Dov3HidReportListener* Dov3HidReportListener::getInstance() { return instance.get(); }

Dov3HidReportListener* Dov3HidReportListener::findInstance() { return instance.existing(); }

// Ended after the holder's lock is let go: the report layers it serves may
// be asking for it meanwhile.
void Dov3HidReportListener::destroyInstance() { std::unique_ptr<Dov3HidReportListener> ending = instance.take(); }

Dov3HidReportListener::Dov3HidReportListener() { initialize(); }

Dov3HidReportListener::~Dov3HidReportListener() {
  // The flag is cleared before the event is set, so that the woken thread sees it and returns. The
  // join comes before udp and protocol are released, because the thread may be in the middle of a
  // registration that uses both; the join then waits for that round to end.
  watching = false;
  watchEvent.set();
  if (watchThread.joinable()) watchThread.join();
  // The receiving thread stops before the protocol above it goes.
  if (udp) udp->setPeer(0, nullptr);
  udp.reset();
  protocol.reset();
}

// Runs from the constructor and lets neither Exception nor std::system_error out: the listener
// then exists without a watching thread, and perhaps without udp or protocol. That is why
// getLocalPort() and sendScanHost() test those pointers.
void Dov3HidReportListener::initialize() {
  auto trace = dov3Trace(2, [] { return "Dov3HidReportListener::initialize()"; });
  try {
    getRegistrationInformation();
    watching = true;
    QmxSettings settings;
    DWORD localPort = 0;
    settings.getLongOrDefault(kDov3SettingsKey, kHidUdpPortValue, localPort, 0, kLocalScope);
    // A port outside 1 to 65535, such as 70000, is treated like one not set: the chain is still
    // built, with local port 0, but no watching thread starts.
    if (localPort == 0 || localPort > 0xFFFF) {
      if (dov3LogEnabled(8)) dov3Log(8, std::string("No local UDP port for ") + kHidUdpPortValue);
      watching = false;
      localPort = 0;
    }
    std::string text;
    setLongProperty(text, PropertyKey::IpPort, platform::net::fixedPort(kDevicePort));
    setLongProperty(text, PropertyKey::LocalIpPort, static_cast<LONG>(localPort));
    setStringProperty(text, PropertyKey::Device, "HidReportListener");
    protocol = std::make_unique<Dov3Protocol>(text);
    protocol->setName("HidReportListener");
    // Copied once, here: a later change of registrationWait does not reach this protocol object,
    // whereas watchInterval is read again on each pass of watch().
    protocol->requestTimeout = registrationWait;
    protocol->setPeer(0, this);
    udp = std::make_unique<Dov3UdpListener>(text);
    protocol->setPeer(1, udp.get());
    udp->setPeer(0, protocol.get());
    // The protocol sees the listener as its upper peer, and the listener holds the protocol as its
    // own peer 0, which doAccept(Visitor&) passes on to visitors.
    setPeer(0, protocol.get());
    if (watching) {
      watchEvent.reset();
      watchThread = std::thread([this] { watch(); });
    }
  } catch (const Exception& e) {
    watching = false;
    dov3Log(8, "Dov3HidReportListener::initialize() exception=" + std::to_string(e.getCode()));
  } catch (const std::system_error&) {
    watching = false;
    dov3Log(8, "Dov3HidReportListener::initialize() exception=" + std::to_string(ERROR_NOT_ENOUGH_MEMORY));
  }
}

std::string Dov3HidReportListener::readHostInfo() {
  QmxSettings settings;
  std::string hostInfo;
  if (!settings.getString(kSettingsKey, kHostInfoValue, hostInfo, kSharedScope)) hostInfo.clear();
  return hostInfo;
}

// Gathers the values into locals first and takes informationLock only to store them, so that
// senders and the watching thread see one consistent set and do not wait on the settings.
void Dov3HidReportListener::getRegistrationInformation() {
  QmxSettings settings;
  std::string defaults;
  if (setStringProperty(defaults, PropertyKey::PcName, computerName()) != 0 ||
      setStringProperty(defaults, PropertyKey::PinNumber, defaultPin(settings)) != 0)
    dov3Log(1, "Dov3HidReportListener::getRegistrationInformation() cannot set hostinfo string");
  std::string hostInfo;
  settings.getStringOrDefault(kSettingsKey, kHostInfoValue, hostInfo, defaults, kSharedScope);
  // A host information that the service library filled in part: what it
  // lacks comes from the defaults.
  std::string name, pinNumber, codePageText;
  if (getStringProperty(hostInfo, PropertyKey::PcName, name) != 0) getStringProperty(defaults, PropertyKey::PcName, name);
  if (getStringProperty(hostInfo, PropertyKey::PinNumber, pinNumber) != 0)
    getStringProperty(defaults, PropertyKey::PinNumber, pinNumber);
  // The system's ANSI code page stands unless the stored text is wholly a number from 1 to 65535:
  // "932" is used, while "932x", "0", "70000" and an empty text are ignored.
  int page = static_cast<int>(GetACP());
  if (getStringProperty(hostInfo, PropertyKey::CodePage, codePageText) == 0) {
    char* end = nullptr;
    const long value = std::strtol(codePageText.c_str(), &end, 10);
    if (end && *end == '\0' && value > 0 && value <= 0xFFFF) page = static_cast<int>(value);
  }
  Data id;
  // An identifier that is absent or of the wrong length is made anew and stored, so that a random
  // one stays the same on later calls. The length check also guards the fixed-size copy below.
  if (!settings.getBinary(kSettingsKey, kUniqueIdValue, id, kSharedScope) || id.size() != kUniqueIdSize) {
    id = makeUniqueId();
    settings.setBinary(kSettingsKey, kUniqueIdValue, id, kSharedScope);
  }
  std::lock_guard<std::mutex> hold(informationLock);
  pcName = name.substr(0, kPcNameLength);
  pin = pinNumber;
  codePage = page;
  std::copy(id.getBuffer(), id.getBuffer() + kUniqueIdSize, uniqueId);
}

std::string Dov3HidReportListener::getPcName() {
  std::lock_guard<std::mutex> hold(informationLock);
  return pcName;
}

USHORT Dov3HidReportListener::getLocalPort() { return udp ? udp->getLocalPort() : 0; }

std::size_t Dov3HidReportListener::receiverCount() {
  std::lock_guard<std::mutex> hold(tableLock);
  return connections.size();
}

std::string Dov3HidReportListener::deviceKey(ULONG address, USHORT port) {
  return std::to_string(static_cast<unsigned long>(address)) + "_" + std::to_string(port);
}

bool Dov3HidReportListener::getTargetAddress(const std::string& propertyText, ULONG& address, USHORT& port) {
  LONG ip = 0, ipPort = 0;
  if (getLongProperty(propertyText, PropertyKey::IpAddress, ip) != 0 ||
      getLongProperty(propertyText, PropertyKey::IpPort, ipPort) != 0) {
    if (dov3LogEnabled(8)) dov3Log(8, "Dov3HidReportListener::getTargetAddress() bad transport string");
    return false;
  }
  address = static_cast<ULONG>(ip);
  port = static_cast<USHORT>(ipPort);
  return true;
}

// Leaves handle untouched on failure, which addHidConnection() relies on to keep its 0.
bool Dov3HidReportListener::getHandle(const std::string& propertyText, DWORD& handle) {
  LONG value = 0;
  if (getLongProperty(propertyText, PropertyKey::Handle, value) != 0) {
    if (dov3LogEnabled(8)) dov3Log(8, "Dov3HidReportListener::getHandle() bad transport string");
    return false;
  }
  handle = static_cast<DWORD>(value);
  return true;
}

DWORD Dov3HidReportListener::sendScanHost(const std::string& propertyText, bool registering) {
  ULONG address = 0;
  USHORT port = 0;
  // Without an address the registration is not sent at all.
  if (!getTargetAddress(propertyText, address, port)) return ERROR_INVALID_PARAMETER;
  if (!udp || !protocol) return ERROR_GEN_FAILURE;
  std::string name, pinNumber;
  int page = 0;
  unsigned char id[kUniqueIdSize];
  {
    // Copied out so that informationLock is not held while the device's answer is awaited.
    std::lock_guard<std::mutex> hold(informationLock);
    name = pcName;
    pinNumber = pin;
    page = codePage;
    std::copy(uniqueId, uniqueId + kUniqueIdSize, id);
  }
  // The pinned target is state of the one shared udp object. The lock covers pinning, request and
  // unpinning together; without it, a second registration could redirect the first.
  std::lock_guard<std::mutex> one(registrationLock);
  udp->pinTarget(address, port);
  // Only that device's answer to this request counts: every device reports
  // to the same socket, and one asked before may still answer late.
  const DWORD result = registering ? protocol->registerScanHost(name, pinNumber, page, id, address)
                                   : protocol->unregisterScanHost(name, pinNumber, page, id, address);
  udp->unpinTarget();
  return result;
}

DWORD Dov3HidReportListener::registerHost(const std::string& propertyText) {
  auto trace = dov3Trace(2, [] { return "Dov3HidReportListener::registerHost()"; });
  DWORD handle = 0;
  // Without a handle there is no name to store the text under: nothing is sent, and the result is
  // still 0.
  if (!getHandle(propertyText, handle)) {
    trace.setResult(0);
    return 0;
  }
  try {
    QmxSettings settings;
    // Kept for the unregistration at uninstallation; a failed write does
    // not stop the registration.
    settings.setString(kRegisteredHidsKey, std::to_string(handle), propertyText, kLocalScope);
  } catch (const Exception&) {
  }
  // Read afresh, so that the request carries the host name and PIN as they are stored now.
  getRegistrationInformation();
  const DWORD result = sendScanHost(propertyText, true);
  {
    std::lock_guard<std::mutex> hold(tableLock);
    // Recorded whatever the result, so that a device that did not answer is tried again when the
    // host information changes. A repeated handle replaces the earlier text.
    registered[handle] = propertyText;
  }
  if (dov3LogEnabled(2)) trace.setResult(std::to_string(result) + " name=" + getPcName());
  return result;
}

DWORD Dov3HidReportListener::unregisterAll() {
  auto trace = dov3Trace(2, [] { return "Dov3HidReportListener::unregisterAll()"; });
  try {
    QmxSettings settings;
    std::list<std::string> names;
    // Works from the stored texts and not from the registered map, so devices registered by an
    // earlier process are reached as well. Each result is ignored, so one silent device does not
    // keep the others from being asked.
    settings.getValueNames(kRegisteredHidsKey, names, kLocalScope);
    for (const std::string& name : names) {
      std::string text;
      if (!settings.getString(kRegisteredHidsKey, name, text, kLocalScope)) continue;
      sendScanHost(text, false);
      if (dov3LogEnabled(8)) dov3Log(8, "Dov3HidReportListener::unregisterAll() unregistered handle=" + name);
    }
  } catch (const Exception& e) {
    dov3Log(8, "Dov3HidReportListener::unregisterAll() exception=" + std::to_string(e.getCode()));
  }
  trace.setResult(0);
  return 0;
}

void Dov3HidReportListener::addHidConnection(const std::string& propertyText, LinkedComponent* layer) {
  ULONG address = 0;
  USHORT port = 0;
  DWORD handle = 0;
  if (!getTargetAddress(propertyText, address, port)) return;
  // A missing handle does not prevent the entry, which then carries 0; only a missing address or
  // port does, since no key can be made.
  getHandle(propertyText, handle);
  const std::string key = deviceKey(address, port);
  {
    std::lock_guard<std::mutex> hold(tableLock);
    // The table holds one layer for each address and port, and does not own it: a second layer
    // with the same key takes the place of the first.
    connections[key] = layer;
    handles[key] = handle;
  }
  if (dov3LogEnabled(8))
    dov3Log(8, "Dov3HidReportListener::addHidConnection() [" + key + "," + std::to_string(handle) + "]");
}

// The text must give the same address and port as the one used for adding. Taking tableLock also
// waits for a report being delivered, since doAccept(Data&) holds that lock throughout the
// hand-over.
void Dov3HidReportListener::removeHidConnection(const std::string& propertyText) {
  ULONG address = 0;
  USHORT port = 0;
  if (!getTargetAddress(propertyText, address, port)) return;
  const std::string key = deviceKey(address, port);
  {
    std::lock_guard<std::mutex> hold(tableLock);
    connections.erase(key);
    handles.erase(key);
  }
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3HidReportListener::removeHidConnection() key=" + key);
}

void Dov3HidReportListener::setReportSource(ULONG address, USHORT port) {
  std::lock_guard<std::mutex> hold(reportLock);
  sourceAddress = address;
  sourcePort = port;
}

void Dov3HidReportListener::doAccept(Visitor& visitor) {
  if (auto* source = dynamic_cast<Dov3SourceAddressVisitor*>(&visitor)) {
    // The visitor is used up here and not passed on. Its address and port stay in force for the
    // data that follows, until the next such visitor.
    setReportSource(source->getAddress(), source->getPort());
    return;
  }
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3HidReportListener(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}

void Dov3HidReportListener::doAccept(Data& data) {
  // The order is reportLock, then tableLock; code holding tableLock must not ask for reportLock,
  // or the two can block each other for good.
  std::lock_guard<std::mutex> report(reportLock);
  std::lock_guard<std::mutex> table(tableLock);
  const std::string key = deviceKey(sourceAddress, sourcePort);
  const auto found = connections.find(key);
  // Reports from a source with no recorded layer are dropped without a log entry.
  if (found == connections.end()) return;
  if (dov3LogEnabled(8))
    dov3Log(8, "Dov3HidReportListener::doAccept() report=" + hex(data) + " source=" + dottedAddress(sourceAddress) +
                   ":" + std::to_string(sourcePort));
  // Called with both locks held, on the thread that brought the report. The layer cannot be
  // destroyed meanwhile, but nothing above it may add or remove a connection within this call,
  // because std::mutex cannot be locked twice by the same thread.
  found->second->doAccept(data);
}

void Dov3HidReportListener::onRegistrationInformationChange() {
  auto trace = dov3Trace(2, [] { return "Dov3HidReportListener::onRegistrationInformationChange()"; });
  // Comes before the sending, so that the requests carry the new values. It also brings the copy
  // in use into line with the stored one, so the next pass of watch() finds no difference.
  getRegistrationInformation();
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3HidReportListener::onRegistrationInformationChange() name=" + getPcName());
  // Registered again outside the table lock: each waits for its device's
  // answer, and reports keep flowing meanwhile.
  std::map<DWORD, std::string> devices;
  {
    std::lock_guard<std::mutex> hold(tableLock);
    devices = registered;
  }
  for (const auto& [handle, text] : devices) {
    {
      std::lock_guard<std::mutex> hold(tableLock);
      if (!registered.count(handle)) continue;
    }
    sendScanHost(text, true);
  }
}

void Dov3HidReportListener::watch() {
  while (watching) {
    watchEvent.wait(watchInterval);
    // Checked again after the wait, because the destructor sets the event to end the thread early.
    if (!watching) return;
    try {
      const std::string hostInfo = readHostInfo();
      std::string name, pinNumber;
      getStringProperty(hostInfo, PropertyKey::PcName, name);
      getStringProperty(hostInfo, PropertyKey::PinNumber, pinNumber);
      bool changed = false;
      {
        std::lock_guard<std::mutex> hold(informationLock);
        // Empty values do not count as a change, so absent host information triggers nothing. The
        // stored name is cut before comparing because pcName was cut too; otherwise a longer name
        // would differ on every pass and register the devices over and over. The code page is not
        // compared, only read again along with a change of the others.
        changed = (!name.empty() && name.substr(0, kPcNameLength) != pcName) || (!pinNumber.empty() && pinNumber != pin);
      }
      if (changed) onRegistrationInformationChange();
    } catch (const Exception&) {
      // The next pass tries again.
    }
  }
}
