// The DOV3 discoverer against simulated devices in a private network: what
// one answer becomes, the configured and unconfigured devices, the port
// names, the search settings, and the rediscovery of one device.
#include "transports/dov3/discovery/Dov3Discoverer.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/Win32Exception.h"
#include "platform/net/testing/NetStage.h"
#include "service/model/events/Observer.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/connect/Dov3Visitors.h"
#include "transports/dov3/datagram/Dov3DiscoveryInfoVisitor.h"
#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/identity/Dov3DeviceHandles.h"
#include "transports/dov3/testing/ComponentProbe.h"
#include "transports/dov3/testing/SimDevices.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace std::chrono_literals;
using platform::net::testing::ipv4;
using platform::net::testing::NetStage;

namespace {

// Vendor 0x0ABC in the upper half and product 0x0005 in the lower, so a simulated device with
// these ids counts as the default model.
constexpr DWORD kDefaultModel = 0x0ABC0005;

// Keeps the texts in the order they were told, which lets a test see that configured devices come
// first. The lock covers updates from another thread than the one calling take.
class Recorder : public Observer {
 public:
  using Observer::doUpdate;
  void doUpdate(const std::string& text) override {
    std::lock_guard<std::mutex> hold(lock);
    texts.push_back(text);
  }
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> hold(lock);
    // Moving out leaves the member empty, so a second take sees just the texts told since the
    // first.
    return std::move(texts);
  }
  std::mutex lock;
  std::vector<std::string> texts;
};

LONG longOf(const std::string& text, const char* key) {
  // Starts from -1, a value no test expects. Callers cast addresses and masks back to ULONG, as
  // 0xFFFFFF00 reads as -256 here.
  LONG value = -1;
  getLongProperty(text, key, value);
  return value;
}

std::string stringOf(const std::string& text, const char* key) {
  std::string value = "(none)";
  getStringProperty(text, key, value);
  return value;
}

// Prepares the settings first, then the private network, then the discoverer with its recorder.
// The discovery client, the device handles and Localize are singletons, so TearDown ends them to
// keep targets, handles and the cached default model out of the next test.
class Dov3DiscovererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    QmxSettings settings;
    // The default model decides whether deviceTexts gives anything, and the three kinds below are
    // what a device of that model is reported as.
    ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", kDefaultModel, 0));
    for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
      ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", std::string("DOV3") + kind, 1, 0));
    stage = std::make_unique<NetStage>(true);
    PNQT_REQUIRE_STAGE(*stage);
    HcpDiscoveryClient::getInstance()->answerWait = 500;
    discoverer = std::make_unique<Dov3Discoverer>();
    discoverer->attach(&recorder);
  }

  void TearDown() override {
    // TearDown also runs when an ASSERT ended SetUp early, and then there may be no discoverer.
    if (discoverer) discoverer->detach(&recorder);
    discoverer.reset();
    // The devices were configured from the stage, so they go before it does.
    devices.clear();
    HcpDiscoveryClient::destroyInstance();
    Dov3DeviceHandles::destroyInstance();
    stage.reset();
    Localize::destroyInstance();
  }

  // Starts one simulated device and keeps it until TearDown. An ASSERT in a helper only leaves the
  // helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void startDevice(std::uint32_t address, sim::Mac mac, int port, std::uint16_t vendor, std::uint16_t product) {
    sim::NetConfig config = dov3::testing::simConfig(*stage, 0ms, address);
    config.mac = mac;
    config.printServerPort = port;
    config.device.identity.vendorId = vendor;
    config.device.identity.productId = product;
    devices.push_back(std::make_unique<sim::NetDevice>(config));
    ASSERT_EQ(devices.back()->start(), "");
  }

  std::unique_ptr<NetStage> stage;
  std::unique_ptr<Dov3Discoverer> discoverer;
  std::vector<std::unique_ptr<sim::NetDevice>> devices;
  Recorder recorder;
};

}  // namespace

