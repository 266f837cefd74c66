// The HID report listener and the HID session against simulated devices in
// a private network (the devices send their reports from the fixed DOV3
// port, so the test needs a namespace of its own).
#include "transports/dov3/hid/Dov3HidReportListener.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/testing/CommonTesting.h"
#include "platform/kernel/kernel.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/core/Dov3ConnectionLookup.h"
#include "transports/dov3/datagram/Dov3UdpListener.h"
#include "transports/dov3/hid/Dov3ConnectionOpener.h"
#include "transports/dov3/hid/Dov3HidReportLayer.h"
#include "transports/dov3/hid/Dov3HidSession.h"
#include "transports/dov3/identity/HostAdapterAddress.h"
#include "transports/dov3/testing/ComponentProbe.h"
#include "transports/dov3/testing/SimDevices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace std::chrono_literals;
using namespace dov3::testing;
using platform::net::testing::NetStage;

namespace {

constexpr DWORD kHidPort = 19410;

std::string deviceText(std::uint32_t address, DWORD handle) {
  std::string text;
  setStringProperty(text, PropertyKey::Device, "CpdHid");
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  setLongProperty(text, PropertyKey::IpPort, 9100);
  setLongProperty(text, PropertyKey::Handle, static_cast<LONG>(handle));
  return text;
}

// A device's HID connection as far as this Part builds it: the session on
// top of the report layer, with the core's HID device above.
struct HidChain {
  explicit HidChain(const std::string& text) : session(text), layer(text) {
    session.setPeer(0, &core);
    session.setPeer(1, &layer);
    layer.setPeer(0, &session);
    layer.setPeer(1, &lower);
    lower.setPeer(0, &layer);
  }
  ComponentProbe core;
  Dov3HidSession session;
  Dov3HidReportLayer layer;
  ComponentProbe lower;  // stands for the ESC and DOV3 layers of the HID channel
};

// The connection manager's answer to "is there a scanner connection".
struct ScannerConnections : Dov3ConnectionLookup {
  LinkedComponent* findConnection(const std::string&, const std::string&) override { return nullptr; }
  bool hasConnection(const std::string& text, const std::string& kind) override {
    std::string device;
    getStringProperty(text, PropertyKey::Device, device);
    return scanner && kind == "bidi" && device == "CpdScanner";
  }
  void releaseConnection(LinkedComponent*) override {}
  bool scanner = false;
};

class Dov3HidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (stage.skipped()) GTEST_SKIP() << stage.skip;
    ASSERT_TRUE(stage.failure.empty()) << stage.failure;
    Localize::createInstance(nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "HidUdpPort", kHidPort, 0));
    Dov3UdpListener::startWait = 0;
    Dov3HidReportListener::watchInterval = 100;
    Dov3ConnectionLookup::set(&lookup);
  }
  void TearDown() override {
    Dov3HidReportListener::destroyInstance();
    Dov3HidReportListener::registrationWait = 4000;
    NetBiosLibrary::destroyInstance();
    IpHelperLibrary::destroyInstance();
    Dov3ConnectionLookup::set(nullptr);
  }
  std::unique_ptr<sim::NetDevice> startDevice(std::uint32_t address, sim::NetFault fault = {}) {
    auto device = std::make_unique<sim::NetDevice>(simConfig(stage, 0ms, address));
    device->setFault(fault);
    EXPECT_EQ(device->start(), "");
    return device;
  }

  NetStage stage{true};
  ScannerConnections lookup;
};

