// The device monitor end to end: the program pnqtmon in a process of its
// own, its client library PNQTcomc reaching the communication server
// PNQTcoms, whose service library drives the simulated all-in-one (on USB,
// and a DOV3 device in a private network). A button pressed on the
// device's panel becomes a request record under the center key and
// rundll32's call of the task framework's entry with its number.
#include "export/Common/QmxSettings.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/NetStage.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "sim/NetDevice.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace monitor_testing;
using Bytes = std::vector<unsigned char>;
using platform::net::testing::ipv4;

constexpr auto kBound = 30s;
const Bytes kPress = {0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x02};
const Bytes kSessionStart = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
const Bytes kSessionEnd = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x99, 0x00};

#define PNQT_MONITOR_E2E_FUNCTIONS(F) \
  F(QmxInitialize) F(QmxUninitialize) F(QmxGetClientId) F(QmxDiscovery) F(QmxEnumPrinters) F(QmxGetStringPrinter)

struct Api {
#define PNQT_FIELD(name) decltype(&::name) name = nullptr;
  PNQT_MONITOR_E2E_FUNCTIONS(PNQT_FIELD)
#undef PNQT_FIELD

  bool load(const char* file) {
    HMODULE module = LoadLibraryA(file);
    if (!module) return false;
    bool all = true;
#define PNQT_RESOLVE(name)                                                                             \
  name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(GetProcAddress(module, #name))); \
  all = all && name != nullptr;
    PNQT_MONITOR_E2E_FUNCTIONS(PNQT_RESOLVE)
#undef PNQT_RESOLVE
    return all;
  }
};

std::vector<DWORD> handles;
void onHandle(DWORD, DWORD handle) { handles.push_back(handle); }

// A started program's process, ended (bounded) and closed with the object.
struct Started {
  PROCESS_INFORMATION info{};
  bool running = false;

  bool start(const std::string& commandLine) {
    std::string line = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    running = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    return running;
  }
  // The exit code once ended within the bound; STILL_ACTIVE otherwise.
  DWORD waitEnd(DWORD bound = 30000) {
    if (!running) return 0;
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, bound) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  ~Started() {
    if (!running) return;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
};

// What both roads share: the edition, the doubles, the server registered,
// the client library of the test, and pnqtmon with its end.
class MonitorRoadTest : public ::testing::Test {
 protected:
  void prepare() {
    ASSERT_TRUE(installEditionConfiguration());
    ASSERT_TRUE(registerProgramDoubles());
    ASSERT_TRUE(enableScanLog());
    // rundll32 records the request entry's call; the task framework would
    // take the record away.
    platform::setRootSetting("rundll32", "record");
    ASSERT_TRUE(com_testing::registerServer());
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    comStarted = true;
    ASSERT_TRUE(api.load("PNQTcomc.dll"));
    ASSERT_EQ(api.QmxInitialize(), 0u);
    initialized = true;
    ASSERT_EQ(api.QmxGetClientId(&clientId, nullptr), 0u);
  }

  void TearDown() override {
    endMonitor();
    if (initialized) {
      EXPECT_EQ(api.QmxUninitialize(), 0u);
    }
    if (comStarted) CoUninitialize();
  }

  // The port of the one printer of the transport the service found.
  std::string printerPort(const char* transport) {
    handles.clear();
    if (api.QmxEnumPrinters(clientId, transport, nullptr, &onHandle) != 0 || handles.size() != 1) return {};
    char port[260] = {};
    DWORD needed = 0;
    const DWORD read = api.QmxGetStringPrinter(clientId, handles[0], PropertyKey::Portname, port, sizeof port, &needed);
    if (read != 0) ADD_FAILURE() << "port name: " << read;
    if (read != 0) return {};
    return port;
  }

  // Starts the monitor and waits until it listens to its panels.
  void startMonitor() {
    ASSERT_TRUE(monitor.start("pnqtmon"));
    ASSERT_TRUE(waitForScanLog("QMX registerForNotificationsHid = 0")) << scanLogText();
  }

  // "-u" closes the running monitor; both processes end with 0.
  void endMonitor() {
    if (!monitor.running || monitor.waitEnd(0) != STILL_ACTIVE) return;
    Started closing;
    ASSERT_TRUE(closing.start("pnqtmon -u"));
    EXPECT_EQ(closing.waitEnd(), 0u);
    EXPECT_EQ(monitor.waitEnd(), 0u);
  }

  std::string onlyNumber() {
    const auto waiting = waitingRequests();
    if (waiting.size() != 1) return {};
    return waiting.begin()->first.substr(std::strlen("ScanMsgData_"));
  }

  Api api;
  DWORD clientId = 0;
  bool comStarted = false;
  bool initialized = false;
  Started monitor;
};

// ------------------------------------------------------------------- USB

class UsbMonitorRoadTest : public MonitorRoadTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_TRUE(com_testing::useUsbTransport());
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0C5D2F71, 0));
    sim::Config config;
    config.printer = sim::Generation::Cpd;
    config.scanner = sim::Generation::Cpd;
    config.hid = true;
    config.identity.portNumber = 1;
    config.identity.serialNumber = "AIO0093";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_EQ(api.QmxDiscovery(clientId, "USB1", ""), 0u);
    ASSERT_EQ(printerPort("USB1"), "USB001");
    ASSERT_TRUE(installPrinter("Sablequist R7430 Series", "USB001", "Sablequist R7430"));
  }

  void TearDown() override {
    MonitorRoadTest::TearDown();
    device.reset();
  }

  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(UsbMonitorRoadTest, APanelPressBecomesARecordAndARundllCallOfTheRequestEntry) {
  ASSERT_NO_FATAL_FAILURE(startMonitor());
  device->queueHidReport(kPress);
  ASSERT_TRUE(waitForRundllCalls(1)) << scanLogText();
  const std::string number = onlyNumber();
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(rundllRequests(), std::vector<std::string>{"pnqtafcn.dll\tDeviceMonitorRequest\t" + number});
  const DEVMON_REQUEST_DATA record = recordOf(waitingRequests().begin()->second);
  EXPECT_EQ(record.Request, 0);
  EXPECT_STREQ(record.FriendlyName, "Sablequist R7430 Series");
  EXPECT_EQ(record.TransportType, 0);
  EXPECT_EQ(record.DPI.x, 300);
  EXPECT_EQ(record.DPI.y, 300);
  EXPECT_EQ(record.Area.xExtent, 2149);
  EXPECT_EQ(record.Area.yExtent, 3035);
  EXPECT_EQ(record.ColorMode, 2);
  EXPECT_EQ(record.Content, 2);
  EXPECT_EQ(record.ButtonID, 1u);
  EXPECT_EQ(record.AppIndex, 2);
  EXPECT_NE(scanLogText().find("HID Report = 01 00 23 00 00 00 01 02 "), std::string::npos);
}

