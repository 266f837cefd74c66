// Printer discovery through the devices layer against simulated printers:
// identities, handles and port names, both generations, many printers,
// printers that go and come back (also under new paths), and devices that
// answer nonsense.
#include "transports/usb1/discovery/Usb1PrinterDiscoverer.h"

#include "export/Common/PersistenceStore.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/SimDevice.h"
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

// Describes a device with a printer interface and nothing else: scanner and hid are switched off
// so that a count of found records is a count of printers. The port is what the expected handle
// and port name are worked out from, while the product id defaults to 0x2F71 for both generations
// unless a test passes another.
sim::Config printerConfig(sim::Generation generation, const std::string& serial, std::uint32_t port,
                          std::uint16_t productId = 0x2F71) {
  sim::Config config;
  config.printer = generation;
  config.scanner = sim::Generation::None;
  config.hid = false;
  config.identity.serialNumber = serial;
  config.identity.portNumber = port;
  config.identity.productId = productId;
  return config;
}

// Builds the parameter text of a cycle narrowed to one port. The kind goes in as well as the port
// name.
std::string portParameters(const std::string& portName) {
  std::string parameters;
  setStringProperty(parameters, PropertyKey::Device, "CpdPrinter");
  setStringProperty(parameters, PropertyKey::Portname, portName);
  return parameters;
}

// Runs whole discovery cycles through the manager. The stack member is owned here and not by the
// base, so tests can tear it down and build it again to get a fresh transport start.
class PrinterDiscoveryTest : public SimDiscoveryFixture {
 protected:
  // The stack is built before watchManager is called. Tests that rebuild the stack by hand keep
  // the same order: stack first, then manager pointer, then observer.
  void SetUp() override {
    DiscoveryFixture::SetUp();
    stack = std::make_unique<PrinterDiscoveryStack>();
    watchManager();
  }
  // Undoes the setup backwards: the observer lets go first, so it is no longer attached to
  // anything in the stack when the stack is destroyed.
  void TearDown() override {
    observer.detachFromAll();
    stack.reset();
    SimDiscoveryFixture::TearDown();
  }

  // Runs one cycle and returns its printers through byHandle, so tests can index the result by
  // rising port whatever the report order was. The observer is cleared first, otherwise records of
  // an earlier cycle in the same test would be counted again. EXPECT is used because ASSERT needs
  // a function that returns void.
  std::vector<UsbDevice> discover(const std::string& parameters = "") {
    observer.clear();
    EXPECT_EQ(manager->doDiscover(parameters), 0);
    return byHandle(observer.devices());
  }

  std::unique_ptr<PrinterDiscoveryStack> stack;
};

TEST_F(PrinterDiscoveryTest, NoPrinterFindsNothing) { EXPECT_TRUE(discover().empty()); }

