// Panel discovery against simulated devices: the raw panel records the HID
// discoverer finds (identities, report lengths, the narrowing by Vid, Pid
// and serial number) and the panels of whole discovery cycles, tied to
// their printers.
#include "transports/usb1/discovery/Usb1HidDiscoverer.h"

#include "export/Common/PersistenceStore.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/SimDevice.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/testing/DiscoveryTesting.h"
#include "transports/usb1/testing/PrinterDiscoveryStack.h"
#include "transports/usb1/testing/SimDiscoveryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace usb1_testing;

sim::Config panelDevice(const std::string& serial, std::uint32_t port, std::uint16_t productId = 0x2F71) {
  sim::Config config;
  config.printer = sim::Generation::Cpd;
  config.scanner = sim::Generation::None;
  config.hid = true;
  config.identity.serialNumber = serial;
  config.identity.portNumber = port;
  config.identity.productId = productId;
  return config;
}

std::string panelParameters(int vid, int pid, const std::string& serial) {
  std::string parameters;
  setStringProperty(parameters, PropertyKey::Device, "CpdHid");
  if (vid) setLongProperty(parameters, PropertyKey::Vid, vid);
  if (pid) setLongProperty(parameters, PropertyKey::Pid, pid);
  if (!serial.empty()) setStringProperty(parameters, PropertyKey::SerialNumber, serial);
  return parameters;
}

class HidDiscoveryTest : public SimDiscoveryFixture {
 protected:
  void SetUp() override {
    DiscoveryFixture::SetUp();
    enableKinds({"CpdPrinter", "CpdHid"});
    stack = std::make_unique<PrinterDiscoveryStack>(std::vector<std::string>{"CpdPrinter"});
    hidFilter = std::make_unique<Usb1CpdHidAuthorization>();
    discoverer = std::make_unique<Usb1HidDiscoverer>();
    watchManager();
  }
  void TearDown() override {
    observer.detachFromAll();
    discoverer.reset();
    hidFilter.reset();
    stack.reset();
    SimDiscoveryFixture::TearDown();
  }

  std::vector<UsbDevice> raw(const std::string& parameters = "") {
    EXPECT_EQ(discoverer->doDiscover(parameters), 0);
    return std::vector<UsbDevice>(discoverer->getResults().begin(), discoverer->getResults().end());
  }

  std::unique_ptr<PrinterDiscoveryStack> stack;
  std::unique_ptr<Usb1CpdHidAuthorization> hidFilter;
  std::unique_ptr<Usb1HidDiscoverer> discoverer;
};

TEST_F(HidDiscoveryTest, ThePanelRecordAsTheHidLibraryTellsIt) {
  sim::Config config = panelDevice("PANEL01", 4);
  config.hidReportLength = 16;
  sim::SimDevice& device = plug(config);
  const std::vector<UsbDevice> found = raw();
  ASSERT_EQ(found.size(), 1u);
  const UsbDevice& panel = found[0];
  EXPECT_EQ(panel.getDevice(), "CpdHid");
  EXPECT_EQ(panel.getUsbName(), "UsbHid");
  EXPECT_EQ(panel.getVid(), 0x0C5D);
  EXPECT_EQ(panel.getPid(), 0x2F71);
  EXPECT_EQ(panel.getSerialNumber(), "PANEL01");
  EXPECT_EQ(panel.getDevicePath(), device.path(sim::InterfaceKind::Hid));
  EXPECT_EQ(panel.getReadPacketSize(), 16);
  // Raw: no port and no handle until correlation.
  EXPECT_EQ(panel.getPortname(), "USB000");
  EXPECT_EQ(panel.getPortNumber(), 0);
  EXPECT_EQ(panel.getHandle(), 0);
}

TEST_F(HidDiscoveryTest, ParametersNarrowTheSearchToOnePanel) {
  plug(panelDevice("PANEL01", 1));
  plug(panelDevice("PANEL02", 2));
  plug(panelDevice("OTHER03", 3, 0x1234));
  const struct {
    const char* name;
    int vid;
    int pid;
    const char* serial;
    std::vector<std::string> serials;
  } cases[] = {
      {"nothing", 0, 0, "", {"OTHER03", "PANEL01", "PANEL02"}},
      {"vid, pid and serial", 0x0C5D, 0x2F71, "PANEL02", {"PANEL02"}},
      {"vid and pid", 0x0C5D, 0x2F71, "", {"PANEL01", "PANEL02"}},
      {"vid only does not narrow", 0x0C5D, 0, "", {"OTHER03", "PANEL01", "PANEL02"}},
      {"serial only", 0, 0, "OTHER03", {"OTHER03"}},
      {"another product", 0x0C5D, 0x9999, "", {}},
      {"an unknown serial", 0x0C5D, 0x2F71, "PANEL09", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> serials;
    for (const UsbDevice& panel : raw(panelParameters(c.vid, c.pid, c.serial)))
      serials.push_back(panel.getSerialNumber());
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(serials, c.serials);
  }
}

TEST_F(HidDiscoveryTest, PanelsThatCannotTellWhoTheyAreOrHaveNoReportsAreDropped) {
  sim::Config silent = panelDevice("SILENT01", 1);
  silent.hidReportLength = 0;
  plug(silent);
  sim::SimDevice& locked = plug(panelDevice("LOCKED02", 2));
  sim::Fault refuse;
  refuse.refuseOpen = ERROR_ACCESS_DENIED;
  locked.setFault(sim::InterfaceKind::Hid, "", refuse);
  plug(panelDevice("GOOD03", 3));
  const std::vector<UsbDevice> found = raw();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getSerialNumber(), "GOOD03");
}