TEST_F(UsbMonitorRoadTest, OneMonitorRunsPerSessionAndMinusUClosesIt) {
  ASSERT_NO_FATAL_FAILURE(startMonitor());
  Started second;
  ASSERT_TRUE(second.start("pnqtmon"));
  EXPECT_EQ(second.waitEnd(), 0u);
  EXPECT_EQ(monitor.waitEnd(0), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_NE(FindWindowA(nullptr, "monitor_pnqt_0_running"), nullptr);
  endMonitor();
  EXPECT_EQ(FindWindowA(nullptr, "monitor_pnqt_0_running"), nullptr);
  // The panel is closed: a press now reaches nobody.
  device->queueHidReport(kPress);
  EXPECT_TRUE(waitingRequests().empty());
}

// ------------------------------------------------------------------ DOV3

class Dov3MonitorRoadTest : public MonitorRoadTest {
 protected:
  void SetUp() override {
    // The namespace first: the server and the monitor started later live in it.
    network = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{{"t0", "10.9.3.1/24", {"10.9.3.20"}}});
    PNQT_REQUIRE_NAMESPACE(*network);
    sim::NetConfig config;
    config.address = ipv4("10.9.3.20");
    config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x93};
    config.device.identity.vendorId = 0x0ABC;
    config.device.identity.productId = 0x0005;
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(device->start(), "");
    ASSERT_NO_FATAL_FAILURE(prepare());
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0));
    ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0ABC0005, 0));
    // The network transport names the device's port after its installed model.
    HKEY model = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Corvexa\\Zpt\\Local\\Sablequist\\Runtime", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &model, nullptr),
              ERROR_SUCCESS);
    const DWORD id = 0x0ABC0005;
    const char name[] = "Sablequist R7430";
    RegSetValueExA(model, "DefaultModelId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof id);
    RegSetValueExA(model, "DefaultModelName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof name);
    RegCloseKey(model);
    for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
      ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", std::string("DOV3") + kind, 1, 0));
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "HidUdpPort", 19493, 0));
    ASSERT_EQ(api.QmxDiscovery(clientId, "DOV3", ""), 0u);
    port = printerPort("DOV3");
    ASSERT_FALSE(port.empty()) << handles.size() << " printers";
    ASSERT_TRUE(installPrinter("Sablequist R7430 Network", port, "Sablequist R7430 Net"));
  }

  void TearDown() override {
    MonitorRoadTest::TearDown();
    device.reset();
    network.reset();
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::unique_ptr<sim::NetDevice> device;
  std::string port;
};

TEST_F(Dov3MonitorRoadTest, ASessionRequestIsANetworkRecordThatHoldsTheScannerUntilTheEndCode) {
  ASSERT_NO_FATAL_FAILURE(startMonitor());
  const std::size_t scansBefore = device->count("opens.scan");
  device->queueHidReport(kSessionStart);
  ASSERT_TRUE(waitForRundllCalls(1)) << scanLogText();
  const std::string number = onlyNumber();
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(rundllRequests(), std::vector<std::string>{"pnqtafcn.dll\tDeviceMonitorRequest\t" + number});
  const DEVMON_REQUEST_DATA record = recordOf(waitingRequests().begin()->second);
  EXPECT_EQ(record.Request, 1);
  EXPECT_EQ(record.TransportType, 1);
  EXPECT_STREQ(record.FriendlyName, "Sablequist R7430 Network");
  EXPECT_EQ(record.DPI.x, 150);
  ASSERT_TRUE(device->waitFor([&] { return device->count("opens.scan") == scansBefore + 1; }, kBound));
  EXPECT_EQ(device->count("closes.scan"), 0u) << "the session holds the scanner";

  device->queueHidReport(kSessionEnd);
  ASSERT_TRUE(device->waitFor([&] { return device->count("closes.scan") == 1; }, kBound)) << scanLogText();
  EXPECT_EQ(device->count("opens.scan"), scansBefore + 1) << "the scanner was opened once";
  EXPECT_EQ(waitingRequests().size(), 1u) << "an end writes no record";
  EXPECT_NE(scanLogText().find("Ending Session for Port: " + port), std::string::npos);
}

}  // namespace