TEST_F(PrinterDiscoveryTest, ACpdAndABpdPrinterWithTheirIdentities) {
  sim::SimDevice& cpd = plug(printerConfig(sim::Generation::Cpd, "CPD0001", 1));
  sim::SimDevice& bpd = plug(printerConfig(sim::Generation::Bpd, "BPD0002", 2, 0x7E22));
  const std::vector<UsbDevice> found = discover();
  ASSERT_EQ(found.size(), 2u);

  // The handle and name both follow from the port: port 1 gives 0x2001 and "USB001", port 2 gives
  // 0x2002 and "USB002".
  EXPECT_EQ(found[0].getDevice(), "CpdPrinter");
  EXPECT_EQ(found[0].getHandle(), 0x2001);
  EXPECT_EQ(found[0].getPortname(), "USB001");
  EXPECT_EQ(found[0].getPortNumber(), 1);
  EXPECT_EQ(found[0].getVid(), 0x0C5D);
  EXPECT_EQ(found[0].getPid(), 0x2F71);
  EXPECT_EQ(found[0].getSerialNumber(), "CPD0001");
  EXPECT_EQ(found[0].getDevicePath(), cpd.path(sim::InterfaceKind::Printer));
  EXPECT_EQ(found[0].getUsbName(), "UsbPrinter");
  EXPECT_GT(found[0].getReadPacketSize(), 0);

  EXPECT_EQ(found[1].getDevice(), "BpdPrinter");
  EXPECT_EQ(found[1].getHandle(), 0x2002);
  EXPECT_EQ(found[1].getPortname(), "USB002");
  EXPECT_EQ(found[1].getPid(), 0x7E22);
  EXPECT_EQ(found[1].getSerialNumber(), "BPD0002");
  EXPECT_EQ(found[1].getDevicePath(), bpd.path(sim::InterfaceKind::Printer));
  std::string transport;
  EXPECT_EQ(getStringProperty(observer.texts()[0], PropertyKey::Transport, transport), 0);
  EXPECT_EQ(transport, "USB1");

  // Each was asked in its generation's way: the serial-number field of a
  // Cpd printer; NPA mode, then the device summary of a Bpd one.
  ASSERT_EQ(cpd.npaRequests().size(), 1u);
  EXPECT_EQ(cpd.npaRequests()[0], (sim::Bytes{0xA5, 0x00, 0x07, 0x50, 0xE0, 0x81, 0x00, 0x02, 0x00, 0x16}));
  EXPECT_EQ(bpd.count("npaMode"), 1u);
  ASSERT_FALSE(bpd.npaRequests().empty());
  // Just the last request is compared, so other requests before the summary would not fail the
  // test. The Cpd printer above is held to exactly one request.
  EXPECT_EQ(bpd.npaRequests().back(), (sim::Bytes{0xA5, 0x00, 0x03, 0x50, 0x01, 0x00}));
  // The cache holds both for the connections to come.
  EXPECT_EQ(UsbDevices::getInstance()->get(0x2002).getSerialNumber(), "BPD0002");
}

TEST_F(PrinterDiscoveryTest, TheIdDecidesTheGenerationWithOrWithoutItsLengthPrefix) {
  sim::Config cpd = printerConfig(sim::Generation::Cpd, "CPD0001", 1);
  // The first device sends its id without the length prefix, the second keeps the configured
  // default, so one cycle covers both forms.
  cpd.identity.deviceIdLengthPrefix = false;
  plug(cpd);
  sim::Config bpdNamedCpd = printerConfig(sim::Generation::Bpd, "BPD0002", 2);
  // The simulated device is a Bpd one, yet its id names the Cpd command set. It is expected as
  // "CpdPrinter", which shows that the id text decides and that letter case does not matter.
  bpdNamedCpd.identity.deviceId = "mfg:x;cmd:cpdnpa00;";  // lower case still names the command set
  plug(bpdNamedCpd);
  const std::vector<UsbDevice> found = discover();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].getDevice(), "CpdPrinter");
  EXPECT_EQ(found[1].getDevice(), "CpdPrinter");
}

TEST_F(PrinterDiscoveryTest, ManyPrintersAtOnce) {
  // Odd ports get Cpd printers and even ports Bpd ones, so the two generations are interleaved in
  // one cycle.
  for (std::uint32_t port = 1; port <= 8; ++port)
    plug(printerConfig(port % 2 ? sim::Generation::Cpd : sim::Generation::Bpd, "SN" + std::to_string(port), port));
  const std::vector<UsbDevice> found = discover();
  ASSERT_EQ(found.size(), 8u);
  for (std::uint32_t port = 1; port <= 8; ++port) {
    // Ports start at 1 and the list at 0. As the list is in handle order, the printer on port 5 is
    // expected at index 4, with serial number "SN5" and kind "CpdPrinter".
    const UsbDevice& printer = found[port - 1];
    EXPECT_EQ(printer.getHandle(), printerHandle(static_cast<int>(port)));
    EXPECT_EQ(printer.getSerialNumber(), "SN" + std::to_string(port));
    EXPECT_EQ(printer.getDevice(), port % 2 ? "CpdPrinter" : "BpdPrinter");
  }
}