TEST_F(Dov3DiscovererTest, ADeviceOfTheDefaultModelGivesOneRecordPerKindAndAnotherOnePrinter) {
  ASSERT_NO_FATAL_FAILURE(startDevice(stage->device, {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22}, 1, 0x0ABC, 0x0005));
  ASSERT_NO_FATAL_FAILURE(startDevice(stage->otherDevice, {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33}, 2, 0x1A2B, 0x3C4D));
  EXPECT_EQ(discoverer->doDiscover(""), 0);
  const auto texts = recorder.take();
  // Three kinds for the device of the default model and one printer for the other: 3 + 1 = 4.
  ASSERT_EQ(texts.size(), 4u);
  std::map<std::string, std::string> byKind;  // MAC + kind
  for (const auto& text : texts)
    byKind[stringOf(text, PropertyKey::Address) + stringOf(text, PropertyKey::Device)] = text;
  // Channels follow the kind: printer 1, scanner 2, HID 4. TCP ports follow the print-server port:
  // 9099 + 1 = 9100 and 9099 + 2 = 9101.
  const struct {
    const char* key;
    LONG channel, ipPort, usbPort;
    ULONG address;
  } cases[] = {
      {"0000AA11BB22CpdPrinter", 1, 9100, 1, stage->device},
      {"0000AA11BB22CpdScanner", 2, 9100, 1, stage->device},
      {"0000AA11BB22CpdHid", 4, 9100, 1, stage->device},
      {"0000AA11BB33CpdPrinter", 1, 9101, 2, stage->otherDevice},  // print-server port 2
  };
  for (const auto& c : cases) {
    ASSERT_EQ(byKind.count(c.key), 1u) << c.key;
    const std::string& text = byKind[c.key];
    EXPECT_EQ(stringOf(text, PropertyKey::Transport), "DOV3") << c.key;
    EXPECT_EQ(longOf(text, PropertyKey::ChannelId), c.channel) << c.key;
    EXPECT_EQ(longOf(text, PropertyKey::IpPort), c.ipPort) << c.key;
    EXPECT_EQ(longOf(text, PropertyKey::UsbPort), c.usbPort) << c.key;
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::IpAddress)), c.address) << c.key;
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::Subnet)), ipv4("10.9.0.0")) << c.key;
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::IpMask)), 0xFFFFFF00u) << c.key;
    // The mask drops the low 11 bits, so a handle from 0x4800 to 0x4FFF passes.
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::Handle)) & 0xFFFFF800u, 0x4800u) << c.key;
    // No model of these ids is installed: no port name.
    EXPECT_EQ(stringOf(text, PropertyKey::Portname), "") << c.key;
  }
  // One device, one handle: its kinds share it; the other device has its own.
  EXPECT_EQ(longOf(byKind["0000AA11BB22CpdPrinter"], PropertyKey::Handle),
            longOf(byKind["0000AA11BB22CpdHid"], PropertyKey::Handle));
  EXPECT_NE(longOf(byKind["0000AA11BB22CpdPrinter"], PropertyKey::Handle),
            longOf(byKind["0000AA11BB33CpdPrinter"], PropertyKey::Handle));
}

TEST_F(Dov3DiscovererTest, AnInstalledModelNamesTheConfiguredPrintersPort) {
  {
    RegistryKey model("Software\\Corvexa\\Zpt\\Local\\ModelX\\Runtime", true);
    // Vendor 0x1A2B and product 0x3C4D joined, the ids the simulated device below answers with.
    // They are not the default model's, so one printer text is expected.
    model.setValue("DefaultModelId", static_cast<DWORD>(0x1A2B3C4D));
    model.setValue("DefaultModelName", "Model X");
  }
  ASSERT_NO_FATAL_FAILURE(startDevice(stage->device, {0x00, 0x00, 0xAA, 0x12, 0xAB, 0x34}, 1, 0x1A2B, 0x3C4D));
  EXPECT_EQ(discoverer->doDiscover(""), 0);
  const auto texts = recorder.take();
  ASSERT_EQ(texts.size(), 1u);
  // The space becomes '_', then come the last six digits of 0000AA12AB34 and the USB port.
  EXPECT_EQ(stringOf(texts[0], PropertyKey::Portname), "Model_X_12AB34_P1");
}

