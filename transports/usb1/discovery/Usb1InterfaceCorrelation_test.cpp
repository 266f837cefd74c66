// Interface correlation inside whole discovery cycles: raw printer, scanner
// and panel records as the interface discoverers report them, scanner
// probes against the simulator's still-image interface.
#include "transports/usb1/discovery/Usb1DiscovererManager.h"

#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/SimDevice.h"
#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdEndpointAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace usb1_testing;

constexpr int kVid = 0x0C5D;
constexpr int kPid = 0x2F71;
constexpr int kPort = 3;

std::string deviceParameter(const std::string& kind) {
  std::string parameters;
  setStringProperty(parameters, PropertyKey::Device, kind);
  return parameters;
}

class CorrelationTest : public DiscoveryFixture {
 protected:
  void SetUp() override {
    DiscoveryFixture::SetUp();
    filters = std::make_unique<Filters>();
    manager = Usb1DiscovererManager::getInstance();
    observer.attachTo(manager);
    interfaces.registerWithManager();
  }
  void TearDown() override {
    interfaces.unregisterFromManager();
    observer.detachFromAll();
    filters.reset();
    DiscoveryFixture::TearDown();
  }

  // Plugs in a simulated device whose scanner the probes read.
  std::string plugScanner(sim::Generation generation, const std::string& configuration = "SCANIN=1 BI=81 BO=2;",
                          std::vector<sim::usb::Pipe> pipes = {}) {
    sim::Config config;
    config.identity.serialNumber = "SN1";
    config.printer = sim::Generation::None;
    config.hid = false;
    config.scanner = generation;
    config.scannerConfiguration = configuration;
    config.scannerPipes = std::move(pipes);
    device = std::make_unique<sim::SimDevice>(config);
    EXPECT_EQ(device->plugIn(), 0u);
    return device->path(sim::InterfaceKind::Scanner);
  }

  std::string printer(const std::string& kind, const std::string& serial = "SN1", int port = kPort) {
    return makeRecord(kind, kVid, kPid, serial, printerHandle(port), port, "printer-path").getAttributes();
  }
  std::string rawScanner(const std::string& path, const std::string& serial = "SN1") {
    return makeRecord("BpdScanner", kVid, kPid, serial, 0, 0, path).getAttributes();
  }
  std::string rawHid(const std::string& serial = "SN1") {
    return makeRecord("CpdHid", kVid, kPid, serial, 0, 0, "hid-path").getAttributes();
  }

  std::vector<UsbDevice> reportedOfKind(const std::string& kind) {
    std::vector<UsbDevice> found;
    for (const UsbDevice& device : observer.devices())
      if (device.getDevice() == kind) found.push_back(device);
    return found;
  }

