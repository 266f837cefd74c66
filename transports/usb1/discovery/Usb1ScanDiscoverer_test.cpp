// Scanner discovery against simulated devices: the raw scanner records the
// scan discoverer finds, and the scanners of whole discovery cycles of both
// generations, tied to their printers (handles, port names, identities,
// pipes); the device cache that a scan discovery empties; the Windows 9x
// line's device names.
#include "transports/usb1/discovery/Usb1ScanDiscoverer.h"

#include "export/Common/OsVersion.h"
#include "export/Common/PersistenceStore.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/SimDevice.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/authorization/Usb1CpdEndpointAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/Usb1HidDiscoverer.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/testing/DiscoveryTesting.h"
#include "transports/usb1/testing/PrinterDiscoveryStack.h"
#include "transports/usb1/testing/SimDiscoveryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace usb1_testing;

// Describes a device whose printer and scanner belong to the same generation; the panel exists for
// Cpd alone. A Bpd device also gets its own product id and pipes.
sim::Config deviceOf(sim::Generation generation, const std::string& serial, std::uint32_t port) {
  sim::Config config;
  config.printer = generation;
  config.scanner = generation;
  config.hid = generation == sim::Generation::Cpd;
  config.identity.serialNumber = serial;
  config.identity.portNumber = port;
  if (generation == sim::Generation::Bpd) {
    config.identity.productId = 0x7E22;
    // The pipes are given as packet size, address and type. In USB addresses the top bit marks the
    // direction towards the host, so 0x01 is written to while 0x82 and 0x83 are read from.
    config.scannerPipes = {{64, 0x01, USBSCAN_PIPE_BULK}, {512, 0x82, USBSCAN_PIPE_BULK}, {256, 0x83, USBSCAN_PIPE_BULK}};
  }
  return config;
}

// Narrows a cycle to one kind without naming a port.
std::string kindParameter(const std::string& kind) {
  std::string parameters;
  setStringProperty(parameters, PropertyKey::Device, kind);
  return parameters;
}

// Chooses the system the platform answers for, for one test.
class SystemVersion {
 public:
  explicit SystemVersion(const std::string& name) { choose(name); }
  // Restoring in the destructor also covers a test that leaves its scope early.
  ~SystemVersion() { choose("xp"); }

 private:
  // The reload has to follow the setting, so that OsVersion takes up the new name.
  static void choose(const std::string& name) {
    platform::setRootSetting("os", name);
    OsVersion::reload();
  }
};

// Offers two ways in: raw() calls the scan discoverer alone, while the manager runs a whole cycle
// that ties scanners to printers.
class ScanDiscoveryTest : public SimDiscoveryFixture {
 protected:
  // The filters come before the discoverers whose finds they judge, and the manager is watched
  // once everything is in place.
  void SetUp() override {
    DiscoveryFixture::SetUp();
    stack = std::make_unique<PrinterDiscoveryStack>();
    filters = std::make_unique<Filters>();
    hidDiscoverer = std::make_unique<Usb1HidDiscoverer>();
    discoverer = std::make_unique<Usb1ScanDiscoverer>();
    watchManager();
  }
  void TearDown() override {
    observer.detachFromAll();
    // The discoverers go before the stack, because the scan discoverer's destructor still calls
    // the manager to take itself out.
    discoverer.reset();
    hidDiscoverer.reset();
    filters.reset();
    stack.reset();
    SimDiscoveryFixture::TearDown();
  }

  // Bypasses the manager, so the records come back as the discoverer made them, with no printer
  // tied to them. They are sorted by serial number because the order of enumeration is not
  // something to rely on.
  std::vector<UsbDevice> raw() {
    EXPECT_EQ(discoverer->doDiscover(""), 0);
    std::vector<UsbDevice> found(discoverer->getResults().begin(), discoverer->getResults().end());
    std::sort(found.begin(), found.end(),
              [](const UsbDevice& a, const UsbDevice& b) { return a.getSerialNumber() < b.getSerialNumber(); });
    return found;
  }