TEST_F(Dov3DiscovererTest, WithoutADefaultModelNothingIsReported) {
  ASSERT_TRUE(QmxSettings().setLong("Runtime\\", "DefaultModelId", 0, 0));
  HcpDeviceRecord answer;
  // With a MAC in place the first check is passed, so the empty result comes from the missing
  // default model.
  answer.setMacAddress("0000AA11BB22");
  Localize::destroyInstance();
  Localize::createInstance(nullptr);  // the id is cached once read
  EXPECT_TRUE(discoverer->deviceTexts(answer).empty());
}

TEST_F(Dov3DiscovererTest, AnAnswerWithoutAMacNamesNoDevice) {
  HcpDeviceRecord answer;
  // The ids are those of the default model, so the missing MAC is what empties the result.
  answer.setVendorId(0x0ABC);
  answer.setProductId(0x0005);
  EXPECT_TRUE(discoverer->deviceTexts(answer).empty());
}

TEST_F(Dov3DiscovererTest, ConfiguredDevicesComeFirstAndAConfiguredOneReplacesItsUnconfiguredSelf) {
  auto text = [](const char* mac6, ULONG address, ULONG subnet) {
    std::string t;
    // Just the first character of mac6 is used, as the last byte of the MAC; it tells the devices
    // apart.
    const unsigned char mac[6] = {0, 0, 0xAA, 0x11, 0xBB, static_cast<unsigned char>(mac6[0])};
    setByteArrayProperty(t, PropertyKey::MacAddress, mac, 6);
    setLongProperty(t, PropertyKey::IpAddress, static_cast<LONG>(address));
    setLongProperty(t, PropertyKey::Subnet, static_cast<LONG>(subnet));
    setLongProperty(t, PropertyKey::IpMask, static_cast<LONG>(0xFFFFFF00));
    setLongProperty(t, PropertyKey::IpPort, 9100);
    setLongProperty(t, PropertyKey::PortId, 1);
    setLongProperty(t, PropertyKey::ChannelId, 1);
    return t;
  };
  const ULONG subnet = ipv4("192.168.1.0");
  discoverer->accept(text("\x01", 0, subnet));                     // unconfigured
  discoverer->accept(text("\x02", ipv4("192.168.1.10"), subnet));  // configured
  discoverer->accept(text("\x01", ipv4("192.168.1.11"), subnet));  // now configured
  discoverer->accept(text("\x02", ipv4("10.0.0.5"), subnet));      // stays configured
  discoverer->accept(text("\x03", ipv4("10.0.0.5"), subnet));      // unconfigured
  std::string noPortId = text("\x04", ipv4("192.168.1.12"), subnet);
  // Set to 0 first so that the element to cut has a known text.
  setLongProperty(noPortId, PropertyKey::PortId, 0);
  noPortId.erase(noPortId.find("<PortId>"), std::string("<PortId>0</PortId>").size());
  discoverer->accept(noPortId);  // dropped
  std::string noSubnet = text("\x05", ipv4("192.168.1.12"), subnet);
  // Cuts from Subnet to the end of the text, IpMask and the port properties with it. The three
  // properties that accept checks itself are added again below, so the exception comes from the
  // configured check behind them.
  noSubnet.erase(noSubnet.find("<Subnet>"));
  EXPECT_THROW(discoverer->accept(noSubnet + "<IpPort>9100</IpPort><PortId>1</PortId><ChannelId>1</ChannelId>"),
               Win32Exception);
  discoverer->notifyResults();
  const auto texts = recorder.take();
  std::vector<ULONG> addresses;
  for (const auto& t : texts) addresses.push_back(static_cast<ULONG>(longOf(t, PropertyKey::IpAddress)));
  // Both maps are in key order: the MAC ending in 01 comes before 02 among the configured ones,
  // then the unconfigured 03 follows.
  EXPECT_EQ(addresses, (std::vector<ULONG>{ipv4("192.168.1.11"), ipv4("192.168.1.10"), ipv4("10.0.0.5")}));
}

