#include "transports/usb1/core/UsbDevices.h"

#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace usb1_testing;

constexpr int kHandle = 0x2002;

std::string printerText(int handle, const std::string& serial = "SN1", const std::string& path = "path-a",
                        const std::string& kind = "CpdPrinter") {
  return makeRecord(kind, 0x0C5D, 0x2F71, serial, handle, handle & 0x7F, path).getAttributes();
}

class UsbDevicesTest : public DiscoveryFixture {
 protected:
  void SetUp() override {
    DiscoveryFixture::SetUp();
    cache = UsbDevices::getInstance();
  }
  UsbDevices* cache = nullptr;
};

TEST_F(UsbDevicesTest, ACachedHandleIsAnsweredWithoutADiscovery) {
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  cache->doUpdate(printerText(kHandle));
  const UsbDevice found = cache->get(kHandle);
  EXPECT_EQ(found.getHandle(), kHandle);
  EXPECT_EQ(found.getDevicePath(), "path-a");
  EXPECT_EQ(printers.runs(), 0);
}

TEST_F(UsbDevicesTest, AMissRunsOneCycleEachTimeAndAnswersTheNullRecord) {
  Usb1CpdPrinterAuthorization filter;
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({printerText(kHandle)});
  cache->doUpdate(printerText(0x2005));
  const UsbDevice missing = cache->get(0x2009);
  EXPECT_EQ(missing.getHandle(), 0);
  EXPECT_EQ(missing.getDevicePath(), "");
  EXPECT_TRUE(missing.isSameDevice(UsbNullDevice()));
  EXPECT_EQ(printers.runs(), 1);
  // The miss emptied the list; the cycle refilled it with what it found.
  EXPECT_EQ(cache->size(), 1);
  EXPECT_EQ(cache->get(kHandle).getHandle(), kHandle);
  EXPECT_EQ(printers.runs(), 1);
  cache->get(0x2009);
  EXPECT_EQ(printers.runs(), 2);
}

TEST_F(UsbDevicesTest, AMissFindsADeviceTheCycleReports) {
  Usb1CpdPrinterAuthorization filter;
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({printerText(kHandle, "SN1", "path-b")});
  EXPECT_EQ(cache->get(kHandle).getDevicePath(), "path-b");
  EXPECT_EQ(printers.lastParameters(), "");
}

TEST_F(UsbDevicesTest, ALaterReportOfTheSameDeviceReplacesTheEarlierAtTheEnd) {
  cache->doUpdate(printerText(kHandle, "SN1", "path-a"));
  cache->doUpdate(printerText(0x2003, "SN2", "path-c"));
  cache->doUpdate(printerText(kHandle, "SN1", "path-b"));
  EXPECT_EQ(cache->size(), 2);
  EXPECT_EQ(cache->get(kHandle).getDevicePath(), "path-b");
  // Another serial number under the same handle is another device: the
  // first one of the handle is answered.
  cache->doUpdate(printerText(kHandle, "SN9", "path-z"));
  EXPECT_EQ(cache->size(), 3);
  EXPECT_EQ(cache->get(kHandle).getDevicePath(), "path-b");
  cache->emptyList();
  EXPECT_EQ(cache->size(), 0);
}

TEST_F(UsbDevicesTest, DevicePathChangedFindsTheDeviceByKindAndIdentityWhateverItsHandle) {
  cache->doUpdate(printerText(0x2007, "SN1", "path-new"));
  UsbDevice asked(printerText(kHandle, "SN1", "path-old"));
  EXPECT_TRUE(cache->devicePathChanged(asked));
  EXPECT_EQ(asked.getDevicePath(), "path-new");
  // The cached record is not touched, and the same path is no change.
  EXPECT_EQ(cache->get(0x2007).getDevicePath(), "path-new");
  EXPECT_FALSE(cache->devicePathChanged(asked));
  UsbDevice otherKind(printerText(kHandle, "SN1", "path-old", "BpdPrinter"));
  EXPECT_FALSE(cache->devicePathChanged(otherKind));
  UsbDevice otherSerial(printerText(kHandle, "SN2", "path-old"));
  EXPECT_FALSE(cache->devicePathChanged(otherSerial));
  EXPECT_EQ(otherSerial.getDevicePath(), "path-old");
}

TEST_F(UsbDevicesTest, DevicePathChangedRunsACycleOnlyForAnEmptyList) {
  Usb1CpdPrinterAuthorization filter;
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({printerText(kHandle, "SN1", "path-new")});
  UsbDevice asked(printerText(kHandle, "SN1", "path-old"));
  EXPECT_TRUE(cache->devicePathChanged(asked));
  EXPECT_EQ(printers.runs(), 1);
  UsbDevice again(printerText(kHandle, "SN1", "path-old"));
  EXPECT_TRUE(cache->devicePathChanged(again));
  EXPECT_EQ(printers.runs(), 1);
}

// A miss waits for the cycle that runs and then runs its own: it answers
// the device, where it used to answer the null record at once.
TEST_F(UsbDevicesTest, AMissWhileAnotherCycleRunsWaitsForItAndFindsTheDevice) {
  Usb1CpdPrinterAuthorization filter;
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({printerText(kHandle)});
  Latch entered;
  Latch release;
  std::atomic<bool> holding{true};
  printers.setAction([&] {
    if (!holding.exchange(false)) return;
    entered.open();
    release.wait();
  });
  std::thread cycle([] { Usb1DiscovererManager::getInstance()->doDiscover(""); });
  ASSERT_TRUE(entered.wait());
  auto missed = std::async(std::launch::async, [&] { return cache->get(kHandle).getHandle(); });
  EXPECT_EQ(missed.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
  release.open();
  cycle.join();
  EXPECT_EQ(missed.get(), kHandle);
  EXPECT_EQ(printers.runs(), 2);
}

TEST_F(UsbDevicesTest, LookupsOnManyThreadsWhileCyclesEmptyAndRefillTheList) {
  Usb1CpdPrinterAuthorization filter;
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  std::vector<std::string> reports;
  for (int i = 1; i <= 20; ++i) reports.push_back(printerText(0x2000 + i, "SN" + std::to_string(i), "p"));
  printers.setReports(reports);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 50; ++i) {
        // Misses empty the list under the others' feet; every answer is a
        // whole record or the null one.
        const UsbDevice found = cache->get(0x2000 + (i % 25) + 1);
        if (found.getHandle() != 0) {
          EXPECT_EQ(found.getDevicePath(), "p");
        }
        UsbDevice asked(printerText(0x2001, "SN1", "q"));
        cache->devicePathChanged(asked);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

TEST_F(UsbDevicesTest, ANewCacheIsAttachedAndTheOldOneGone) {
  Usb1CpdPrinterAuthorization filter;
  ScriptedDiscoverer printers("printers", {"CpdPrinter"});
  printers.registerWithManager();
  printers.setReports({printerText(kHandle)});
  EXPECT_EQ(Usb1DiscovererManager::getInstance()->getObserverCount(), 1);
  UsbDevices::destroyInstance();
  EXPECT_EQ(Usb1DiscovererManager::getInstance()->getObserverCount(), 0);
  cache = UsbDevices::getInstance();
  EXPECT_EQ(Usb1DiscovererManager::getInstance()->doDiscover(""), 0);
  EXPECT_EQ(cache->size(), 1);
}

}  // namespace