TEST_F(Dov3HidTest, RegistersWithTheBuiltInPinAndDeliversTheDevicesReports) {
  auto device = startDevice(stage.device);
  HidChain chain(deviceText(stage.device, 0x4801));
  ASSERT_EQ(chain.session.open(), 0);
  const auto registrations = device->registrations();
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_TRUE(registrations[0].registering);
  EXPECT_EQ(registrations[0].pin, "9137");
  EXPECT_EQ(registrations[0].uniqueId.size(), 6u);
  EXPECT_LE(registrations[0].pcName.size(), 15u);
  EXPECT_EQ(chain.lower.opens(), 0) << "without a scanner connection the HID channel stays closed";
  std::string recorded;
  EXPECT_TRUE(QmxSettings().getString("Dov3\\RegisteredHids\\", "18433", recorded, 0));
  EXPECT_EQ(recorded, deviceText(stage.device, 0x4801));

  const Bytes report = {0xA5, 0x00, 0x04, 0x40, 0xF1, 0x01, 0x02};
  device->queueHidReport(report);
  ASSERT_TRUE(chain.core.waitFor([&] { return !chain.core.accepted().empty(); }));
  EXPECT_EQ(chain.core.accepted().front(), report);
}

// The PIN is the one the service library's setting names.
TEST_F(Dov3HidTest, ThePinComesFromTheServiceLibrarysSetting) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setString("Settings\\", "DefaultPinNumber", "4321", 1));
  auto device = startDevice(stage.device);
  HidChain chain(deviceText(stage.device, 0x4801));
  ASSERT_EQ(chain.session.open(), 0);
  ASSERT_EQ(device->registrations().size(), 1u);
  EXPECT_EQ(device->registrations()[0].pin, "4321");
}

// Two devices report at once; one of them sends frames cut short. Each
// device's reports are reassembled on their own: the other's reach their
// receiver whole.
TEST_F(Dov3HidTest, ReportsOfTwoDevicesAreReassembledApart) {
  sim::NetFault cut;
  cut.cut = 12;  // header and three bytes of the payload
  auto broken = startDevice(stage.device, cut);
  auto good = startDevice(stage.otherDevice);
  HidChain brokenChain(deviceText(stage.device, 0x4801));
  HidChain goodChain(deviceText(stage.otherDevice, 0x4802));
  // The cut device's registration answer is cut as well: no answer.
  EXPECT_EQ(brokenChain.session.open(), ERROR_TIMEOUT);
  ASSERT_EQ(goodChain.session.open(), 0);
  // The cut device registered the host all the same and sends cut reports.
  ASSERT_EQ(broken->registrations().size(), 1u);
  const Bytes first = {0xA5, 0x00, 0x03, 0x40, 0xF1, 0x11};
  const Bytes second = {0xA5, 0x00, 0x03, 0x40, 0xF1, 0x22};
  broken->queueHidReport(Bytes(40, 0x33));
  good->queueHidReport(first);
  broken->queueHidReport(Bytes(40, 0x44));
  good->queueHidReport(second);
  ASSERT_TRUE(goodChain.core.waitFor([&] { return goodChain.core.accepted().size() >= 2; }));
  EXPECT_EQ(goodChain.core.accepted(), (std::vector<Bytes>{first, second}));
  EXPECT_TRUE(brokenChain.core.accepted().empty());

}

// A registered device whose HID connection does not exist (no receiver):
// its reports are dropped, the other device's still arrive.
TEST_F(Dov3HidTest, AReportFromASourceWithoutReceiverIsDropped) {
  auto stranger = startDevice(stage.device);
  auto known = startDevice(stage.otherDevice);
  HidChain chain(deviceText(stage.otherDevice, 0x4802));
  Dov3HidReportListener* listener = Dov3HidReportListener::getInstance();
  ASSERT_EQ(listener->registerHost(deviceText(stage.device, 0x4801)), 0);
  ASSERT_EQ(chain.session.open(), 0);
  const Bytes report = {0xA5, 0x00, 0x03, 0x40, 0xF1, 0x55};
  stranger->queueHidReport(report);
  ASSERT_TRUE(stranger->waitFor([&] { return stranger->count("hidReports") == 1; }, 10s));
  known->queueHidReport(report);
  ASSERT_TRUE(chain.core.waitFor([&] { return !chain.core.accepted().empty(); }));
  EXPECT_EQ(chain.core.accepted().size(), 1u);
  EXPECT_EQ(listener->receiverCount(), 1u);
}

// The request word of a registration the device received.
DWORD requestWordOf(const sim::NetReceived& datagram) {
  const Bytes& bytes = datagram.bytes;
  return bytes.size() < 16 ? 0 : DWORD{bytes[12]} << 24 | DWORD{bytes[13]} << 16 | DWORD{bytes[14]} << 8 | bytes[15];
}

