#include "transports/usb1/discovery/Usb1DiscovererManager.h"

#include "export/Common/Win32Exception.h"
#include "platform/base/base.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace usb1_testing;

std::string text(const std::string& kind, int handle, const std::string& serial = "SN1", int vid = 0x0C5D) {
  return makeRecord(kind, vid, 0x2F71, serial, handle, handle & 0x7F, "path").getAttributes();
}

std::string deviceParameter(const std::string& kind) {
  std::string parameters;
  setStringProperty(parameters, PropertyKey::Device, kind);
  return parameters;
}

class Usb1DiscovererManagerTest : public DiscoveryFixture {
 protected:
  void SetUp() override {
    DiscoveryFixture::SetUp();
    filters = std::make_unique<Filters>();
    manager = Usb1DiscovererManager::getInstance();
    observer.attachTo(manager);
  }
  void TearDown() override {
    observer.detachFromAll();
    filters.reset();
    DiscoveryFixture::TearDown();
  }
  struct Filters {
    Usb1CpdPrinterAuthorization cpdPrinters;
    Usb1BpdPrinterAuthorization bpdPrinters;
    Usb1CpdHidAuthorization cpdHids;
  };
  Usb1DiscovererManager* manager = nullptr;
  RecordingObserver observer;
  std::unique_ptr<Filters> filters;
};

TEST_F(Usb1DiscovererManagerTest, NothingRegisteredOrFoundCallsNoObserver) {
  EXPECT_EQ(manager->doDiscover(""), 0);
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(printers.runs(), 1);
  EXPECT_TRUE(observer.texts().empty());
}

TEST_F(Usb1DiscovererManagerTest, OnlyDevicesWithAHandleAndAFilterAreReported) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter", "BpdPrinter"});
  printers.registerWithManager();
  const std::string cpd = text("CpdPrinter", 0x2001);
  const std::string bpd = text("BpdPrinter", 0x2002, "SN2");
  printers.setReports({cpd, text("CpdScanner", 0), text("CpdHid", 0), bpd, text("BpdHid", 0x20C9),
                       text("Unknown", 0x2003), text("CpdPrinter", 0, "SN4")});
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(observer.texts(), (std::vector<std::string>{cpd, bpd}));
}

TEST_F(Usb1DiscovererManagerTest, FilteredDevicesAreNotReported) {
  addVendor("maker", "0C5D");
  filters->cpdPrinters.doUpdate();
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  const std::string maker = text("CpdPrinter", 0x2001);
  printers.setReports({maker, text("CpdPrinter", 0x2002, "SN2", 0x1A2B)});
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(observer.texts(), (std::vector<std::string>{maker}));
}

TEST_F(Usb1DiscovererManagerTest, ARequestedKindRunsOnlyTheDiscoverersThatFindIt) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter", "BpdPrinter"});
  ScriptedDiscoverer panels("panels", {"CpdHid", "BpdHid"});
  printers.registerWithManager();
  panels.registerWithManager();
  const struct {
    std::string parameters;
    int printerRuns;
    int panelRuns;
  } cases[] = {
      {"", 1, 1},
      {deviceParameter("CpdPrinter"), 1, 0},
      {deviceParameter("CpdHid"), 0, 1},
      {deviceParameter("CpdScanner"), 0, 0},
      // A Device value that cannot be read asks every discoverer.
      {"<Device>", 1, 1},
      {"<Handle>1</Handle>", 1, 1},
  };
  int printerRuns = 0;
  int panelRuns = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(manager->doDiscover(c.parameters), 0);
    printerRuns += c.printerRuns;
    panelRuns += c.panelRuns;
    EXPECT_EQ(printers.runs(), printerRuns) << c.parameters;
    EXPECT_EQ(panels.runs(), panelRuns) << c.parameters;
  }
  // The discoverers get the whole parameters text.
  EXPECT_EQ(manager->doDiscoverSpecific(deviceParameter("CpdPrinter") + "<Portname>USB002</Portname>"), 0);
  EXPECT_EQ(printers.lastParameters(), deviceParameter("CpdPrinter") + "<Portname>USB002</Portname>");
  EXPECT_EQ(panels.runs(), panelRuns);
  EXPECT_EQ(manager->discover(""), 0);
  EXPECT_EQ(panels.runs(), panelRuns + 1);
}

TEST_F(Usb1DiscovererManagerTest, ADiscovererIsRegisteredOncePerName) {
  ScriptedDiscoverer first("Usb1PrinterDiscoverer", {"CpdPrinter"});
  ScriptedDiscoverer second("Usb1PrinterDiscoverer", {"CpdPrinter"});
  first.registerWithManager();
  second.registerWithManager();
  EXPECT_EQ(second.getObserverCount(), 0);
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(first.runs(), 1);
  EXPECT_EQ(second.runs(), 0);
  // Removing by name removes the registered one.
  second.unregisterFromManager();
  EXPECT_EQ(first.getObserverCount(), 0);
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(first.runs(), 1);
}