  struct Filters {
    Usb1BpdPrinterAuthorization bpdPrinters;
    Usb1CpdPrinterAuthorization cpdPrinters;
    Usb1ScanAuthorization scanners;
    Usb1CpdHidAuthorization cpdHids;
    Usb1CpdEndpointAuthorization endpoints;
  };
  std::unique_ptr<Filters> filters;
  Usb1DiscovererManager* manager = nullptr;
  RecordingObserver observer;
  ScriptedDiscoverer interfaces{"interfaces", {"CpdPrinter", "BpdPrinter", "CpdScanner", "BpdScanner", "CpdHid"}};
  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(CorrelationTest, CpdRuleGivesScannerAndPanelThePrintersPort) {
  enableKinds({"CpdPrinter", "CpdScanner", "CpdHid"});
  const std::string path = plugScanner(sim::Generation::Cpd);
  interfaces.setReports({printer("CpdPrinter"), rawScanner(path), rawHid()});
  ASSERT_EQ(manager->doDiscover(""), 0);

  ASSERT_EQ(reportedOfKind("CpdPrinter").size(), 1u);
  const std::vector<UsbDevice> scanners = reportedOfKind("CpdScanner");
  ASSERT_EQ(scanners.size(), 1u);
  const UsbDevice& scanner = scanners[0];
  EXPECT_EQ(scanner.getHandle(), scannerHandle(kPort));
  EXPECT_EQ(scanner.getPortname(), "USB003");
  EXPECT_EQ(scanner.getPortNumber(), kPort);
  EXPECT_EQ(scanner.getReadPacketSize(), 4096);
  EXPECT_EQ(scanner.getDevicePath(), path);
  ASSERT_EQ(scanner.getEndpoints().size(), 2u);
  EXPECT_EQ(scanner.getEndpoints()[0].getType(), UsbEndpoint::BULK_IN);
  // The bulk-in pipe is read in large blocks.
  EXPECT_EQ(scanner.getEndpoints()[0].getMaxPacketSize(), 4096);
  EXPECT_EQ(scanner.getEndpoints()[1].getType(), UsbEndpoint::BULK_OUT);
  const std::vector<UsbDevice> hids = reportedOfKind("CpdHid");
  ASSERT_EQ(hids.size(), 1u);
  EXPECT_EQ(hids[0].getHandle(), hidHandle(kPort));
  EXPECT_EQ(hids[0].getPortname(), "USB003");
}

TEST_F(CorrelationTest, CpdRuleWithoutAScannerLeavesThePanelUnreported) {
  enableKinds({"CpdPrinter", "CpdScanner", "CpdHid"});
  interfaces.setReports({printer("CpdPrinter"), rawHid()});
  ASSERT_EQ(manager->doDiscover(""), 0);
  ASSERT_EQ(observer.texts().size(), 1u);
  EXPECT_EQ(observer.devices()[0].getDevice(), "CpdPrinter");
}

TEST_F(CorrelationTest, CpdRuleDiscardsAScannerThatKeepsThreeEndpoints) {
  enableKinds({"Cpd"});
  const std::string path = plugScanner(sim::Generation::Cpd, "no configuration here",
                                       {{512, 0x81, 2}, {512, 0x02, 2}, {8, 0x83, 3}});
  interfaces.setReports({printer("CpdPrinter"), rawScanner(path), rawHid()});
  ASSERT_EQ(manager->doDiscover(""), 0);
  ASSERT_EQ(observer.texts().size(), 1u);
  EXPECT_EQ(observer.devices()[0].getDevice(), "CpdPrinter");
}

TEST_F(CorrelationTest, TheScannersConfigurationChoosesItsTwoEndpoints) {
  enableKinds({"Cpd"});
  const std::string path = plugScanner(sim::Generation::Cpd, "SCANIN=1 BI=83 BO=2;",
                                       {{512, 0x81, 2}, {512, 0x02, 2}, {512, 0x83, 2}});
  interfaces.setReports({printer("CpdPrinter"), rawScanner(path), rawHid()});
  ASSERT_EQ(manager->doDiscover(""), 0);
  const std::vector<UsbDevice> scanners = reportedOfKind("CpdScanner");
  ASSERT_EQ(scanners.size(), 1u);
  ASSERT_EQ(scanners[0].getEndpoints().size(), 2u);
  EXPECT_EQ(scanners[0].getEndpoints()[0].getDevicePathSuffix(), "\\1");
  EXPECT_EQ(scanners[0].getEndpoints()[1].getDevicePathSuffix(), "\\2");
}

TEST_F(CorrelationTest, BpdRuleGivesTheScannerItsPipesAndSizes) {
  enableKinds({"BpdPrinter", "BpdScanner"});
  const std::string path =
      plugScanner(sim::Generation::Bpd, "", {{64, 0x01, 2}, {512, 0x82, 2}, {256, 0x83, 2}});
  interfaces.setReports({printer("BpdPrinter"), rawScanner(path)});
  ASSERT_EQ(manager->doDiscover(""), 0);
  const std::vector<UsbDevice> scanners = reportedOfKind("BpdScanner");
  ASSERT_EQ(scanners.size(), 1u);
  EXPECT_EQ(scanners[0].getHandle(), scannerHandle(kPort));
  // All three pipes are in the text and read back from it (the text
  // carries no addresses, so the two bulk-in pipes differ only there).
  std::string reported;
  for (const std::string& text : observer.texts())
    if (text.find("<Device>BpdScanner</Device>") != std::string::npos) reported = text;
  EXPECT_NE(reported.find("<Endpoint3DevicePathSuffix>\\2</Endpoint3DevicePathSuffix>"), std::string::npos);
  ASSERT_EQ(scanners[0].getEndpoints().size(), 3u);
  EXPECT_EQ(scanners[0].getEndpoints()[2].getDevicePathSuffix(), "\\2");
  EXPECT_EQ(scanners[0].getWritePacketSize(), 64);
  EXPECT_EQ(scanners[0].getReadPacketSize(), 512);
  EXPECT_EQ(scanners[0].getReadPacketSize2(), 256);
}

TEST_F(CorrelationTest, PanelOfAStoredPrinterTakesItsPort) {
  enableKinds({"CpdHid"});
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", printerHandle(9), printer("CpdPrinter", "SN1", 9)),
            0u);
  interfaces.setReports({rawHid(), rawHid("SN2")});
  ASSERT_EQ(manager->doDiscover(deviceParameter("CpdHid")), 0);
  const std::vector<UsbDevice> hids = reportedOfKind("CpdHid");
  ASSERT_EQ(hids.size(), 1u);
  EXPECT_EQ(hids[0].getHandle(), hidHandle(9));
  EXPECT_EQ(hids[0].getPortname(), "USB009");
  EXPECT_EQ(hids[0].getSerialNumber(), "SN1");
}