// Every device answers on the one socket of the listener: a registration
// is completed only by the reply of the device asked, to that very
// request. Another device's tickle, signal and register replies (even with
// this request's word), and the asked device's late reply to its earlier
// registration, leave it unanswered; the device's own reply completes it.
TEST_F(Dov3HidTest, ARegistrationIsAnsweredOnlyByTheDeviceAskedAndToThatRequest) {
  Dov3HidReportListener::registrationWait = 1500;
  sim::NetFault silent;
  silent.silent = true;
  auto asked = startDevice(stage.device, silent);
  auto other = startDevice(stage.otherDevice);
  Dov3HidReportListener* listener = Dov3HidReportListener::getInstance();
  const std::string text = deviceText(stage.device, 0x4801);
  auto registration = [&](std::size_t received, const std::function<void(DWORD word)>& answer) {
    DWORD result = 0;
    std::thread registering([&] { result = listener->registerHost(text); });
    const bool reached = asked->waitFor([&] { return asked->received().size() == received; }, 10s);
    if (reached) answer(requestWordOf(asked->received().back()));
    registering.join();
    EXPECT_TRUE(reached);
    return result;
  };
  DWORD earlier = 0;
  EXPECT_EQ(registration(1, [&](DWORD word) { earlier = word; }), ERROR_TIMEOUT) << "the device is silent";
  EXPECT_EQ(registration(2,
                         [&](DWORD word) {
                           EXPECT_NE(word, earlier);
                           const std::vector<Bytes> strangers = {streamFrame({}), message(1, 2, word, 3, {}),
                                                                 message(1, 2, word, 0x80000004, {0, 0, 0, 0})};
                           for (const Bytes& datagram : strangers) other->sendDatagram(stage.host, kHidPort, datagram);
                           asked->sendDatagram(stage.host, kHidPort, message(1, 2, earlier, 0x80000004, {0, 0, 0, 0}));
                         }),
            ERROR_TIMEOUT);
  EXPECT_EQ(registration(3,
                         [&](DWORD word) {
                           asked->sendDatagram(stage.host, kHidPort, message(1, 2, word, 0x80000004, {0, 0, 0, 0}));
                         }),
            0u);
  EXPECT_EQ(other->count("registrations"), 0u);
}

TEST_F(Dov3HidTest, AChangedPcNameRegistersAgainWithEveryDevice) {
  auto first = startDevice(stage.device);
  auto second = startDevice(stage.otherDevice);
  HidChain a(deviceText(stage.device, 0x4801));
  HidChain b(deviceText(stage.otherDevice, 0x4802));
  ASSERT_EQ(a.session.open(), 0);
  ASSERT_EQ(b.session.open(), 0);
  QmxSettings settings;
  std::string hostInfo;
  ASSERT_TRUE(settings.getString("Settings\\", "HostInfo", hostInfo, 1));
  setStringProperty(hostInfo, PropertyKey::PcName, "RENAMEDHOSTWITHALONGNAME");
  ASSERT_TRUE(settings.setString("Settings\\", "HostInfo", hostInfo, 1));
  for (auto* device : {first.get(), second.get()}) {
    ASSERT_TRUE(device->waitFor([&] { return device->registrations().size() >= 2; }, 10s));
    EXPECT_EQ(device->registrations()[1].pcName, "RENAMEDHOSTWITH") << "cut to 15 characters";
  }
}

TEST_F(Dov3HidTest, UnregisterAllReachesEveryRecordedDevice) {
  auto first = startDevice(stage.device);
  auto second = startDevice(stage.otherDevice);
  Dov3HidReportListener* listener = Dov3HidReportListener::getInstance();
  ASSERT_EQ(listener->registerHost(deviceText(stage.device, 0x4801)), 0);
  ASSERT_EQ(listener->registerHost(deviceText(stage.otherDevice, 0x4802)), 0);
  EXPECT_EQ(listener->unregisterAll(), 0);
  for (auto* device : {first.get(), second.get()}) {
    ASSERT_EQ(device->registrations().size(), 2u);
    EXPECT_FALSE(device->registrations()[1].registering);
  }
}

