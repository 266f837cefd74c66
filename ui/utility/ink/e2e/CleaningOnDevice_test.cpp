// The cleaning road end to end: the host program's part is played by the
// host double, which opens the utility library for topic 305 and carries
// out its device callbacks with the client library (server, service
// library and USB simulator behind it), as the host does: a session is the
// printer opened, a file sent is a print job of the host's file of that
// name. The device receives each cleaning file, the cleaning command and
// its test pattern, byte for byte; a device unplugged after the first pass
// makes the second fail: the wizard ends with its error, the session closed.
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "server/testing/ComTestSetup.h"
#include "sim/SimDevice.h"
#include "ui/testing/DeviceHost.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::DeviceHost;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr std::uint32_t kPort = 3;
constexpr DWORD kPrinter = 0x2000 | kPort;
constexpr std::int32_t kOpenSession = 7, kCloseSession = 8, kSendFile = 2, kClosed = 6;

// The host's cleaning file: the service command that cleans the nozzles,
// then the test pattern printed after it.
std::string cleaningFile() {
  std::string bytes =
      "\x1b"
      "E\x1b*o5W";
  bytes += std::string("\x0d\x01\x00\x00\x01", 5);
  for (int row = 0; row < 96; ++row) {
    bytes += "\x1b*b64W";
    for (int column = 0; column < 64; ++column) bytes += static_cast<char>((row * 7 + column * 13) & 0xFF);
  }
  bytes +=
      "\x1b"
      "E";
  return bytes;
}

std::size_t countOf(const sim::Bytes& data, const std::string& text) {
  const sim::Bytes part(text.begin(), text.end());
  std::size_t count = 0;
  for (auto at = data.begin();; ++at) {
    at = std::search(at, data.end(), part.begin(), part.end());
    if (at == data.end()) return count;
    ++count;
  }
}

class CleaningOnDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_testing::registerServer());
    ASSERT_TRUE(com_testing::useUsbTransport());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ASSERT_TRUE(host.loaded());
    ASSERT_TRUE(platform::testing::writeText("C:\\pnqtcln.out", cleaningFile()));

    sim::Config config;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "AIO0003";
    device = std::make_unique<sim::SimDevice>(config);
    // The cleaning file is bare data, without a driver's end of job: the
    // service flushes the device with NUL blocks until it acknowledges the
    // cancel, as a device does after a few (unacknowledged, the flush runs
    // its whole course of 256 blocks, some thirteen seconds a pass).
    device->setCancelAcknowledgeAfter(2);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_EQ(deviceHost->discover(), 0u);
    deviceHost->serve(host, {kOpenSession, kCloseSession, kSendFile});

    port.iPortType = 3;
    port.iBidiLevel = 2;
    std::strcpy(port.SerialNumber, "AIO0003");
    ink.InkStyle = 2;
    ink.iLogCartID1 = ink.iPhysCartID1 = 80;
    ink.iLogCartID2 = ink.iPhysCartID2 = 48;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    host.pushStatus({1, 0, 0, ink, {}});
  }
  void TearDown() override {
    host.onHostThread([this] { return host.entry<NoArguments>("XKUTerminateNow")(); });
    EXPECT_EQ(deviceHost->closeSession(), 0u);
    deviceHost.reset();
    device.reset();
    CoUninitialize();
  }

  int init(int topic) {
    return host.onHostThread([&] {
      return host.entry<InitFunction>("XKUInit")("Office Printer", topic, &status, &port, &HostDouble::callback);
    });
  }
  HWND button(HWND wizard, int id) { return ui.waitFor(Query::ofClass("Button").in(wizard).withId(id)); }
  // The device has taken `jobs` jobs whole (with the end-of-job blocks the
  // service sends after each).
  bool received(std::size_t jobs) {
    return device->waitUntil([jobs](const sim::SimDevice& d) { return d.count("jobs") >= jobs; },
                             std::chrono::seconds(20));
  }

  // The host's part: a session is the printer opened for the library, a
  // file is printed from the host's folder.
  std::unique_ptr<DeviceHost> deviceHost = std::make_unique<DeviceHost>(kPrinter, "C:\\");
  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg", 30000};
  // The carrier of a colour and a black cartridge in the demo edition's
  // print style.
  OptionLibrary options{"pnqtjswr.dll", {number("IDO_PRINTSTYLE", 2), number("IDO_PRINTHEADFORMAT", 1)}};
  std::unique_ptr<sim::SimDevice> device;
  UiDriver ui{30000};
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
};

TEST_F(CleaningOnDeviceTest, BothCleaningPassesReachTheDeviceByteForByteAndTheSessionCloses) {
  const std::string file = cleaningFile();
  ASSERT_EQ(init(305), 1);
  HWND wizard = ui.waitFor(Query::ofText("Clean and test"));
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(ui.click(button(wizard, 6001)));
  ASSERT_NE(button(wizard, 6024), nullptr);
  ASSERT_TRUE(received(1));
  EXPECT_EQ(countOf(device->printData(), file), 1u);

  ASSERT_TRUE(ui.click(button(wizard, 6000)));
  ASSERT_TRUE(received(2));
  ASSERT_TRUE(ui.click(button(wizard, 6024)));
  EXPECT_TRUE(ui.waitUntilGone(wizard));
  ASSERT_TRUE(host.waitForCall(kClosed));
  EXPECT_EQ(countOf(device->printData(), file), 2u);
  EXPECT_FALSE(deviceHost->sessionOpen());
}

TEST_F(CleaningOnDeviceTest, ADeviceUnpluggedAfterTheFirstPassEndsTheWizardWithItsErrorAndClosesTheSession) {
  const std::string file = cleaningFile();
  ASSERT_EQ(init(305), 1);
  HWND wizard = ui.waitFor(Query::ofText("Clean and test"));
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(ui.click(button(wizard, 6001)));
  ASSERT_NE(button(wizard, 6024), nullptr);
  ASSERT_TRUE(received(1));

  device->unplug();
  ASSERT_TRUE(ui.click(button(wizard, 6000)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box),
            "The printer did not take the cleaning. Check the printer and the connection, then start the cleaning "
            "again.");
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(wizard));
  ASSERT_TRUE(host.waitForCall(kClosed));
  std::vector<std::int32_t> ending;
  for (const auto& call : host.calls()) ending.push_back(call.code);
  ASSERT_GE(ending.size(), 2u);
  EXPECT_EQ(std::vector<std::int32_t>(ending.end() - 2, ending.end()), (std::vector<std::int32_t>{8, 6}));
  EXPECT_FALSE(deviceHost->sessionOpen());
  // Only the first pass arrived whole.
  EXPECT_EQ(countOf(device->printData(), file), 1u);
}

}  // namespace
