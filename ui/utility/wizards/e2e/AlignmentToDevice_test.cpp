// End to end: an alignment run from the utility library's alignment topic.
// The host's part is played by the host double, which carries the
// library's device actions out with the client library (server, service
// library and USB simulator behind it): the alignment pattern the edition
// names is printed from the host's folder of print files and reaches the
// device byte for byte, and the values the person types reach the device
// in the host's alignment packet.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "server/testing/ComTestSetup.h"
#include "sim/Packets.h"
#include "sim/SimDevice.h"
#include "ui/testing/DeviceHost.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/testing/UtilityHostRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::DeviceHost;
using ui::testing::HostDouble;
using utility_testing::UtilityHostRecords;

using NoArguments = INT (*)();

constexpr std::uint32_t kPort = 3;
constexpr DWORD kPrinter = 0x2000 | kPort;
// Where the host keeps the print files it is asked to send.
constexpr const char* kPrintFiles = "C:\\PnqtHost\\";
// The host's own packet for the alignment record: a reply is asked for.
constexpr std::uint8_t kAlignmentFlags = 0x10;
constexpr std::uint8_t kAlignmentCommand = 0xE4;

// The alignment records the host was asked to send.
std::mutex hostLock;
std::vector<ALIGNINFO> alignmentsSent;

// The record as the host's packet carries it: the type and the seventeen
// values, each 32 bits big-endian.
sim::Bytes alignmentPayload(const ALIGNINFO& record) {
  const DWORD fields[] = {record.iAlignmentType, record.iAlign1,  record.iAlign2,  record.iAlign3,  record.iAlign4,
                          record.iAlign5,        record.iAlign6,  record.iAlign7,  record.iAlign8,  record.iAlign9,
                          record.iAlign10,       record.iAlign11, record.iAlign12, record.iAlign13, record.iAlign14,
                          record.iAlign15,       record.iAlign16, record.iAlign17};
  sim::Bytes payload;
  for (DWORD field : fields)
    for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<std::uint8_t>(field >> shift));
  return payload;
}

void sendAlignment(DeviceHost& deviceHost, const ALIGNINFO& record) {
  {
    std::lock_guard lock(hostLock);
    alignmentsSent.push_back(record);
  }
  deviceHost.exchange(sim::npa::packet(kAlignmentFlags, kAlignmentCommand, alignmentPayload(record)));
}

class AlignmentToDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_testing::registerServer());
    ASSERT_TRUE(com_testing::useUsbTransport());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ASSERT_TRUE(host.loaded());
    // The host's thread calls the client library too.
    host.onHostThread([] { return static_cast<int>(CoInitializeEx(nullptr, COINIT_MULTITHREADED)); });
    alignmentsSent.clear();
    // The host: device actions through the client library, everything
    // else (the status script, the record of calls) as the host double does.
    deviceHost->serve(host, {CBOpenSession, CBCloseSession, CBSendFile});
    host.setAction(CBSendAlignment, [this](void* data, std::int32_t, std::int32_t) {
      if (data) sendAlignment(*deviceHost, *static_cast<ALIGNINFO*>(data));
      return 1;
    });
  }
  void TearDown() override {
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
    EXPECT_EQ(deviceHost->closeSession(), 0u);
    deviceHost.reset();
    host.onHostThread([] {
      CoUninitialize();
      return 1;
    });
    device.reset();
    CoUninitialize();
  }
  // The pattern file in the host's folder.
  static sim::Bytes writePrintFile(const std::string& name) {
    sim::Bytes pattern;
    const char* header = "\x1B%-12345X@PJL ENTER LANGUAGE=ALIGN\r\n";
    pattern.assign(header, header + std::strlen(header));
    for (int i = 0; i < 10000; ++i) pattern.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    CreateDirectoryA(kPrintFiles, nullptr);
    HANDLE file = CreateFileA((kPrintFiles + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    DWORD written = 0;
    WriteFile(file, pattern.data(), static_cast<DWORD>(pattern.size()), &written, nullptr);
    CloseHandle(file);
    return written == pattern.size() ? pattern : sim::Bytes{};
  }
  // The simulated device on its port, found and opened by the host.
  void plugInDevice() {
    sim::Config config;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "AIO0003";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_EQ(deviceHost->discover(), 0u);
    ASSERT_EQ(deviceHost->openSession(), 0u);
  }
  bool printed(const sim::Bytes& pattern) {
    return device->waitFor(
        [&] {
          const sim::Bytes data = device->printData();
          return std::search(data.begin(), data.end(), pattern.begin(), pattern.end()) != data.end();
        },
        30s);
  }
  HWND control(HWND sheet, int id) {
    Query query;
    query.parent = sheet;
    query.id = id;
    return ui.find(query);
  }
  bool retype(HWND sheet, int id, const std::string& value) {
    HWND edit = control(sheet, id);
    if (!edit || !ui.focusOn(edit)) return false;
    ui.pressKey(edit, VK_END);
    for (int i = 0; i < 3; ++i) ui.pressKey(edit, VK_BACK);
    return ui.type(edit, value);
  }

  std::unique_ptr<DeviceHost> deviceHost = std::make_unique<DeviceHost>(kPrinter, kPrintFiles);
  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg", 30000};
  std::unique_ptr<sim::SimDevice> device;
  UiDriver ui{30000};
};

TEST_F(AlignmentToDeviceTest, ThePatternReachesTheDeviceByteForByteAndTheTypedValuesFollowIt) {
  // The demo edition: automatic alignment offered, its file names as given.
  const sim::Bytes pattern = writePrintFile("pnqtalgn.out");
  ASSERT_FALSE(pattern.empty());
  ASSERT_NO_FATAL_FAILURE(plugInDevice());

  // A colour and a black cartridge.
  UtilityHostRecords records(80, 48);
  std::strcpy(records.port.SerialNumber, "AIO0003");
  host.pushStatus({1, 0, 0, records.ink, records.align});
  ASSERT_EQ(records.open(host, "Office Printer", 304), 1);
  HWND sheet = ui.waitFor(Query::ofText("Align the cartridges"));
  ASSERT_NE(sheet, nullptr);

  // The person chooses the manual way and prints.
  ASSERT_TRUE(ui.click(control(sheet, 6143)));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(sheet, 6143)) == BST_CHECKED; }));
  ASSERT_TRUE(ui.click(control(sheet, 6001)));
  ASSERT_TRUE(printed(pattern));
  EXPECT_EQ(device->count("jobs"), 1u);

  // The values of the printed page, typed in and sent.
  HWND first = ui.waitFor([&] {
    Query query;
    query.parent = sheet;
    query.id = 1096;
    return query;
  }());
  ASSERT_NE(first, nullptr);
  const std::pair<int, const char*> typed[] = {{1096, "7"}, {1099, "8"}, {1098, "10"}, {1097, "12"}};
  for (const auto& [id, value] : typed) ASSERT_TRUE(retype(sheet, id, value)) << id;
  ASSERT_TRUE(ui.click(control(sheet, 6090)));
  EXPECT_TRUE(ui.waitUntilGone(sheet));

  ALIGNINFO expected{};
  expected.iAlign1 = 7;
  expected.iAlign2 = 8;
  expected.iAlign5 = 10;
  expected.iAlign6 = 12;
  expected.iAlign3 = 10;
  expected.iAlign4 = 12;
  const sim::Bytes packet = sim::npa::packet(kAlignmentFlags, kAlignmentCommand, alignmentPayload(expected));
  ASSERT_TRUE(device->waitFor(
      [&] {
        const auto requests = device->npaRequests();
        return std::find(requests.begin(), requests.end(), packet) != requests.end();
      },
      30s));
  {
    std::lock_guard lock(hostLock);
    EXPECT_EQ(deviceHost->errors(), std::vector<DWORD>{});
    ASSERT_EQ(alignmentsSent.size(), 1u);
    EXPECT_EQ(std::memcmp(&alignmentsSent.front(), &expected, sizeof expected), 0);
  }
  // The session closed and the library ended.
  ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  std::vector<std::int32_t> codes;
  for (const auto& call : host.calls()) codes.push_back(call.code);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBCloseSession), 1);
  EXPECT_EQ(codes.back(), CBNotifyXKUClosed);
}