TEST_F(HidDiscoveryTest, APanelRefusedByTheFilterIsDropped) {
  // Only another vendor's model is supported.
  addPair("p1", "1A2B", "3C4D");
  Usb1AuthorizationManager::getInstance()->update();
  plug(panelDevice("PANEL01", 1));
  EXPECT_TRUE(raw().empty());
}

TEST_F(HidDiscoveryTest, ACycleTiesEachPanelToItsPrinter) {
  sim::SimDevice& first = plug(panelDevice("PANEL01", 1));
  sim::SimDevice& second = plug(panelDevice("PANEL02", 5));
  ASSERT_EQ(manager->doDiscover(""), 0);
  const std::vector<UsbDevice> printers = reported("CpdPrinter");
  const std::vector<UsbDevice> panels = reported("CpdHid");
  ASSERT_EQ(printers.size(), 2u);
  ASSERT_EQ(panels.size(), 2u);
  const struct {
    const sim::SimDevice* device;
    int port;
  } expected[] = {{&first, 1}, {&second, 5}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const UsbDevice& panel = panels[i];
    EXPECT_EQ(panel.getHandle(), hidHandle(expected[i].port));
    EXPECT_EQ(panel.getPortNumber(), expected[i].port);
    EXPECT_EQ(panel.getPortname(), printers[i].getPortname());
    EXPECT_EQ(panel.getSerialNumber(), printers[i].getSerialNumber());
    EXPECT_EQ(panel.getVid(), printers[i].getVid());
    EXPECT_EQ(panel.getPid(), printers[i].getPid());
    EXPECT_EQ(panel.getDevicePath(), expected[i].device->path(sim::InterfaceKind::Hid));
    EXPECT_EQ(panel.getReadPacketSize(), 8);
    // The cache holds it for the connection to come.
    EXPECT_EQ(UsbDevices::getInstance()->get(hidHandle(expected[i].port)).getDevicePath(), panel.getDevicePath());
  }
}

TEST_F(HidDiscoveryTest, APanelWithoutItsPrinterIsNotReported) {
  sim::Config panelOnly = panelDevice("PANEL01", 1);
  panelOnly.printer = sim::Generation::None;
  plug(panelOnly);
  ASSERT_EQ(manager->doDiscover(""), 0);
  EXPECT_TRUE(observer.texts().empty());
  EXPECT_EQ(raw().size(), 1u);
}

TEST_F(HidDiscoveryTest, ThePanelsOwnRediscoveryFindsItThroughTheStoredPrinter) {
  sim::SimDevice& device = plug(panelDevice("PANEL01", 2));
  const std::string parameters = panelParameters(0x0C5D, 0x2F71, "PANEL01");
  // Only the panel discoverer runs; without a stored printer the panel
  // has no port.
  ASSERT_EQ(manager->doDiscover(parameters), 0);
  EXPECT_TRUE(observer.texts().empty());

  UsbDevice printer = makeRecord("CpdPrinter", 0x0C5D, 0x2F71, "PANEL01", printerHandle(2), 2);
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", printerHandle(2), printer.getAttributes()), 0u);
  ASSERT_EQ(manager->doDiscover(parameters), 0);
  const std::vector<UsbDevice> panels = reported("CpdHid");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].getHandle(), hidHandle(2));
  EXPECT_EQ(panels[0].getPortname(), "USB002");
  EXPECT_EQ(panels[0].getDevicePath(), device.path(sim::InterfaceKind::Hid));
  EXPECT_TRUE(reported("CpdPrinter").empty());
}

TEST_F(HidDiscoveryTest, APanelThatComesBackUnderANewPathIsReportedThere) {
  sim::SimDevice& device = plug(panelDevice("PANEL01", 1));
  ASSERT_EQ(manager->doDiscover(""), 0);
  const std::string before = device.path(sim::InterfaceKind::Hid);
  device.unplug();
  observer.clear();
  ASSERT_EQ(manager->doDiscover(""), 0);
  EXPECT_TRUE(reported("CpdHid").empty());
  ASSERT_EQ(device.replug(true), 0u);
  observer.clear();
  ASSERT_EQ(manager->doDiscover(""), 0);
  const std::vector<UsbDevice> panels = reported("CpdHid");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_NE(panels[0].getDevicePath(), before);
  EXPECT_EQ(panels[0].getDevicePath(), device.path(sim::InterfaceKind::Hid));
  EXPECT_EQ(UsbDevices::getInstance()->get(hidHandle(1)).getDevicePath(), device.path(sim::InterfaceKind::Hid));
}

TEST_F(HidDiscoveryTest, TheFrameOperations) {
  EXPECT_TRUE(discoverer->acceptsDeviceKind("CpdHid"));
  EXPECT_TRUE(discoverer->acceptsDeviceKind("BpdHid"));
  EXPECT_FALSE(discoverer->acceptsDeviceKind("cpdhid"));
  EXPECT_FALSE(discoverer->acceptsDeviceKind("CpdPrinter"));
  EXPECT_EQ(discoverer->doGetDiscoveryDefaults(nullptr, 0, nullptr), 0);
  EXPECT_EQ(discoverer->doSetDiscoveryDefaults("x"), 0);
  EXPECT_EQ(discoverer->getName(), "Usb1HidDiscoverer");
  // A second discoverer of the name takes no part in cycles.
  Usb1HidDiscoverer second;
  plug(panelDevice("PANEL01", 1));
  ASSERT_EQ(manager->doDiscover(""), 0);
  EXPECT_EQ(reported("CpdHid").size(), 1u);
}

}  // namespace
