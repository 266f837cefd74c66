// Helpers of the discovery-side tests of the USB transport: a fixture that
// gives a test the localisation object and tears the discovery singletons
// down, the registry values that steer discovery (enabled kinds, vendor
// lists, switches), an observer that records what a discovery reports, and
// an interface discoverer whose reports and behaviour a test scripts.
#pragma once

#include "service/model/events/Observer.h"
#include "service/model/plugins/Discoverer.h"
#include "transports/usb1/core/UsbDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace usb1_testing {

inline constexpr std::chrono::milliseconds kDiscoveryBound{20000};

class DiscoveryFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// "Runtime\SupportedDevices\USB1<kind>" = 1 for each kind.
void enableKinds(std::initializer_list<const char*> kinds);
// A REG_SZ or DWORD of the local section.
void setText(const std::string& key, const std::string& valueName, const std::string& text);
void setLong(const std::string& key, const std::string& valueName, DWORD value);
// The vendor list and the pair list of the filters ("USB1\Vids",
// "USB1\VidPidPairs"), one value per entry, as hexadecimal texts.
void addVendor(const std::string& valueName, const std::string& vidText);
void addPair(const std::string& valueName, const std::string& vidText, const std::string& pidText);

// A record as an interface discoverer reports it.
UsbDevice makeRecord(const std::string& kind, int vid, int pid, const std::string& serial, int handle = 0,
                     int portNumber = 0, const std::string& path = {});

// Records every text a subject reports, from any thread.
class RecordingObserver : public Observer {
 public:
  using Observer::doUpdate;
  void doUpdate(const std::string& text) override;

  std::vector<std::string> texts();
  std::vector<UsbDevice> devices();
  void clear();

 private:
  std::mutex mutex;
  std::vector<std::string> received;
};

// An interface discoverer whose enumeration the test scripts: it reports
// its texts to its observers, may first run an action (block, throw, start
// a nested cycle) and counts its runs.
class ScriptedDiscoverer : public Discoverer {
 public:
  ScriptedDiscoverer(const std::string& name, std::vector<std::string> kinds);
  ~ScriptedDiscoverer() override;

  DWORD doDiscover(const std::string& parameters) override;
  bool acceptsDeviceKind(const std::string& kind) override;

  void setReports(std::vector<std::string> texts);
  void setAction(std::function<void()> action);
  int runs();
  std::string lastParameters();
  // Registers with (and unregisters from) Usb1DiscovererManager.
  void registerWithManager();
  void unregisterFromManager();

 private:
  std::mutex mutex;
  std::vector<std::string> kinds;
  std::vector<std::string> reports;
  std::function<void()> action;
  int runCount = 0;
  std::string parameters;
  bool registered = false;
};

// A one-shot latch for handing a moment from one thread to another.
class Latch {
 public:
  void open();
  bool wait(std::chrono::milliseconds timeout = kDiscoveryBound);

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool opened = false;
};

}  // namespace usb1_testing