TEST_F(AlignmentToDeviceTest, ThePostInstallWizardsPatternReachesTheDevice) {
  // An edition that aligns automatically: the first page of the wizard
  // that finishes an installation prints the printer's own pattern.
  const ui::testing::OptionLibrary edition("pnqtjswr.dll", {ui::testing::number("IDO_SUPPORT_AUTOALIGNMENT", 1),
                                                            ui::testing::text("IDO_INSTALL_MUTEX", "PnqtInstallMutex"),
                                                            ui::testing::text("IDO_DEFAULTSTRING", "Default")});
  const sim::Bytes pattern = writePrintFile("pnqtaual.out");
  ASSERT_FALSE(pattern.empty());
  ASSERT_NO_FATAL_FAILURE(plugInDevice());

  // A colour and a black cartridge, the ones the printer knows: no
  // cartridge check before the wizard.
  UtilityHostRecords records(80, 48);
  std::strcpy(records.port.SerialNumber, "AIO0003");
  records.ink.iPhysCartID1 = records.ink.iLogCartID1;
  records.ink.iPhysCartID2 = records.ink.iLogCartID2;
  host.pushStatus({1, 0, 0, records.ink, records.align});
  ASSERT_EQ(records.open(host, "Office Printer", 400), 1);
  HWND sheet = ui.waitFor(Query::ofText("Printer software setup"));
  ASSERT_NE(sheet, nullptr);
  HWND box = ui.waitFor([&] {
    Query query;
    query.parent = sheet;
    query.id = 6052;
    return query;
  }());
  ASSERT_NE(box, nullptr);
  if (ui.checkState(box) != BST_CHECKED) {
    ASSERT_TRUE(ui.click(box));
  }
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_CHECKED; }));
  ASSERT_TRUE(ui.click(control(sheet, 6000)));
  ASSERT_TRUE(printed(pattern));
  EXPECT_EQ(device->count("jobs"), 1u);
  {
    std::lock_guard lock(hostLock);
    EXPECT_EQ(deviceHost->errors(), std::vector<DWORD>{});
    EXPECT_TRUE(alignmentsSent.empty());
  }
  // The wizard ends by its Close button; the session closes with it.
  HWND exit = ui.waitFor([&] {
    Query query;
    query.parent = sheet;
    query.id = 6001;
    return query;
  }());
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(ui.click(exit));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  std::vector<std::int32_t> codes;
  for (const auto& call : host.calls()) codes.push_back(call.code);
  EXPECT_GE(std::count(codes.begin(), codes.end(), CBCloseSession), 1);
}

}  // namespace