TEST_F(Usb1DiscovererManagerTest, ASecondCycleWhileOneRunsWaitsForItAndThenRunsWhole) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  const std::string found = text("CpdPrinter", 0x2001);
  printers.setReports({found});
  Latch entered;
  Latch release;
  std::atomic<bool> holding{true};
  printers.setAction([&] {
    if (!holding.exchange(false)) return;
    entered.open();
    release.wait();
  });
  DWORD first = ERROR_GEN_FAILURE;
  std::thread cycle([&] { first = manager->doDiscover(""); });
  ASSERT_TRUE(entered.wait());
  auto second = std::async(std::launch::async, [&] { return manager->doDiscover(""); });
  // Still waiting well past the 100 ms after which it used to answer busy.
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
  release.open();
  cycle.join();
  EXPECT_EQ(second.get(), 0u);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(printers.runs(), 2);
  // Each cycle reported its own find, none mixed into the other's.
  EXPECT_EQ(observer.texts(), (std::vector<std::string>{found, found}));
}

TEST_F(Usb1DiscovererManagerTest, ACycleThatThrowsLetsTheNextOneRunOnAnyThread) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({text("CpdPrinter", 0x2001)});
  printers.setAction([] { throw Win32Exception("enumeration failed", 8); });
  EXPECT_THROW(manager->doDiscover(""), Win32Exception);
  printers.setAction([] { throw std::runtime_error("anything"); });
  EXPECT_THROW(manager->doDiscover(""), std::runtime_error);
  printers.setAction(nullptr);
  DWORD result = ERROR_GEN_FAILURE;
  std::thread other([&] { result = manager->doDiscover(""); });
  other.join();
  EXPECT_EQ(result, 0);
  // The failed cycles left nothing behind in the found list.
  EXPECT_EQ(observer.texts().size(), 1u);
}

TEST_F(Usb1DiscovererManagerTest, ACycleStartedInsideACycleIsBusy) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  const std::string found = text("CpdPrinter", 0x2001);
  printers.setReports({found});
  DWORD nested = ERROR_GEN_FAILURE;
  printers.setAction([&] { nested = manager->doDiscover(""); });
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(nested, ERROR_BUSY);
  EXPECT_EQ(observer.texts(), (std::vector<std::string>{found}));
  // And the mutex is free afterwards.
  printers.setAction(nullptr);
  std::thread other([&] { EXPECT_EQ(manager->doDiscover(""), 0); });
  other.join();
}

TEST_F(Usb1DiscovererManagerTest, EveryObserverGetsEveryText) {
  RecordingObserver second;
  second.attachTo(manager);
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({text("CpdPrinter", 0x2001), text("CpdPrinter", 0x2002, "SN2")});
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(observer.texts().size(), 2u);
  EXPECT_EQ(second.texts(), observer.texts());
  second.detachFromAll();
}

TEST_F(Usb1DiscovererManagerTest, ReportsOutsideACycleAreDropped) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({text("CpdPrinter", 0x2001)});
  // Asked directly, not by a cycle.
  printers.doDiscover("");
  printers.setReports({});
  EXPECT_EQ(manager->doDiscover(""), 0);
  EXPECT_TRUE(observer.texts().empty());
}

TEST_F(Usb1DiscovererManagerTest, DefaultsAndKinds) {
  char buffer[4] = {'a', 'b', 'c', 'd'};
  DWORD needed = 77;
  EXPECT_EQ(manager->doGetDiscoveryDefaults(buffer, sizeof buffer, &needed), 0);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(needed, 77u);
  EXPECT_EQ(manager->doSetDiscoveryDefaults("<x>1</x>"), 1);
  EXPECT_FALSE(manager->acceptsDeviceKind("CpdPrinter"));
  EXPECT_EQ(manager->getName(), "Usb1DiscovererManager");
}

TEST_F(Usb1DiscovererManagerTest, CyclesOnManyThreadsAllRunWholeOneAfterTheOther) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({text("CpdPrinter", 0x2001), text("CpdPrinter", 0x2002, "SN2")});
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        const DWORD result = manager->doDiscover("");
        if (result == 0) ++done;
        else ADD_FAILURE() << result;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(done.load(), 80);
  EXPECT_EQ(printers.runs(), 80);
  // Each complete cycle reported both printers, never a mix of two cycles.
  EXPECT_EQ(observer.texts().size(), 2u * static_cast<unsigned>(done.load()));
}

}  // namespace