  // Held together so that one pointer creates and destroys all three filters at the points where
  // setup and teardown need it.
  struct Filters {
    Usb1ScanAuthorization scanners;
    Usb1CpdHidAuthorization panels;
    Usb1CpdEndpointAuthorization endpoints;
  };
  std::unique_ptr<PrinterDiscoveryStack> stack;
  std::unique_ptr<Filters> filters;
  std::unique_ptr<Usb1HidDiscoverer> hidDiscoverer;
  std::unique_ptr<Usb1ScanDiscoverer> discoverer;
};

TEST_F(ScanDiscoveryTest, RawScannerRecordsOfBothGenerations) {
  sim::SimDevice& cpd = plug(deviceOf(sim::Generation::Cpd, "CPD0001", 1));
  sim::SimDevice& bpd = plug(deviceOf(sim::Generation::Bpd, "BPD0002", 2));
  const std::vector<UsbDevice> found = raw();
  ASSERT_EQ(found.size(), 2u);
  // Listed in the order raw() returns: "BPD0002" sorts before "CPD0001", although the Cpd device
  // was plugged in first.
  const struct {
    const sim::SimDevice* device;
    const char* serial;
    int pid;
  } expected[] = {{&bpd, "BPD0002", 0x7E22}, {&cpd, "CPD0001", 0x2F71}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].serial);
    const UsbDevice& scanner = found[i];
    // Correlation alone decides the generation.
    EXPECT_EQ(scanner.getDevice(), "BpdScanner");
    EXPECT_EQ(scanner.getUsbName(), "UsbScanner");
    EXPECT_EQ(scanner.getVid(), 0x0C5D);
    EXPECT_EQ(scanner.getPid(), expected[i].pid);
    EXPECT_EQ(scanner.getSerialNumber(), expected[i].serial);
    EXPECT_EQ(scanner.getDevicePath(), expected[i].device->path(sim::InterfaceKind::Scanner));
    // Handle and port are both 0 because they come from the printer, which this path never looks
    // up.
    EXPECT_EQ(scanner.getHandle(), 0);
    EXPECT_EQ(scanner.getPortNumber(), 0);
  }
}

TEST_F(ScanDiscoveryTest, ACpdCycleGivesScannerAndPanelTheirPrintersPort) {
  // The one entry "Cpd" is enough for printer, scanner and panel to be reported below.
  enableKinds({"Cpd"});
  sim::SimDevice& device = plug(deviceOf(sim::Generation::Cpd, "CPD0001", 3));
  ASSERT_EQ(manager->doDiscover(""), 0);
  const std::vector<UsbDevice> printers = reported("CpdPrinter");
  const std::vector<UsbDevice> scanners = reported("CpdScanner");
  const std::vector<UsbDevice> panels = reported("CpdHid");
  ASSERT_EQ(printers.size(), 1u);
  ASSERT_EQ(scanners.size(), 1u);
  ASSERT_EQ(panels.size(), 1u);

  const UsbDevice& scanner = scanners[0];
  // Printer, scanner and panel share port 3 but have separate handles, each worked out from that
  // port by its own helper.
  EXPECT_EQ(scanner.getHandle(), scannerHandle(3));
  EXPECT_EQ(scanner.getPortname(), "USB003");
  EXPECT_EQ(scanner.getPortNumber(), 3);
  EXPECT_EQ(scanner.getVid(), printers[0].getVid());
  EXPECT_EQ(scanner.getPid(), printers[0].getPid());
  EXPECT_EQ(scanner.getSerialNumber(), "CPD0001");
  EXPECT_EQ(scanner.getDevicePath(), device.path(sim::InterfaceKind::Scanner));
  ASSERT_EQ(scanner.getEndpoints().size(), 2u);
  EXPECT_EQ(scanner.getEndpoints()[0].getType(), UsbEndpoint::BULK_IN);
  // The suffix is the position of the pipe, counted from 0: the first pipe gets \0, the second \1.
  EXPECT_EQ(scanner.getEndpoints()[0].getDevicePathSuffix(), "\\0");
  EXPECT_EQ(scanner.getEndpoints()[1].getType(), UsbEndpoint::BULK_OUT);
  EXPECT_EQ(scanner.getEndpoints()[1].getDevicePathSuffix(), "\\1");
  EXPECT_EQ(scanner.getWritePacketSize(), 512);
  EXPECT_EQ(scanner.getReadPacketSize(), 4096);

  EXPECT_EQ(panels[0].getHandle(), hidHandle(3));
  EXPECT_EQ(panels[0].getSerialNumber(), "CPD0001");
  // The cache knows all three interfaces by their handles.
  for (int handle : {printerHandle(3), scannerHandle(3), hidHandle(3)})
    EXPECT_EQ(UsbDevices::getInstance()->get(handle).getSerialNumber(), "CPD0001") << handle;
}