TEST_F(PrinterDiscoveryTest, UnpluggedPrintersAreGoneAndComeBack) {
  sim::SimDevice& first = plug(printerConfig(sim::Generation::Cpd, "SN1", 1));
  plug(printerConfig(sim::Generation::Bpd, "SN2", 2));
  ASSERT_EQ(discover().size(), 2u);
  // The second cycle must drop the printer although the first had found it, so a record left over
  // from earlier is not enough to be reported.
  first.unplug();
  std::vector<UsbDevice> found = discover();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getSerialNumber(), "SN2");
  // The same simulated device comes back, with its serial number and port unchanged. An ASSERT
  // guards the step, since the count below means nothing if plugging in failed.
  ASSERT_EQ(first.plugIn(), 0u);
  EXPECT_EQ(discover().size(), 2u);
}

TEST_F(PrinterDiscoveryTest, APrinterThatReappearsUnderANewPathIsFollowed) {
  sim::SimDevice& printer = plug(printerConfig(sim::Generation::Cpd, "SN1", 1));
  const std::vector<UsbDevice> before = discover();
  ASSERT_EQ(before.size(), 1u);
  const std::string oldPath = before[0].getDevicePath();
  ASSERT_EQ(printer.replug(true), 0u);
  const std::string newPath = printer.path(sim::InterfaceKind::Printer);
  // Guards the test itself: if the replug had kept the path, the comparisons below would pass
  // without proving anything.
  ASSERT_NE(newPath, oldPath);
  const std::vector<UsbDevice> after = discover(portParameters("USB001"));
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].getDevicePath(), newPath);
  // Sameness must not depend on the device path, as the two records differ in exactly that.
  EXPECT_TRUE(after[0].isSameDevice(before[0]));
  // The cache tells a holder of the old record where the printer is now.
  UsbDevice held = before[0];
  // The record is passed in and brought up to date in place, so a copy is needed: the list it came
  // from is const. True means that the path had to be replaced.
  EXPECT_TRUE(UsbDevices::getInstance()->devicePathChanged(held));
  EXPECT_EQ(held.getDevicePath(), newPath);
  EXPECT_EQ(UsbDevices::getInstance()->get(0x2001).getDevicePath(), newPath);
}

TEST_F(PrinterDiscoveryTest, APortInTheParametersReportsOnlyThatPrinter) {
  for (std::uint32_t port = 1; port <= 3; ++port) plug(printerConfig(sim::Generation::Cpd, "SN" + std::to_string(port), port));
  // Port 2 is the middle one of three, so neither taking the first printer nor taking the last
  // would pass.
  const std::vector<UsbDevice> found = discover(portParameters("USB002"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getPortname(), "USB002");
  // Only that printer was asked.
  EXPECT_EQ(devices[0]->npaRequests().size(), 0u);
  // The simulated devices are indexed in plug order, so index 1 is the printer on port 2.
  EXPECT_EQ(devices[1]->npaRequests().size(), 1u);
  // A cycle without parameters finds all three again: the port of the previous cycle must not
  // stick.
  EXPECT_EQ(discover().size(), 3u);
}

TEST_F(PrinterDiscoveryTest, APrinterSeenThroughBothInterfaceClassesIsReportedOnce) {
  sim::Config config = printerConfig(sim::Generation::Cpd, "SN1", 1);
  // The device now shows a second interface for the same printer, so the setup library can lead to
  // it twice. The two finds have to be merged into one record.
  config.usbDeviceInterface = true;
  plug(config);
  EXPECT_EQ(discover().size(), 1u);
}

// Covers both ends of the port numbering. A port that is too large for the name range still yields
// a usable record with its own number and handle, so the port name alone does not identify a
// printer.
TEST_F(PrinterDiscoveryTest, PortsOutsideTheNameRange) {
  plug(printerConfig(sim::Generation::Cpd, "SN0", 0));
  plug(printerConfig(sim::Generation::Cpd, "SN200", 200));
  const std::vector<UsbDevice> found = discover();
  // Port 0 is no port; port 200 keeps "USB000" as its name.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getPortNumber(), 200);
  EXPECT_EQ(found[0].getHandle(), printerHandle(200));
  EXPECT_EQ(found[0].getPortname(), "USB000");
}

TEST_F(PrinterDiscoveryTest, AStoredOrDevelopmentSerialNumberSparesThePrinter) {
  sim::SimDevice& stored = plug(printerConfig(sim::Generation::Bpd, "SN1", 1));
  sim::SimDevice& asked = plug(printerConfig(sim::Generation::Cpd, "SN2", 2));
  std::string record;
  // The stored record holds nothing but a serial number, filed under handle 0x2001, which belongs
  // to the printer on port 1. The printer on port 2 has no entry and must be asked.
  setStringProperty(record, PropertyKey::SerialNumber, "FROMSTORE");
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", 0x2001, record), 0u);
  std::vector<UsbDevice> found = discover();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].getSerialNumber(), "FROMSTORE");
  // No request and no switch to NPA mode: the stored number replaces the whole exchange, not just
  // its result.
  EXPECT_EQ(stored.npaRequests().size(), 0u);
  EXPECT_EQ(stored.count("npaMode"), 0u);
  EXPECT_EQ(asked.npaRequests().size(), 1u);

  // The development numbers win over the store as well: port 1 changes from "FROMSTORE" to
  // "DEVBPD". They are written while the stack is running and must count from the next cycle on.
  setText("Usb1\\Settings\\", "Usb1DevelopmentCpdSerialNumber", "DEVCPD");
  setText("Usb1\\Settings\\", "Usb1DevelopmentBpdSerialNumber", "DEVBPD");
  found = discover();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].getSerialNumber(), "DEVBPD");
  EXPECT_EQ(found[1].getSerialNumber(), "DEVCPD");
  // Still 1 from the first cycle, so the second one sent this printer nothing.
  EXPECT_EQ(asked.npaRequests().size(), 1u);
}