TEST_F(Dov3HidTest, ARegistrationWithoutAddressIsNotSentAndWithoutHandleIsNothing) {
  auto device = startDevice(stage.device);
  Dov3HidReportListener* listener = Dov3HidReportListener::getInstance();
  std::string noAddress;
  setLongProperty(noAddress, PropertyKey::Handle, 0x4801);
  EXPECT_EQ(listener->registerHost(noAddress), ERROR_INVALID_PARAMETER);
  std::string noHandle = deviceText(stage.device, 1);
  setLongProperty(noHandle, PropertyKey::Handle, 0);
  noHandle.clear();
  setLongProperty(noHandle, PropertyKey::IpAddress, static_cast<LONG>(stage.device));
  setLongProperty(noHandle, PropertyKey::IpPort, 9100);
  EXPECT_EQ(listener->registerHost(noHandle), 0);
  EXPECT_EQ(device->count("registrations"), 0u);
}

// With every log level on, the registration's traces are written and the
// PIN is nowhere in the log, in text or in hexadecimal.
TEST_F(Dov3HidTest, ThePinIsNeverLogged) {
  common_testing::setLoggerValue("startLog", 1);
  common_testing::setLoggerValue("All", 0xFFFFFFFF);
  BasicLogger::createInstance();
  const std::string logFile = BasicLogger::getInstance()->getLogFilePath();
  QmxSettings settings;
  ASSERT_TRUE(settings.setString("Settings\\", "DefaultPinNumber", "4387", 1));
  auto device = startDevice(stage.device);
  {
    HidChain chain(deviceText(stage.device, 0x4801));
    ASSERT_EQ(chain.session.open(), 0);
    device->queueHidReport({0xA5, 0x00, 0x03, 0x40, 0xF1, 0x01});
    ASSERT_TRUE(chain.core.waitFor([&] { return !chain.core.accepted().empty(); }));
    EXPECT_EQ(Dov3HidReportListener::getInstance()->unregisterAll(), 0);
  }
  ASSERT_EQ(device->registrations().size(), 2u);
  EXPECT_EQ(device->registrations()[0].pin, "4387");
  Dov3HidReportListener::destroyInstance();
  BasicLogger::destroyInstance();
  const std::string log = common_testing::readFile(logFile);
  EXPECT_NE(log.find("Dov3HidReportListener::registerHost"), std::string::npos) << "the log is on";
  EXPECT_NE(log.find("report="), std::string::npos);
  for (const char* secret : {"4387", "34333837", "34 33 38 37"}) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// "Try later" from the device: the session's open returns 122 only after
// its pause; with a scanner connection the HID channel is opened, and the
// opener and closer visitors open and close it for the scan session.
TEST_F(Dov3HidTest, TheSessionWaitsAfterTryLaterAndOpensTheChannelOnlyWithAScanner) {
  auto config = simConfig(stage, 0ms);
  config.registerResult = 2;
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  HidChain chain(deviceText(stage.device, 0x4801));
  chain.session.retryLaterWait = 300;
  const DWORD start = GetTickCount();
  EXPECT_EQ(chain.session.open(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_GE(GetTickCount() - start, 300u);
  EXPECT_EQ(chain.lower.opens(), 0);
  chain.session.close();

  lookup.scanner = true;
  EXPECT_EQ(chain.session.open(), 0) << "the channel's open is the result";
  EXPECT_EQ(chain.lower.opens(), 1);
  Dov3ConnectionCloser closer;
  closer.setTarget(&chain.core);
  chain.session.doAccept(closer);
  EXPECT_EQ(chain.lower.closes(), 1);
  Dov3ConnectionOpener opener;
  opener.setTarget(&chain.core);
  chain.session.doAccept(opener);
  EXPECT_EQ(opener.getErrorCode(), 0);
  EXPECT_EQ(chain.lower.opens(), 2);
}

}  // namespace