TEST_F(ScanDiscoveryTest, ABpdCycleGivesTheScannerItsPipesAndSizes) {
  enableKinds({"BpdPrinter", "BpdScanner"});
  sim::SimDevice& device = plug(deviceOf(sim::Generation::Bpd, "BPD0002", 2));
  ASSERT_EQ(manager->doDiscover(""), 0);
  ASSERT_EQ(reported("BpdPrinter").size(), 1u);
  const std::vector<UsbDevice> scanners = reported("BpdScanner");
  ASSERT_EQ(scanners.size(), 1u);
  const UsbDevice& scanner = scanners[0];
  EXPECT_EQ(scanner.getHandle(), scannerHandle(2));
  EXPECT_EQ(scanner.getPortname(), "USB002");
  EXPECT_EQ(scanner.getVid(), 0x0C5D);
  EXPECT_EQ(scanner.getPid(), 0x7E22);
  EXPECT_EQ(scanner.getSerialNumber(), "BPD0002");
  EXPECT_EQ(scanner.getDevicePath(), device.path(sim::InterfaceKind::Scanner));
  // The three pipes, each with its suffix, as reported (read back from a
  // text, the two bulk-in pipes look alike: the address is not written).
  std::string text;
  // Searches the texts as they were reported instead of the parsed records. Should several match,
  // the last one is kept.
  for (const std::string& reportedText : observer.texts())
    if (UsbDevice(reportedText).getDevice() == "BpdScanner") text = reportedText;
  for (const char* element : {"<Endpoint1DevicePathSuffix>\\0</Endpoint1DevicePathSuffix>",
                              "<Endpoint2DevicePathSuffix>\\1</Endpoint2DevicePathSuffix>",
                              "<Endpoint3DevicePathSuffix>\\2</Endpoint3DevicePathSuffix>"})
    EXPECT_NE(text.find(element), std::string::npos) << element;
  // Traced from the configured pipes: 64 belongs to the outgoing pipe 0x01, 512 to the first
  // incoming pipe 0x82 and 256 to the second, 0x83.
  EXPECT_EQ(scanner.getWritePacketSize(), 64);
  EXPECT_EQ(scanner.getReadPacketSize(), 512);
  EXPECT_EQ(scanner.getReadPacketSize2(), 256);
}

TEST_F(ScanDiscoveryTest, AScannerRediscoveryFindsItThroughTheStoredPrinter) {
  plug(deviceOf(sim::Generation::Cpd, "CPD0001", 4));
  // A scanner-only cycle runs no printer discoverer: its printer comes
  // from the store.
  ASSERT_EQ(manager->doDiscover(kindParameter("CpdScanner")), 0);
  // The cycle succeeds but reports nothing: with no printer in the store yet, the scanner cannot
  // be given a port or handle.
  EXPECT_TRUE(observer.texts().empty());
  // The stored printer has the scanner's serial number, "CPD0001", and sits on port 4, so the
  // scanner is expected to take over that port.
  UsbDevice printer = makeRecord("CpdPrinter", 0x0C5D, 0x2F71, "CPD0001", printerHandle(4), 4);
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", printerHandle(4), printer.getAttributes()), 0u);
  ASSERT_EQ(manager->doDiscover(kindParameter("CpdScanner")), 0);
  const std::vector<UsbDevice> scanners = reported("CpdScanner");
  ASSERT_EQ(scanners.size(), 1u);
  EXPECT_EQ(scanners[0].getHandle(), scannerHandle(4));
  EXPECT_EQ(scanners[0].getVid(), 0x0C5D);
  EXPECT_EQ(scanners[0].getPid(), 0x2F71);
  EXPECT_EQ(scanners[0].getSerialNumber(), "CPD0001");
  EXPECT_EQ(scanners[0].getEndpoints().size(), 2u);
  // The stored printer helps to identify the scanner but is not reported itself.
  EXPECT_TRUE(reported("CpdPrinter").empty());
}