TEST_F(PrinterDiscoveryTest, ARefusedPrinterIsNeverOpened) {
  // The list now names one vendor and product pair, and the printer plugged in below matches
  // neither half of it.
  addPair("other", "1234", "5678");
  // A new transport start reads the lists.
  observer.detachFromAll();
  // Resetting first matters: make_unique alone would build the new stack while the old one was
  // still alive, because the assignment destroys the old one last.
  stack.reset();
  stack = std::make_unique<PrinterDiscoveryStack>();
  manager = Usb1DiscovererManager::getInstance();
  observer.attachTo(manager);
  sim::SimDevice& printer = plug(printerConfig(sim::Generation::Cpd, "SN1", 1));
  EXPECT_TRUE(discover().empty());
  // Refusal has to come from the ids known before any open, so the device sees no traffic at all.
  EXPECT_EQ(printer.count("opens"), 0u);
}

TEST_F(PrinterDiscoveryTest, ABpdPrinterAcceptedAsCpdButRefusedAsBpdIsDroppedAfterItsId) {
  // The pair matches both printers plugged in below, since they share the default product id. The
  // ids therefore cannot tell them apart, and the refusal must come from the id text read later.
  addPair("model", "0C5D", "2F71");
  setLong("Filters\\", "Oem", 1);
  observer.detachFromAll();
  stack.reset();
  stack = std::make_unique<PrinterDiscoveryStack>(std::vector<std::string>{"CpdPrinter"});
  manager = Usb1DiscovererManager::getInstance();
  observer.attachTo(manager);
  // The test program's edition sells no printers of this maker.
  sim::Config config = printerConfig(sim::Generation::Bpd, "SN1", 1);
  // This id names the Bpd command set, which is what turns the provisional Cpd printer into a
  // refused Bpd one.
  config.identity.deviceId = "MFG:Corvexa;CMD:BPD;";
  sim::SimDevice& refused = plug(config);
  sim::SimDevice& cpd = plug(printerConfig(sim::Generation::Cpd, "SN2", 2));
  const std::vector<UsbDevice> found = discover();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getSerialNumber(), "SN2");
  // The printer had to be opened to read its id, but once refused it gets neither the mode switch
  // nor a request.
  EXPECT_GT(refused.count("opens"), 0u);
  EXPECT_EQ(refused.count("npaMode"), 0u);
  EXPECT_TRUE(refused.npaRequests().empty());
  EXPECT_EQ(cpd.npaRequests().size(), 1u);
}

