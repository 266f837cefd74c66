// The print monitor's print-server discovery end to end: the spooler
// process loads PNQTlmpm; "DiscoverPrintServer" and "AddPort" reach it
// through the spooler's XcvDataW; its client library's server loads the
// DOV3 plug-in PNQThbn3 (or the DAZ1 plug-in PNQThbn1), which finds
// simulated devices by broadcast in a private network. A network device
// records its MAC text as "Address" and its IPv4 address as "IpAddress";
// the user names it by its IPv4 address.
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "monitor/binding/QmxClient.h"
#include "monitor/testing/PrintCommand.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/NetStage.h"
#include "platform/spooler/spooler.h"
#include "server/testing/ComTestSetup.h"
#include "sim/NetDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using platform::net::testing::ipv4;
constexpr DWORD kBound = 60000;
constexpr DWORD kModel = 0x0ABC0005;
const char* const kMonitorName = "Test Model Port";
const char* const kTrueEndOfJobKey = "<Name>TrueEndOfJob</Name><Type>Long</Type><Access>Writeable</Access>";

Bytes wideBytes(const std::string& text) {
  Bytes bytes((text.size() + 1) * 2, 0);
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i * 2] = static_cast<unsigned char>(text[i]);
  return bytes;
}

// The port record of a silent installation: the port's name at its start,
// the device's address at byte 144, both UTF-16.
Bytes portRecord(const std::string& name, const std::string& address) {
  Bytes record(144 + 128, 0);
  const Bytes nameBytes = wideBytes(name);
  const Bytes addressBytes = wideBytes(address);
  std::memcpy(record.data(), nameBytes.data(), nameBytes.size());
  std::memcpy(record.data() + 144, addressBytes.data(), addressBytes.size());
  return record;
}


// A property text with one String property.
std::string property(const char* name, const std::string& value) {
  return std::string("<") + name + ">" + value + "</" + name + ">";
}

class Xcv {
 public:
  Xcv() {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    std::string name = std::string(",XcvMonitor ") + kMonitorName;
    if (!OpenPrinterA(name.data(), &handle_, &defaults)) handle_ = nullptr;
  }
  ~Xcv() {
    if (handle_) ClosePrinter(handle_);
  }
  bool open() const { return handle_ != nullptr; }
  DWORD call(const char16_t* command, const Bytes& input) {
    DWORD status = 0xFFFFFFFF;
    DWORD needed = 0;
    if (!XcvDataW(handle_, command, const_cast<BYTE*>(input.data()), static_cast<DWORD>(input.size()), nullptr, 0,
                  &needed, &status))
      return 0xFFFFFFFE;
    return status;
  }

 private:
  HANDLE handle_ = nullptr;
};

class MonitorNetworkTest : public ::testing::Test {
 protected:
  // The network transport the server loads, and its devices' protocol.
  virtual sim::NetProtocol protocol() const { return sim::NetProtocol::Dov3; }