TEST_F(ScanDiscoveryTest, AScanDiscoveryEmptiesTheDeviceCache) {
  // Puts in a record of a device that is not attached, so the cache has something to lose.
  UsbDevices::getInstance()->doUpdate(makeRecord("CpdPrinter", 1, 2, "GONE", printerHandle(9), 9).getAttributes());
  ASSERT_EQ(UsbDevices::getInstance()->size(), 1);
  plug(deviceOf(sim::Generation::Cpd, "CPD0001", 1));
  EXPECT_EQ(raw().size(), 1u);
  // Stays at 0 although a scanner was found: raw() does not run the manager's cycle, and the
  // discoverer itself puts nothing back.
  EXPECT_EQ(UsbDevices::getInstance()->size(), 0);
}

TEST_F(ScanDiscoveryTest, AScannerRefusedByTheFilterIsDropped) {
  // The vendor matches the device but the product does not (3C4D against 2F71), so half a match is
  // not enough.
  addPair("p1", "0C5D", "3C4D");
  // The filter lists are read again on demand here, so the stack need not be rebuilt.
  Usb1AuthorizationManager::getInstance()->update();
  plug(deviceOf(sim::Generation::Cpd, "CPD0001", 1));
  EXPECT_TRUE(raw().empty());
}

TEST_F(ScanDiscoveryTest, AnUnpluggedScannerIsNotFound) {
  sim::SimDevice& device = plug(deviceOf(sim::Generation::Cpd, "CPD0001", 1));
  device.unplug();
  EXPECT_TRUE(raw().empty());
}

TEST_F(ScanDiscoveryTest, TheSystemLineChoosesThePass) {
  plug(deviceOf(sim::Generation::Cpd, "CPD0001", 1));
  const struct {
    const char* system;
    std::size_t found;
  } cases[] = {{"xp", 1}, {"2000", 1}, {"vista", 1}, {"98", 0}, {"me", 0}, {"95", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    // Declared inside the loop, so the system goes back to "xp" after each case and no case
    // depends on the one before.
    SystemVersion version(c.system);
    // The 9x line opens the still-image driver's device names, which no
    // interface of this machine answers; the setup library is not asked.
    EXPECT_EQ(raw().size(), c.found);
  }
}

TEST_F(ScanDiscoveryTest, TheFrameOperations) {
  EXPECT_TRUE(discoverer->acceptsDeviceKind("CpdScanner"));
  EXPECT_TRUE(discoverer->acceptsDeviceKind("BpdScanner"));
  EXPECT_FALSE(discoverer->acceptsDeviceKind("CpdHid"));
  // Kinds are matched with their letter case.
  EXPECT_FALSE(discoverer->acceptsDeviceKind("cpdscanner"));
  // Null pointers and a size of 0 are fine here, since the call writes nothing.
  EXPECT_EQ(discoverer->doGetDiscoveryDefaults(nullptr, 0, nullptr), 0);
  // The result 1 tells the caller that there are no defaults to set, whatever text is passed.
  EXPECT_EQ(discoverer->doSetDiscoveryDefaults("x"), 1);
  EXPECT_EQ(discoverer->getName(), "Usb1ScanDiscoverer");
}

}  // namespace