TEST_F(PrinterDiscoveryTest, DevicesThatAnswerNonsenseAreLeftOut) {
  // A 1284 id of binary garbage: not Cpd, so asked as a Bpd printer.
  sim::Config garbageId = printerConfig(sim::Generation::Bpd, "SN1", 1);
  // The length is passed explicitly, so the string takes exactly these eight bytes and does not
  // depend on a terminator.
  garbageId.identity.deviceId = std::string("\xff\xfe\x01\x80\x7f\xa5\x10\x11", 8);
  garbageId.identity.deviceIdLengthPrefix = false;
  plug(garbageId);
  // A Cpd printer whose serial-number field claims more bytes than it has.
  sim::SimDevice& shortField = plug(printerConfig(sim::Generation::Cpd, "SN2", 2));
  sim::NpaRule lying;
  // The prefix is the beginning of the serial-number request seen in the first test, so this reply
  // stands in for the regular answer to it.
  lying.prefix = {0xA5, 0x00, 0x07, 0x50, 0xE0, 0x81};
  lying.reply = {0xA5, 0x00, 0x0A, 0x50, 0xE0, 0x81, 0x00, 0x02, 0x00, 0x16, 0xC8, 0x41, 0x42};
  shortField.addNpaRule(lying);
  // A Bpd printer whose summary ends inside its text fields.
  sim::SimDevice& shortSummary = plug(printerConfig(sim::Generation::Bpd, "SN3", 3));
  sim::NpaRule cut;
  cut.prefix = {0xA5, 0x00, 0x03, 0x50, 0x01};
  cut.reply = {0xA5, 0x00, 0x26, 0x50, 0x01, 0x00};
  // The six bytes above are kept and 35 more of 0xFF are added, 41 in all.
  cut.reply.resize(41, 0xFF);
  shortSummary.addNpaRule(cut);
  // A Cpd printer whose serial field is padding only.
  sim::SimDevice& blank = plug(printerConfig(sim::Generation::Cpd, "SN4", 4));
  sim::NpaRule padding;
  padding.prefix = lying.prefix;
  padding.reply = {0xA5, 0x00, 0x0A, 0x50, 0xE0, 0x81, 0x00, 0x02, 0x00, 0x16, 0x02, 0x20, 0x00};
  blank.addNpaRule(padding);

  const std::vector<UsbDevice> found = discover();
  // Ports 1 and 4 remain. The two replies that end too early cost ports 2 and 3 their records, and
  // one bad device does not stop the others from being found.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].getDevice(), "BpdPrinter");
  EXPECT_EQ(found[0].getSerialNumber(), "SN1");
  // One blank is a serial number: its first character always stays.
  EXPECT_EQ(found[1].getHandle(), 0x2004);
  EXPECT_EQ(found[1].getSerialNumber(), " ");
}

TEST_F(PrinterDiscoveryTest, APrinterThatRefusesItsOpenOrVanishesIsLeftOut) {
  sim::SimDevice& refusing = plug(printerConfig(sim::Generation::Cpd, "SN1", 1));
  sim::Fault fault;
  fault.refuseOpen = ERROR_ACCESS_DENIED;
  // With an empty suffix the fault sits on the printer interface itself. The next printer gets the
  // same fault on "\\PIPE01" instead, so a printer whose pipe cannot be opened must be left out
  // too.
  refusing.setFault(sim::InterfaceKind::Printer, "", fault);
  sim::SimDevice& noReadPipe = plug(printerConfig(sim::Generation::Cpd, "SN2", 2));
  noReadPipe.setFault(sim::InterfaceKind::Printer, "\\PIPE01", fault);
  plug(printerConfig(sim::Generation::Cpd, "SN3", 3));
  const std::vector<UsbDevice> found = discover();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getSerialNumber(), "SN3");
}

TEST_F(PrinterDiscoveryTest, TheFirstPrinterDiscovererTakesPartAndFindsBothGenerations) {
  plug(printerConfig(sim::Generation::Cpd, "SN1", 1));
  plug(printerConfig(sim::Generation::Bpd, "SN2", 2));
  std::string parameters;
  // The kind chooses which discoverers take part, not which printers are reported: asking for
  // "BpdPrinter" still brings in the Cpd one, hence two texts.
  setStringProperty(parameters, PropertyKey::Device, "BpdPrinter");
  observer.clear();
  ASSERT_EQ(manager->doDiscover(parameters), 0);
  EXPECT_EQ(observer.texts().size(), 2u);
}

}  // namespace