  void SetUp() override {
    // The namespace first: the spooler and the server it starts live in it.
    network = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{{"t0", "192.168.77.1/24", {"192.168.77.20", "192.168.77.21"}}});
    PNQT_REQUIRE_NAMESPACE(*network);
    ASSERT_TRUE(com_testing::registerServer());
    QmxSettings settings;
    const bool daz1 = protocol() == sim::NetProtocol::Daz1;
    ASSERT_TRUE(
        settings.setString("Transports\\Network", daz1 ? "DAZ1" : "DOV3", daz1 ? "PNQThbn1.dll" : "PNQThbn3.dll", 0));
    ASSERT_TRUE(settings.setString("Runtime", "DefaultModelName", "Test Model", 0));
    ASSERT_TRUE(settings.setLong("Runtime", "DefaultModelId", kModel, 0));
    ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", daz1 ? "DAZ1CpdPrinter" : "DOV3CpdPrinter", 1, 0));
    // The transport's model table, which names a configured device's port.
    RegistryKey model("Software\\Corvexa\\Zpt\\Local\\TestModel\\Runtime", true);
    model.setValue("DefaultModelId", kModel);
    model.setValue("DefaultModelName", "Test Model");
    startDevice(ipv4("192.168.77.20"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(monitor_testing::addPortMonitor(kMonitorName));
  }

  void TearDown() override {
    if (network && network->ok()) {
      monitor_testing::endSpoolerRoad(kBound);
    }
    devices.clear();
    network.reset();
  }

  void startDevice(std::uint32_t address, sim::Mac mac) {
    sim::NetConfig config;
    config.protocol = protocol();
    config.address = address;
    config.mac = mac;
    config.device.identity.vendorId = static_cast<std::uint16_t>(kModel >> 16);
    config.device.identity.productId = static_cast<std::uint16_t>(kModel & 0xFFFF);
    devices.push_back(std::make_unique<sim::NetDevice>(config));
    ASSERT_EQ(devices.back()->start(), "");
  }

  std::vector<std::string> ports() {
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    std::vector<std::string> names;
    if (!EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return names;
    const auto* list = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) names.push_back(list[i].pPortName);
    return names;
  }

  bool hasPort(const std::string& name) {
    for (const std::string& port : ports())
      if (port == name) return true;
    return false;
  }

  // The device's TrueEndOfJob as the communication system holds it; -1
  // when the port or the value cannot be read.
  LONG trueEndOfJob(const std::string& portName) {
    QmxClient client("PNQTcomc.dll", "", false);
    DWORD handle = 0;
    LONG value = -1;
    if (client.enumSpecificPrinter(portName.c_str(), &handle) != ERROR_SUCCESS) return -1;
    if (client.getLongPrinter(handle, kTrueEndOfJobKey, &value) != ERROR_SUCCESS) return -1;
    return value;
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::vector<std::unique_ptr<sim::NetDevice>> devices;
};

TEST_F(MonitorNetworkTest, AKnownDeviceIsFoundByItsAddressOrItsMacTextAndHasItsPortAlready) {
  Xcv xcv;
  ASSERT_TRUE(xcv.open());
  // The device that was there when the monitor started has the port that
  // the transport names for its model.
  EXPECT_TRUE(hasPort("Test_Model_11BB22_P1"));
  struct Case {
    const char* address;
    DWORD result;
  };
  const Case cases[] = {
      {"192.168.77.20", ERROR_ALREADY_EXISTS},
      {"0000AA11BB22", ERROR_ALREADY_EXISTS},
      {"0000aa11bb22", ERROR_ALREADY_EXISTS},
      // Nothing answers on these: no other device is taken for them.
      {"192.168.77.99", ERROR_INCORRECT_ADDRESS},
      {"192.168.77.2", ERROR_INCORRECT_ADDRESS},
      {"192.168.77.200", ERROR_INCORRECT_ADDRESS},
      {"0000AA11BB99", ERROR_INCORRECT_ADDRESS},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xcv.call(u"DiscoverPrintServer", wideBytes(property("Address", c.address))), c.result) << c.address;
  // A port record naming the known device's address: refused the same way.
  const Bytes record = portRecord("Test_Model_Silent", "192.168.77.20");
  EXPECT_EQ(xcv.call(u"AddPort", record), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(hasPort("Test_Model_Silent"));
}

TEST_F(MonitorNetworkTest, ADeviceSwitchedOnLaterIsDiscoveredByItsAddressAndGetsThePortThatAddPortNames) {
  Xcv xcv;
  ASSERT_TRUE(xcv.open());
  ASSERT_TRUE(hasPort("Test_Model_11BB22_P1"));
  startDevice(ipv4("192.168.77.21"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33});
  // Not yet known: the discovery finds it at the address and selects it,
  // with true end of job switched on; AddPort gives it the chosen name.
  ASSERT_EQ(xcv.call(u"ValidatePortName", wideBytes("Test_Model_Office")), 0u);
  ASSERT_EQ(xcv.call(u"DiscoverPrintServer", wideBytes(property("Address", "192.168.77.21"))), 0u);
  ASSERT_EQ(xcv.call(u"AddPort", wideBytes("Test_Model_Office")), 0u);
  EXPECT_TRUE(hasPort("Test_Model_Office"));
  EXPECT_FALSE(hasPort("Test_Model_11BB33_P1"));
  EXPECT_TRUE(hasPort("Test_Model_11BB22_P1"));
  EXPECT_EQ(trueEndOfJob("Test_Model_Office"), 1);
  EXPECT_EQ(xcv.call(u"ValidatePortName", wideBytes("Test_Model_Office")), ERROR_DUP_NAME);
  // Known now, with its port.
  EXPECT_EQ(xcv.call(u"DiscoverPrintServer", wideBytes(property("Address", "192.168.77.21"))), ERROR_ALREADY_EXISTS);
}

TEST_F(MonitorNetworkTest, ASilentInstallationAddsThePortOfTheDeviceAtTheRecordsAddress) {
  Xcv xcv;
  ASSERT_TRUE(xcv.open());
  ASSERT_TRUE(hasPort("Test_Model_11BB22_P1"));
  startDevice(ipv4("192.168.77.21"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33});
  const Bytes record = portRecord("Test_Model_Silent", "192.168.77.21");
  ASSERT_EQ(xcv.call(u"AddPort", record), 0u);
  EXPECT_TRUE(hasPort("Test_Model_Silent"));
  EXPECT_TRUE(hasPort("Test_Model_11BB22_P1"));
  EXPECT_EQ(trueEndOfJob("Test_Model_Silent"), 1);
}

// The NT 4 spooler loads the monitor through InitializePrintMonitor and
// works through its NT table: the port list comes from the service
// binding's discovery in the spooler process (NT 4 has no USB, so the
// device is a network one), and a job through the table's StartDocPort,
// WritePort and EndDocPort reaches the device whole and ends printed.
TEST_F(MonitorNetworkTest, TheNt4SpoolerListsTheNetworkPortAndPrintsAJobThroughTheNtTable) {
  ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
  platform::setRootSetting("os", "nt4");
  const char* const port = "Test_Model_11BB22_P1";
  ASSERT_TRUE(hasPort(port));
  // The NT table has no transceive routines: the spooler loaded the
  // monitor through the NT entry.
  EXPECT_FALSE(Xcv().open());
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>("Queue");
  info.pPortName = const_cast<LPSTR>(port);
  info.pDriverName = const_cast<LPSTR>("Driver");
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr);
  Bytes data(150000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>((i * 29 + 5) ^ (i >> 9));
  // A document ends as a driver's does.
  const Bytes end = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
  data.insert(data.end(), end.begin(), end.end());
  DOC_INFO_1A doc{const_cast<LPSTR>("document"), nullptr, const_cast<LPSTR>("RAW")};
  const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  DWORD written = 0;
  EXPECT_TRUE(WritePrinter(printer, data.data(), static_cast<DWORD>(data.size()), &written));
  EXPECT_EQ(written, data.size());
  EXPECT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status)) << std::hex << status;
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
  const Bytes received = devices[0]->printData();
  EXPECT_NE(std::search(received.begin(), received.end(), data.begin(), data.end()), received.end())
      << received.size() << " bytes received";
}

// The device goes while the job waits for its true end (its answer to
// the jobs-completed query): the job fails at the device and ends in error,
// not printed, with its spool file kept; the waiting print command says so.
TEST_F(MonitorNetworkTest, ADeviceLostWhileTheJobAwaitsItsTrueEndFailsTheJobAndKeepsItsData) {
  Xcv xcv;
  ASSERT_TRUE(xcv.open());
  startDevice(ipv4("192.168.77.21"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33});
  const Bytes record = portRecord("Test_Model_Office", "192.168.77.21");
  ASSERT_EQ(xcv.call(u"AddPort", record), 0u);
  ASSERT_EQ(trueEndOfJob("Test_Model_Office"), 1);
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
  ASSERT_TRUE(monitor_testing::addPrinter("Office", "Test_Model_Office"));

  sim::NetDevice& device = *devices.back();
  device.setJobsPending(1000000);
  Bytes data(30000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 13 + (i >> 8));
  monitor_testing::PrintCommand command("-P Office -w 60 " + monitor_testing::writeFile("page.prn", data));
  ASSERT_TRUE(device.waitFor([&device] { return monitor_testing::requestsOf(device, 0x05, 0x02) > 0; },
                             std::chrono::milliseconds(kBound)));
  device.stop();
  EXPECT_EQ(command.exitCode(kBound), 4u);
  const DWORD job = 1;  // the root's first
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::jobStatus(job, status));
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & (JOB_STATUS_PRINTED | JOB_STATUS_PRINTING), 0u) << std::hex << status;
  EXPECT_EQ(monitor_testing::readFile(monitor_testing::spoolFile(job)), data);
  // The monitor did not report its last page ejected either.
  EXPECT_EQ(platform::spooler::jobControls(job) & (1u << JOB_CONTROL_LAST_PAGE_EJECTED), 0u);
}

