/*
 * Builds the pieces that print tests put around a component. RecordingPeer stores a copy of each
 * packet under a mutex and wakes waiting tests, so it works when a reader thread delivers.
 * ScriptedLower logs writes without a lock and answers each with a byte count and error code set
 * by the test. The remaining helpers convert bytes, read and write settings, and derive a device
 * record from a simulated printer.
 */
#include "transports/usb1/testing/PrintTesting.h"

#include <algorithm>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevices.h"

namespace usb1_testing {

void PrintFixture::SetUp() { Localize::createInstance(nullptr); }

// Connections go first and the localisation object from SetUp last, so it is still there while the
// transport's singletons are destroyed.
void PrintFixture::TearDown() {
  Usb1ConnectionManager::destroy();
  UsbDevices::destroyInstance();
  Usb1DiscovererManager::destroyInstance();
  Usb1ConnectionFactoryManager::destroyInstance();
  Usb1VisitorManager::destroyInstance();
  Localize::destroyInstance();
}

void setSetting(const std::string& valueName, DWORD value, const std::string& key) {
  QmxSettings settings;
  // ASSERT_TRUE leaves only this helper, so a failed store marks the test as failed while its body
  // runs on.
  ASSERT_TRUE(settings.setLong(key, valueName, value, 0));
}

bool getSetting(const std::string& valueName, DWORD& value, const std::string& key) {
  QmxSettings settings;
  return settings.getLong(key, valueName, value, 0);
}

sim::Bytes bytesOf(const Data& data) { return sim::Bytes(data.getBuffer(), data.getBuffer() + data.size()); }

Data dataOf(const sim::Bytes& bytes) { return Data(bytes.data(), static_cast<int>(bytes.size())); }

// The text must be one that parseHex accepts, since the result is dereferenced directly.
sim::Bytes hex(const std::string& text) { return *sim::parseHex(text); }

void RecordingPeer::doAccept(Data& data) {
  std::lock_guard guard(mutex);
  received.push_back(bytesOf(data));
  changed.notify_all();
}

std::vector<sim::Bytes> RecordingPeer::packets() {
  std::lock_guard guard(mutex);
  return received;
}

bool RecordingPeer::waitFor(const std::function<bool(const std::vector<sim::Bytes>&)>& condition,
                            std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex);
  // The condition runs with the mutex held, so it must not call packets(), which locks the same
  // mutex. On timeout the result is the condition's last value.
  return changed.wait_for(lock, timeout, [&] { return condition(received); });
}

bool RecordingPeer::waitForPrefix(const sim::Bytes& prefix, std::chrono::milliseconds timeout) {
  return waitFor(
      [&](const std::vector<sim::Bytes>& packets) {
        for (const auto& packet : packets)
          if (packet.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), packet.begin())) return true;
        return false;
      },
      timeout);
}

void ScriptedLower::doWrite(Data& data) {
  const std::size_t index = writes.size();
  writes.push_back(bytesOf(data));
  // With takes at 4, a write of 10 bytes reports 4 and a write of 3 reports 3.
  const int taken = takes > 0 && takes < data.size() ? takes : data.size();
  data.setTransferred(taken);
  data.setErrorCode(errorOf(index));
}

void ScriptedLower::doAccept(Visitor& visitor) {
  if (onVisitor) onVisitor(visitor);
}

UsbDevice printerRecord(const sim::SimDevice& device, const std::string& kind) {
  UsbDevice record;
  const auto& identity = device.config().identity;
  record.setDevicePath(device.path(sim::InterfaceKind::Printer));
  record.setDevice(kind);
  record.setVid(identity.vendorId);
  record.setPid(identity.productId);
  record.setSerialNumber(identity.serialNumber);
  record.setPortNumber(static_cast<int>(identity.portNumber));
  record.setPortnameFromNumber(static_cast<int>(identity.portNumber));
  // The low 11 bits of the port number go into the handle: port 3 gives 0x2003, and ports that
  // differ only above those bits share one.
  record.setHandle(static_cast<int>(0x2000 | (identity.portNumber & 0x7FF)));
  return record;
}

}  // namespace usb1_testing