TEST_F(Dov3DiscovererTest, TheSearchSettingHasItsDefaultAndIsCheckedWhenSet) {
  char buffer[128] = {};
  DWORD needed = 0;
  // One byte short: the default has 59 characters and needs 60 with its terminator.
  EXPECT_EQ(discoverer->doGetDiscoveryDefaults(buffer, 59, &needed), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(needed, 60u);
  EXPECT_EQ(discoverer->doGetDiscoveryDefaults(buffer, sizeof buffer, &needed), 0);
  EXPECT_EQ(std::string(buffer), Dov3Discoverer::kDefaultSearch);
  std::string stored;
  // Asking for the defaults has stored them, although nothing was set before.
  EXPECT_TRUE(QmxSettings().getString("Dov3\\Settings\\", "Search", stored, 0));
  EXPECT_EQ(stored, Dov3Discoverer::kDefaultSearch);

  EXPECT_EQ(discoverer->doSetDiscoveryDefaults("<RemoteSubnets></RemoteSubnets>"), ERROR_INVALID_PARAMETER);
  const std::string search =
      "<LocalSubnet>0</LocalSubnet><RemoteSubnets>10.1.2.0:255.255.255.0;10.7.0.0:255.255.0.0</RemoteSubnets>";
  EXPECT_EQ(discoverer->doSetDiscoveryDefaults(search), 0);

  // The listed network twice: as given and as the one next to it; no local
  // one; the entry without its ';' is none.
  discoverer->getDiscoveryParameters();
  const auto networks = discoverer->getNetworks();
  std::vector<ULONG> keys;
  for (const auto& [key, text] : networks) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<ULONG>{ipv4("10.1.2.255"), ipv4("10.1.3.255")}));
  EXPECT_EQ(longOf(networks.begin()->second, PropertyKey::IpPort), 9100);

  // The discovery client asks the network twice the size besides the local ones.
  discoverer->startDiscovery();
  const auto targets = HcpDiscoveryClient::getInstance()->getTargets();
  EXPECT_EQ(targets.count(ipv4("10.1.3.255")), 1u);
  EXPECT_EQ(targets.count(ipv4("10.9.0.255")), 1u);
  EXPECT_EQ(targets.count(ipv4("10.7.255.255")), 0u);
}