// A DOV3 device that reads its print channel a little at a time, resets
// it, or is switched off mid-job, printed on through the print command and
// the spooler: a slow device still gets the document whole and the job
// prints; a device that lost the rest of it kept only its start, and the
// job fails (the print command says so).
struct NetPrintCase {
  const char* name;
  sim::NetFault fault;
  std::size_t stopAfter;  // the device is switched off once it got this much print data (0: never)
  bool lost;
};

sim::NetFault slowReads() {
  sim::NetFault fault;
  fault.readAtMost = 3000;
  fault.readPause = std::chrono::milliseconds(1);
  return fault;
}

sim::NetFault resetAfter(std::size_t bytes) {
  sim::NetFault fault;
  fault.resetChannel = 1;  // print
  fault.resetAfter = bytes;
  return fault;
}

void PrintTo(const NetPrintCase& c, std::ostream* out) { *out << c.name; }

class MonitorNetworkPrintTest : public MonitorNetworkTest, public ::testing::WithParamInterface<NetPrintCase> {};

TEST_P(MonitorNetworkPrintTest, AJobReachesTheDeviceWholeAndPrintsOrFailsWithOnlyAStartOfIt) {
  const NetPrintCase& c = GetParam();
  Xcv xcv;
  ASSERT_TRUE(xcv.open());
  startDevice(ipv4("192.168.77.21"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33});
  ASSERT_EQ(xcv.call(u"AddPort", portRecord("Test_Model_Office", "192.168.77.21")), 0u);
  ASSERT_EQ(trueEndOfJob("Test_Model_Office"), 1);
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
  ASSERT_TRUE(monitor_testing::addPrinter("Office", "Test_Model_Office"));

  sim::NetDevice& device = *devices.back();
  device.setFault(c.fault);
  // A device to be switched off never reports the job done: on a busy
  // machine it could otherwise read the whole job and end it before the
  // test gets to switch it off.
  if (c.stopAfter != 0) device.setJobsPending(1000000);
  const Bytes data = monitor_testing::pattern(1500000, 61);
  monitor_testing::PrintCommand command("-P Office -w 60 " + monitor_testing::writeFile("page.prn", data));
  if (c.stopAfter != 0) {
    ASSERT_TRUE(device.waitFor([&device, &c] { return device.count("printBytes") >= c.stopAfter; },
                               std::chrono::milliseconds(kBound)));
    device.stop();
  }
  const DWORD exitCode = command.exitCode(kBound * 2);
  const DWORD job = 1;  // the root's first
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::jobStatus(job, status));
  const Bytes got = device.printData();
  if (!c.lost) {
    EXPECT_EQ(exitCode, 0u);
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
    EXPECT_TRUE(monitor_testing::startOf(got, data, true));
    return;
  }
  EXPECT_EQ(exitCode, 4u);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & (JOB_STATUS_PRINTED | JOB_STATUS_PRINTING), 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::jobError(job), 0u);
  // (A device switched off may have read all of it first: its job did not end.)
  EXPECT_TRUE(monitor_testing::startOf(got, data, false));
  EXPECT_EQ(monitor_testing::readFile(monitor_testing::spoolFile(job)), data);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MonitorNetworkPrintTest,
    ::testing::Values(NetPrintCase{"SlowReads", slowReads(), 0, false},
                      NetPrintCase{"ResetMidJob", resetAfter(200000), 0, true},
                      NetPrintCase{"ResetMidJobWhileReadingSlowly",
                                   [] {
                                     sim::NetFault fault = slowReads();
                                     fault.resetChannel = 1;
                                     fault.resetAfter = 200000;
                                     return fault;
                                   }(),
                                   0, true},
                      NetPrintCase{"SwitchedOffMidJob", sim::NetFault{}, 200000, true},
                      NetPrintCase{"SwitchedOffMidJobWhileReadingSlowly", slowReads(), 200000, true}),
    [](const ::testing::TestParamInfo<NetPrintCase>& info) { return std::string(info.param.name); });

}  // namespace