TEST_F(CorrelationTest, ScannerRuleBuildsTheScannerWithItsIdentity) {
  const std::string path = plugScanner(sim::Generation::Cpd);
  interfaces.setReports({printer("CpdPrinter"), rawScanner(path)});
  ASSERT_EQ(manager->doDiscover(deviceParameter("CpdScanner")), 0);
  const std::vector<UsbDevice> scanners = reportedOfKind("CpdScanner");
  ASSERT_EQ(scanners.size(), 1u);
  EXPECT_EQ(scanners[0].getHandle(), scannerHandle(kPort));
  EXPECT_EQ(scanners[0].getVid(), kVid);
  EXPECT_EQ(scanners[0].getPid(), kPid);
  EXPECT_EQ(scanners[0].getSerialNumber(), "SN1");
  EXPECT_EQ(scanners[0].getEndpoints().size(), 2u);
  EXPECT_EQ(scanners[0].getReadPacketSize(), 4096);
}

TEST_F(CorrelationTest, ScannerRuleNeedsThreePipesForABpdPrinter) {
  const std::string path = plugScanner(sim::Generation::Cpd);
  interfaces.setReports({printer("BpdPrinter"), rawScanner(path)});
  ASSERT_EQ(manager->doDiscover(deviceParameter("BpdScanner")), 0);
  EXPECT_TRUE(reportedOfKind("BpdScanner").empty());
  EXPECT_TRUE(reportedOfKind("CpdScanner").empty());
}

TEST_F(CorrelationTest, SupportedDeviceEntriesChooseTheRule) {
  const std::string path = plugScanner(sim::Generation::Cpd);
  const struct {
    const char* entry;
    bool scanner;
    bool hid;
  } cases[] = {
      {"Cpd", true, true},         {"cpdhid", false, true}, {"CPDSCANNER", true, false},
      {"CpdScannerX", false, false}, {"BpdPrinter", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    try {
      QmxSettings().deleteKey("Runtime", 0);
    } catch (...) {
    }
    setLong("Runtime\\SupportedDevices\\", std::string("usb1") + c.entry, 1);
    observer.clear();
    interfaces.setReports({printer("CpdPrinter"), rawScanner(path), rawHid()});
    ASSERT_EQ(manager->doDiscover(""), 0);
    EXPECT_EQ(reportedOfKind("CpdScanner").size(), c.scanner ? 1u : 0u);
    EXPECT_EQ(reportedOfKind("CpdHid").size(), c.hid ? 1u : 0u);
  }
}

TEST_F(CorrelationTest, ABpdPanelHasNoFilterAndIsNeverReported) {
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", printerHandle(kPort), printer("BpdPrinter")),
            0u);
  std::string hid = makeRecord("BpdHid", kVid, kPid, "SN1").getAttributes();
  interfaces.setReports({hid});
  ASSERT_EQ(manager->doDiscover(deviceParameter("BpdHid")), 0);
  EXPECT_TRUE(observer.texts().empty());
}

TEST_F(CorrelationTest, ARuleThatChangedSomethingReportsTheOtherGenerationTwice) {
  enableKinds({"Cpd"});
  const std::string path = plugScanner(sim::Generation::Cpd);
  interfaces.setReports({printer("CpdPrinter"), rawScanner(path), rawHid(), printer("BpdPrinter", "SN7", 5)});
  ASSERT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(reportedOfKind("BpdPrinter").size(), 2u);
  EXPECT_EQ(reportedOfKind("CpdPrinter").size(), 1u);
}

TEST_F(CorrelationTest, AScannerWhosePrinterIsMissingIsNeverReported) {
  enableKinds({"Cpd"});
  const std::string path = plugScanner(sim::Generation::Cpd);
  interfaces.setReports({rawScanner(path), rawHid(), printer("CpdPrinter", "SN2")});
  ASSERT_EQ(manager->doDiscover(""), 0);
  ASSERT_EQ(observer.texts().size(), 1u);
  EXPECT_EQ(observer.devices()[0].getSerialNumber(), "SN2");
}

TEST_F(CorrelationTest, ProbesOfAVanishedScannerReadNothing) {
  enableKinds({"Cpd"});
  const std::string path = plugScanner(sim::Generation::Cpd);
  device->unplug();
  interfaces.setReports({printer("CpdPrinter"), rawScanner(path), rawHid()});
  ASSERT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(observer.texts().size(), 1u);
}

}  // namespace