// The addresses and subnets that a discovery's parameters name (as the
// port monitor's discovery dialog gives them) are asked in that run, each
// address as a network of its own; the client does not keep them for later
// runs, as it keeps the search setting's networks.
TEST_F(Dov3DiscovererTest, TheAskedAddressesAndSubnetsAreSearchedInThatRunOnly) {
  // The rows show that empty parts and subnets without ':' are left out, that the last subnet
  // needs no closing ';' here, and that subnets go ahead of addresses even when Address stands
  // first in the text.
  const struct {
    const char* parameters;
    const char* networks;
  } cases[] = {
      {"<Subnets>10.7.0.0:255.255.0.0;10.8.1.0:255.255.255.0</Subnets>",
       "10.7.0.0:255.255.0.0;10.8.1.0:255.255.255.0;"},
      {"<Address>10.9.0.20;;10.1.2.3</Address>", "10.9.0.20:255.255.255.255;10.1.2.3:255.255.255.255;"},
      {"<Address>10.1.2.3</Address><Subnets>10.7.0.0:255.255.0.0;no mask</Subnets>",
       "10.7.0.0:255.255.0.0;10.1.2.3:255.255.255.255;"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Dov3Discoverer::askedNetworks(c.parameters), c.networks) << c.parameters;

  ASSERT_NO_FATAL_FAILURE(startDevice(stage->device, {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22}, 1, 0x1A2B, 0x3C4D));
  EXPECT_EQ(discoverer->doDiscover("<Subnets>10.7.0.0:255.255.0.0</Subnets><Address>10.9.0.20</Address>"), 0);
  // One text, since the ids are not the default model's and the device is a printer alone, however
  // many of the asked networks reach it.
  EXPECT_EQ(recorder.take().size(), 1u);
  const auto targets = HcpDiscoveryClient::getInstance()->getTargets();
  // The local network stays among the targets; the subnet and the address of this run are gone
  // once it is over.
  EXPECT_EQ(targets.count(ipv4("10.9.0.255")), 1u);
  EXPECT_EQ(targets.count(ipv4("10.7.255.255")), 0u);
  EXPECT_EQ(targets.count(ipv4("10.9.0.20")), 0u);
}

TEST_F(Dov3DiscovererTest, RediscoveryReportsOnlyTheDeviceOfThatAddress) {
  ASSERT_NO_FATAL_FAILURE(startDevice(stage->device, {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22}, 1, 0x1A2B, 0x3C4D));
  ASSERT_NO_FATAL_FAILURE(startDevice(stage->otherDevice, {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33}, 1, 0x1A2B, 0x3C4D));
  EXPECT_EQ(discoverer->doDiscoverSpecific("<Device>CpdPrinter</Device>"), ERROR_INVALID_PARAMETER);
  std::string wanted;
  // Both devices are up for the search; the filter on Address then leaves the second one.
  setStringProperty(wanted, PropertyKey::Address, "0000AA11BB33");
  EXPECT_EQ(discoverer->doDiscoverSpecific(wanted), 0);
  const auto texts = recorder.take();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(static_cast<ULONG>(longOf(texts[0], PropertyKey::IpAddress)), stage->otherDevice);
  // Letter case counts here: the records carry upper-case MAC text.
  setStringProperty(wanted, PropertyKey::Address, "0000aa11bb33");
  EXPECT_EQ(discoverer->doDiscoverSpecific(wanted), 0);
  EXPECT_TRUE(recorder.take().empty());
}

namespace {

using dov3::testing::Bytes;
using dov3::testing::concat;
using dov3::testing::message;

// A device information reply: the 40-byte head (MAC, address), five
// leading payload bytes, seven cache bytes and the cache's fields.
Bytes deviceInfoReply(DWORD portId, DWORD channel, std::uint32_t address, const Bytes& fields) {
  const Bytes ids = {0x00,
                     0x00,
                     0xAA,
                     0x11,
                     0xBB,
                     0x22,
                     0x00,
                     0x00,
                     static_cast<unsigned char>(address >> 24),
                     static_cast<unsigned char>(address >> 16),
                     static_cast<unsigned char>(address >> 8),
                     static_cast<unsigned char>(address),
                     0,
                     0,
                     0,
                     0};
  // The payload has 5 + 7 bytes before the fields start, so the seven bytes of usbIds make it 19
  // long.
  return message(portId, channel, 0, 0x80000001, concat({ids, Bytes(5, 0x77), Bytes(7, 0), fields}));
}

}  // namespace

// A reply on a network's discovery connection comes up from the adapter as
// the discovery information visitor: the DOV3 layer reads the answering
// channel and makes the payload the device's cache, the discoverer (the
// connection's owner) gets the device's property text; a reply too short
// for its device information or its cache names no device.
TEST(Dov3DiscoveryInfoTest, AReplyOnADiscoveryConnectionFilesItsDeviceWithTheDiscoverer) {
  // This test has no fixture, so it makes and ends the singletons itself.
  Localize::createInstance(nullptr);
  // The last four bytes are vendor 0x1A2B and product 0x3C4D, high byte first.
  const Bytes usbIds = {0x00, 0x13, 0x04, 0x1A, 0x2B, 0x3C, 0x4D};
  const std::uint32_t inside = ipv4("10.9.0.20"), outside = ipv4("10.5.0.20");
  const Bytes whole = deviceInfoReply(1, 1, inside, usbIds);
  // Rows that are not recorded give just the first three members; the defaults fill the rest,
  // which is then not compared. Port id 2 leads to TCP port 9101 and port id 1 to 9100.
  const struct {
    const char* name;
    Bytes reply;
    bool recorded;
    const char* device = "";
    LONG ipPort = 0, portId = 0, channel = 0, vid = 0, pid = 0;
    bool configured = false;
  } cases[] = {
      {"printer on print-server port 2", deviceInfoReply(2, 1, inside, usbIds), true, "CpdPrinter", 9101, 2, 1, 0x1A2B,
       0x3C4D, true},
      {"scanner channel, port id 1", deviceInfoReply(1, 2, inside, usbIds), true, "CpdScanner", 9100, 1, 2, 0x1A2B,
       0x3C4D, true},
      {"channel 8 names no kind", deviceInfoReply(1, 8, inside, usbIds), true, "", 9100, 1, 8, 0x1A2B, 0x3C4D, true},
      {"a cache without the USB ids", deviceInfoReply(1, 1, inside, {0x00, 0x05, 0x01, 0x09}), true, "CpdPrinter", 9100,
       1, 1, 0, 0, true},
      {"an address outside the network", deviceInfoReply(1, 1, outside, usbIds), true, "CpdPrinter", 9100, 1, 1, 0x1A2B,
       0x3C4D, false},
      {"five payload bytes", message(1, 1, 0, 0x80000001, concat({Bytes(16, 0), Bytes(5, 0x77)})), false},
      {"shorter than its head", Bytes(whole.begin(), whole.begin() + 39), false},
  };
  for (const auto& c : cases) {
    // A new discoverer for each row, so no device of an earlier row is still filed.
    Dov3Discoverer discoverer;
    Recorder recorder;
    discoverer.attach(&recorder);
    Dov3Protocol protocol("");
    dov3::testing::ComponentProbe adapter;
    protocol.setName("discovery");
    // The protocol sits between the discoverer above (peer 0) and the adapter below (peer 1), so
    // the visitor passes through it on its way up.
    protocol.setPeer(0, &discoverer);
    protocol.setPeer(1, &adapter);
    Dov3DiscoveryInfoVisitor visitor(std::make_unique<Data>(c.reply.data(), static_cast<int>(c.reply.size())),
                                     ipv4("10.9.0.0"), 0xFFFFFF00, ipv4("10.9.0.255"), 9100);
    visitor.setTarget(&adapter);
    protocol.doAccept(visitor);
    // accept just files the device; notifyResults is what tells the recorder.
    discoverer.notifyResults();
    const auto texts = recorder.take();
    discoverer.detach(&recorder);
    ASSERT_EQ(texts.size(), c.recorded ? 1u : 0u) << c.name;
    if (!c.recorded) continue;
    const std::string& text = texts[0];
    EXPECT_EQ(stringOf(text, PropertyKey::Transport), "DOV3") << c.name;
    EXPECT_EQ(stringOf(text, PropertyKey::Device), c.device) << c.name;
    // Lower case here, whereas texts made from the discovery client's answers carry the MAC in
    // upper case.
    EXPECT_EQ(stringOf(text, PropertyKey::Address), "0000aa11bb22") << c.name;
    unsigned char mac[6] = {};
    DWORD length = 0;
    EXPECT_EQ(getByteArrayProperty(text, PropertyKey::MacAddress, mac, sizeof mac, length), 0u) << c.name;
    EXPECT_EQ(Bytes(mac, mac + length), (Bytes{0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22})) << c.name;
    // The configured flag also says which address the row used: inside for true, outside for
    // false.
    EXPECT_EQ(static_cast<std::uint32_t>(longOf(text, PropertyKey::IpAddress)), c.configured ? inside : outside);
    EXPECT_EQ(longOf(text, PropertyKey::IpPort), c.ipPort) << c.name;
    EXPECT_EQ(longOf(text, PropertyKey::PortId), c.portId) << c.name;
    EXPECT_EQ(longOf(text, PropertyKey::ChannelId), c.channel) << c.name;
    EXPECT_EQ(longOf(text, PropertyKey::Vid), c.vid) << c.name;
    EXPECT_EQ(longOf(text, PropertyKey::Pid), c.pid) << c.name;
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::IpMask)), 0xFFFFFF00u) << c.name;
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::Broadcast)), ipv4("10.9.0.255")) << c.name;
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::Subnet)), ipv4("10.9.0.0")) << c.name;
    EXPECT_EQ(stringOf(text, PropertyKey::Nickname), "") << c.name;
    EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::Handle)) & 0xFFFFF800u, 0x4800u) << c.name;
    // Filed as unconfigured, the device is told with an empty port name.
    if (!c.configured) {
      EXPECT_EQ(stringOf(text, PropertyKey::Portname), "") << c.name;
    }
  }
  // What the visitor manager hands out for an unknown name answers 1 at
  // the discoverer too.
  Dov3Discoverer discoverer;
  Dov3PlainVisitor plain;
  // Cleared first, so the 1 checked below must have been set by doAccept.
  plain.setErrorCode(0);
  discoverer.doAccept(plain);
  EXPECT_EQ(plain.getErrorCode(), ERROR_INVALID_FUNCTION);
  Dov3DeviceHandles::destroyInstance();
  Localize::destroyInstance();
}