// The same road with the DAZ1 transport: its devices keep no host settings
// either, so its configuration connection takes the port name and the true
// end of job for the core to store.
class MonitorDaz1NetworkTest : public MonitorNetworkTest {
 protected:
  sim::NetProtocol protocol() const override { return sim::NetProtocol::Daz1; }
};

TEST_F(MonitorDaz1NetworkTest, ADeviceSwitchedOnLaterIsDiscoveredByItsAddressAndGetsThePortThatAddPortNames) {
  Xcv xcv;
  ASSERT_TRUE(xcv.open());
  // A configured DAZ1 device's port: the model and its MAC's last three
  // bytes in lower case.
  ASSERT_TRUE(hasPort("Test_Model_11bb22"));
  startDevice(ipv4("192.168.77.21"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33});
  ASSERT_EQ(xcv.call(u"ValidatePortName", wideBytes("Test_Model_Office")), 0u);
  ASSERT_EQ(xcv.call(u"DiscoverPrintServer", wideBytes(property("Address", "192.168.77.21"))), 0u);
  ASSERT_EQ(xcv.call(u"AddPort", wideBytes("Test_Model_Office")), 0u);
  EXPECT_TRUE(hasPort("Test_Model_Office"));
  EXPECT_FALSE(hasPort("Test_Model_11bb33"));
  EXPECT_TRUE(hasPort("Test_Model_11bb22"));
  EXPECT_EQ(trueEndOfJob("Test_Model_Office"), 1);
  EXPECT_EQ(xcv.call(u"DiscoverPrintServer", wideBytes(property("Address", "192.168.77.21"))), ERROR_ALREADY_EXISTS);
}
