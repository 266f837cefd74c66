#include "transports/usb1/testing/DiscoveryTesting.h"

#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/core/UsbDevices.h"

#include <algorithm>

namespace usb1_testing {

void DiscoveryFixture::SetUp() { Localize::createInstance(nullptr); }

// Discoverers must be unregistered before this runs, because unregisterFromManager() goes through
// the Usb1DiscovererManager instance destroyed here.
void DiscoveryFixture::TearDown() {
  UsbDevices::destroyInstance();
  Usb1AuthorizationManager::destroyInstance();
  Usb1DiscovererManager::destroyInstance();
  PersistenceStore::destroyInstance();
  Localize::destroyInstance();
}

void enableKinds(std::initializer_list<const char*> kinds) {
  // The kind "BpdScanner", for instance, sets the value USB1BpdScanner to 1.
  for (const char* kind : kinds) setLong("Runtime\\SupportedDevices\\", std::string("USB1") + kind, 1);
}

void setText(const std::string& key, const std::string& valueName, const std::string& text) {
  // A failed ASSERT leaves only this helper: the test is marked as failed, but its caller carries
  // on.
  ASSERT_TRUE(QmxSettings().setString(key, valueName, text, 0));
}

void setLong(const std::string& key, const std::string& valueName, DWORD value) {
  ASSERT_TRUE(QmxSettings().setLong(key, valueName, value, 0));
}

void addVendor(const std::string& valueName, const std::string& vidText) {
  setText("USB1\\Vids", valueName, "<Vid>" + vidText + "</Vid>");
}

void addPair(const std::string& valueName, const std::string& vidText, const std::string& pidText) {
  setText("USB1\\VidPidPairs", valueName, "<Vid>" + vidText + "</Vid><Pid>" + pidText + "</Pid>");
}

UsbDevice makeRecord(const std::string& kind, int vid, int pid, const std::string& serial, int handle, int portNumber,
                     const std::string& path) {
  UsbDevice device;
  device.setDevice(kind);
  device.setVid(vid);
  device.setPid(pid);
  device.setSerialNumber(serial);
  device.setHandle(handle);
  device.setPortNumber(portNumber);
  device.setPortnameFromNumber(portNumber);
  device.setDevicePath(path);
  return device;
}

void RecordingObserver::doUpdate(const std::string& text) {
  std::lock_guard guard(mutex);
  received.push_back(text);
}

std::vector<std::string> RecordingObserver::texts() {
  std::lock_guard guard(mutex);
  return received;
}

std::vector<UsbDevice> RecordingObserver::devices() {
  std::vector<UsbDevice> result;
  // texts() returns a copy, so the records are parsed without holding the mutex.
  for (const std::string& text : texts()) result.emplace_back(text);
  return result;
}

void RecordingObserver::clear() {
  std::lock_guard guard(mutex);
  received.clear();
}

ScriptedDiscoverer::ScriptedDiscoverer(const std::string& name, std::vector<std::string> kinds) : kinds(kinds) {
  setName(name);
}

// Keeps the manager from holding a pointer to a destroyed discoverer.
ScriptedDiscoverer::~ScriptedDiscoverer() { unregisterFromManager(); }

// Takes what it needs under the mutex, then runs the action and notifies without it. The action
// can therefore block, call setReports() or start a nested cycle without locking itself out. The
// reports are copied before the action, so those it sets appear in the next run. If the action
// throws, the run is counted but nothing is reported.
DWORD ScriptedDiscoverer::doDiscover(const std::string& given) {
  std::function<void()> run;
  std::vector<std::string> texts;
  {
    std::lock_guard guard(mutex);
    ++runCount;
    parameters = given;
    run = action;
    texts = reports;
  }
  if (run) run();
  for (const std::string& text : texts) notify(text);
  return 0;
}

bool ScriptedDiscoverer::acceptsDeviceKind(const std::string& kind) {
  // Read without the mutex, as the kinds are set only in the constructor.
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void ScriptedDiscoverer::setReports(std::vector<std::string> texts) {
  std::lock_guard guard(mutex);
  reports = std::move(texts);
}

void ScriptedDiscoverer::setAction(std::function<void()> value) {
  std::lock_guard guard(mutex);
  action = std::move(value);
}

int ScriptedDiscoverer::runs() {
  std::lock_guard guard(mutex);
  return runCount;
}

std::string ScriptedDiscoverer::lastParameters() {
  std::lock_guard guard(mutex);
  return parameters;
}

void ScriptedDiscoverer::registerWithManager() {
  Usb1DiscovererManager::getInstance()->addDiscoverer(this);
  registered = true;
}

void ScriptedDiscoverer::unregisterFromManager() {
  // Makes a second call do nothing, as when a fixture unregisters the discoverer and its
  // destructor then does so again.
  if (!registered) return;
  registered = false;
  Usb1DiscovererManager::getInstance()->removeDiscoverer(this);
}

void Latch::open() {
  std::lock_guard guard(mutex);
  // Nothing sets this back, so a wait() that begins after open() returns true at once.
  opened = true;
  changed.notify_all();
}

bool Latch::wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex);
  // Testing the flag covers spurious wake-ups; false means the time ran out with the latch still
  // closed.
  return changed.wait_for(lock, timeout, [&] { return opened; });
}

}  // namespace usb1_testing
