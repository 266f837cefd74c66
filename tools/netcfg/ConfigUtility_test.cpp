// The configuration program's work against a scripted communication system
// (a QmxClient whose device answers the test sets) and without a dialog
// library: the records it builds for the library (texts cut to their
// fields), the devices it leaves out, the answers to the library's
// requests, the remote subnets it stores and the ports file it writes.
#include "tools/netcfg/ConfigUtility.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryPaths.h"
#include "platform/files/files.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/testing/ProgramRun.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one scripted device answers. The defaults fit together: Vid and Pid as high and low halves
// give 0x0ABC0005, the model id that SetUp registers, and the address under its mask gives the
// subnet (0x0A090014 & 0xFFFFFF00 = 0x0A090000). A test changes only the field it is about.
struct Device {
  LONG vid = 0x0ABC;
  LONG pid = 0x0005;
  std::string portName;
  LONG address = static_cast<LONG>(0x0A090014);  // 10.9.0.20
  LONG mask = static_cast<LONG>(0xFFFFFF00);
  LONG subnet = static_cast<LONG>(0x0A090000);
  std::vector<unsigned char> mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
  DWORD failing = 0;  // a property read that fails: 1 Pid, 2 Portname, 3 MacAddress, 4 IpMask
};

// Answers from public fields that a test may change between two calls, so one utility can see a
// device gain a port or an address request fail in a new way.
class ScriptedClient : public QmxClient {
 public:
  ScriptedClient() : QmxClient("none.dll", "", false) {}
  // Ordered by handle, so devices are reported in rising handle order; the tests rely on this when
  // they index the records.
  std::map<DWORD, Device> devices;
  DWORD enumResult = ERROR_SUCCESS;
  DWORD setAddressAnswer = ERROR_SUCCESS;
  std::vector<LONG> addressesSet;
  std::string defaults = "<LocalSubnet>1</LocalSubnet><RemoteSubnets>10.20.0.0:255.255.0.0;</RemoteSubnets>";
  std::string defaultsSet;

  DWORD discovery(const char*, const char*) override { return ERROR_SUCCESS; }
  // The transport cannot be added here, yet start() is expected to go on: only a failed
  // enumeration ends it in these tests.
  DWORD addTransport(const char*) override { return ERROR_MOD_NOT_FOUND; }
  DWORD enumPrinters(const char*, const char*, EnumCallback callback) override {
    if (enumResult != ERROR_SUCCESS) return enumResult;
    // The callbacks run on the caller's thread and are finished before the return, so the device
    // list is complete once the enumeration answers.
    for (const auto& [handle, device] : devices) callback(1, handle);
    return ERROR_SUCCESS;
  }
  DWORD getLongPrinter(DWORD handle, const char* key, LONG* value) override {
    // at() throws for a handle the test did not set up, so a request for a wrong device cannot
    // pass unnoticed.
    const Device& device = devices.at(handle);
    const std::string name = key;
    // The comma expression stores the value and then yields 0, which is ERROR_SUCCESS. A failing
    // read leaves *value untouched.
    if (name == PropertyKey::Pid) return device.failing == 1 ? ERROR_GEN_FAILURE : (*value = device.pid, 0u);
    if (name == PropertyKey::Vid) return (*value = device.vid, 0u);
    if (name == PropertyKey::IpAddress) return (*value = device.address, 0u);
    if (name == PropertyKey::IpMask) return device.failing == 4 ? ERROR_GEN_FAILURE : (*value = device.mask, 0u);
    if (name == PropertyKey::Subnet) return (*value = device.subnet, 0u);
    return ERROR_NOT_SUPPORTED;
  }
  DWORD getStringPrinter(DWORD handle, const char*, char* buffer, DWORD size, DWORD* needed) override {
    const Device& device = devices.at(handle);
    if (device.failing == 2) return ERROR_GEN_FAILURE;
    // A device's text that fills the buffer without its NUL.
    *needed = static_cast<DWORD>(device.portName.size());
    // Copies no more than the buffer holds but reports the full length with success, so a
    // 40-character name can give a length above the buffer's size. The caller has to limit and end
    // the text itself.
    std::memcpy(buffer, device.portName.data(), std::min<std::size_t>(size, device.portName.size()));
    return ERROR_SUCCESS;
  }
  DWORD getByteArrayPrinter(DWORD handle, const char*, unsigned char* buffer, DWORD size, DWORD* length) override {
    const Device& device = devices.at(handle);
    if (device.failing == 3) return ERROR_GEN_FAILURE;
    *length = static_cast<DWORD>(std::min<std::size_t>(size, device.mac.size()));
    std::memcpy(buffer, device.mac.data(), *length);
    return ERROR_SUCCESS;
  }
  DWORD setLongPrinter(DWORD, const char*, LONG value) override {
    // Recorded before the answer is given, so refused attempts count too.
    addressesSet.push_back(value);
    return setAddressAnswer;
  }
  DWORD getDiscoveryDefaults(const char*, char* buffer, DWORD size, DWORD* needed) override {
    *needed = static_cast<DWORD>(defaults.size() + 1);
    std::memcpy(buffer, defaults.c_str(), std::min<std::size_t>(size, *needed));
    return ERROR_SUCCESS;
  }
  DWORD setDiscoveryDefaults(const char*, const char* text) override {
    // Kept apart from the text that getDiscoveryDefaults() gives, which stays as it was; a test
    // can thus tell what was sent from what was read.
    defaultsSet = text;
    return ERROR_SUCCESS;
  }
};

// The client and the dialog binding belong to the fixture because ConfigUtility holds references
// to both; they outlive each utility made in a test.
class ConfigUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    QmxSettings settings;
    // The same id and name go to the product's settings here and, below, to an edition's Runtime
    // key, the place ModelSettings reads.
    ASSERT_TRUE(settings.setLong("Runtime", "DefaultModelId", 0x0ABC0005, 0));
    ASSERT_TRUE(settings.setString("Runtime", "DefaultModelName", "PNQT Model 5", 0));
    // The table of installed models that names a device's model.
    RegistryKey model("Software\\Corvexa\\Zpt\\Local\\PnqtModel5\\Runtime", true);
    model.setValue("DefaultModelId", DWORD{0x0ABC0005});
    model.setValue("DefaultModelName", std::string("PNQT Model 5"));
  }

  std::vector<PRINTERPORTINFO> listed(bool install) {
    ConfigUtility utility(nullptr, client, dialogs, install);
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_EQ(utility.start(), std::nullopt);
    return utility.devices();
  }

  ScriptedClient client;
  ConfigUtilityDll dialogs;  // not loaded: every call answers 1
};

TEST_F(ConfigUtilityTest, TheRecordsHoldTheDevicesTextsCutToTheirFields) {
  client.devices[0x4001].portName = std::string(40, 'P');  // longer than its field, no NUL
  client.devices[0x4002].portName = "NET1";
  client.devices[0x4002].vid = 0x1A2B;  // a model no installed product knows
  const auto records = listed(false);
  ASSERT_EQ(records.size(), 2u);
  // The 40 characters are cut to 31, leaving room for the NUL that the device's text did not
  // bring.
  EXPECT_EQ(std::string(records[0].PortName), std::string(31, 'P'));
  EXPECT_EQ(std::string(records[0].IPAddress), "10.9.0.20");
  EXPECT_EQ(std::string(records[0].MACAddress), "0000aa11bb22");
  EXPECT_EQ(records[0].Handle, 0x4001);
  EXPECT_EQ(std::string(records[0].Model), "PNQT Model 5");
  EXPECT_EQ(records[0].Printer_installed, 1);
  // A model without a name does not remove the device outside install mode: it is listed with an
  // empty name and as not installed.
  EXPECT_EQ(std::string(records[1].Model), "");
  EXPECT_EQ(records[1].Printer_installed, 0);
  EXPECT_EQ(records[1].Printer_configured, 1);
}

TEST_F(ConfigUtilityTest, ADeviceWithoutAPortIsConfiguredOnlyInsideItsOwnSubnet) {
  struct Case {
    LONG address;
    DWORD failing;
    INT configured;
  };
  const Case cases[] = {{static_cast<LONG>(0x0A090014), 0, 1},   // inside 10.9.0.0/24
                        {static_cast<LONG>(0xC0A80114), 0, 0},   // 192.168.1.20: outside
                        {static_cast<LONG>(0x0A090014), 4, 0}};  // mask not readable
  DWORD handle = 0x4001;
  for (const Case& c : cases) {
    // Rising handles keep records[i] in step with cases[i].
    Device& device = client.devices[handle++];
    device.address = c.address;
    device.failing = c.failing;
  }
  const auto records = listed(false);
  ASSERT_EQ(records.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(records[i].Printer_configured, cases[i].configured) << i;
}

TEST_F(ConfigUtilityTest, DevicesWhosePropertiesCannotBeReadOrOfAnotherModelInInstallModeAreLeftOut) {
  client.devices[0x4001].failing = 1;
  client.devices[0x4002].failing = 2;
  client.devices[0x4003].failing = 3;
  client.devices[0x4004].pid = 0x0006;  // another model
  client.devices[0x4005].portName = "KEPT";
  // Three of the five cannot be read and drop out in both modes. The one with Pid 6 stays here and
  // is lost only in install mode. An unreadable mask, unlike these three properties, does not drop
  // a device.
  EXPECT_EQ(listed(false).size(), 2u);
  const auto install = listed(true);
  ASSERT_EQ(install.size(), 1u);
  EXPECT_EQ(std::string(install[0].PortName), "KEPT");
}

TEST_F(ConfigUtilityTest, AFailedFirstEnumerationEndsTheProgramWithItsError) {
  // A server that cannot be activated brings its HRESULT, negative as an int.
  for (const DWORD error : {static_cast<DWORD>(ERROR_NOT_READY), static_cast<DWORD>(0x80080005u)}) {
    client.enumResult = error;
    ConfigUtility utility(nullptr, client, dialogs, false);
    const std::optional<int> ended = utility.start();
    ASSERT_TRUE(ended.has_value()) << error;
    // Compared as DWORD because 0x80080005 is -2146959355 as an int.
    EXPECT_EQ(static_cast<DWORD>(*ended), error);
  }
}

// 126 from the enumeration: the person is told which module is missing
// when the network transport's is, and asked about the communication
// system only when the transport has its module or none is registered.
TEST_F(ConfigUtilityTest, AnEnumerationThatFindsNoModuleNamesTheTransportsModuleWhenItIsMissing) {
  struct Case {
    const char* module;  // registered for DOV3; nullptr: no network transport
    const char* says;
  };
  // The first module cannot be found, the second can, and the third case has no registration; only
  // the first may name a module in its text.
  const Case cases[] = {
      {"PNQTgone.dll",
       "PNQTcfg: the devices cannot be listed: The specified module could not be found. (126): the network transport "
       "\"DOV3\" cannot be loaded: its module PNQTgone.dll is not in the program folder\n"},
      {"ws2_32.dll",
       "PNQTcfg: the devices cannot be listed: The specified module could not be found. (126): is the communication "
       "system installed?\n"},
      {nullptr,
       "PNQTcfg: the devices cannot be listed: The specified module could not be found. (126): is the communication "
       "system installed?\n"},
  };
  client.enumResult = ERROR_MOD_NOT_FOUND;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module ? c.module : "(none)");
    QmxSettings settings;
    if (c.module) ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", c.module, 0));
    else settings.deleteValue("Transports\\Network", "DOV3", 0);
    ConfigUtility utility(nullptr, client, dialogs, false);
    ::testing::internal::CaptureStderr();
    const std::optional<int> ended = utility.start();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.says);
    // The exit code stays 126 whichever text is printed.
    EXPECT_EQ(ended, std::optional<int>(static_cast<int>(ERROR_MOD_NOT_FOUND)));
  }
}

TEST_F(ConfigUtilityTest, SetAddressRefusesWhatIsNoAddressBeforeAskingAndMapsTheDevicesAnswers) {
  client.devices[0x4001].portName = "NET1";
  ConfigUtility utility(nullptr, client, dialogs, false);
  ASSERT_EQ(utility.start(), std::nullopt);
  PRINTERPORTINFO record = utility.devices()[0];
  // The first two are well-formed but refused as values, all zeros and all ones. The rest are
  // malformed: three numbers, a number above 255, a trailing letter, and no text.
  for (const char* refused : {"0.0.0.0", "255.255.255.255", "10.9.0", "10.9.0.256", "10.9.0.1x", ""}) {
    // Zeroing the field and copying one byte less than its size keeps a NUL at the end, so these
    // texts fail for their content and not for a missing end.
    std::memset(record.IPAddress, 0, sizeof record.IPAddress);
    std::strncpy(record.IPAddress, refused, sizeof record.IPAddress - 1);
    EXPECT_EQ(utility.guiCallback(CU_SET_ADDRESS, &record, 0), CU_ADDRESS_REFUSED) << refused;
  }
  // A text that fills the field without its NUL is no address either.
  std::memset(record.IPAddress, '1', sizeof record.IPAddress);
  EXPECT_EQ(utility.guiCallback(CU_SET_ADDRESS, &record, 0), CU_ADDRESS_REFUSED);
  // None of the seven refusals reached the client.
  EXPECT_TRUE(client.addressesSet.empty());

  struct Case {
    DWORD answer;
    std::int32_t result;
  };
  // An unreachable host counts as success, the three address errors share answer 2, busy has its
  // own answer 4, and an error with no case of its own gives 0.
  const Case cases[] = {{ERROR_SUCCESS, 1},         {ERROR_HOST_UNREACHABLE, 1},  {ERROR_ADDRESS_ALREADY_ASSOCIATED, 2},
                        {ERROR_INVALID_ADDRESS, 2}, {ERROR_INCORRECT_ADDRESS, 2}, {ERROR_BUSY, 4},
                        {ERROR_GEN_FAILURE, 0}};
  // strcpy brings its own NUL, which ends the text inside the field that was just filled with '1'.
  std::strcpy(record.IPAddress, "10.9.0.30");
  for (const Case& c : cases) {
    client.setAddressAnswer = c.answer;
    EXPECT_EQ(utility.guiCallback(CU_SET_ADDRESS, &record, 0), c.result) << c.answer;
  }
  EXPECT_EQ(client.addressesSet, std::vector<LONG>(7, static_cast<LONG>(0x0A09001E)));
}

TEST_F(ConfigUtilityTest, SubnetsAreStoredWithLocalSubnetOnAndTheirClassMaskWhereNoInterfaceRoutesThem) {
  // A network of the test's own with loopback only: no interface routes a subnet.
  platform::net::testing::NetNamespace network;
  PNQT_REQUIRE_NAMESPACE(network);
  ConfigUtility utility(nullptr, client, dialogs, false);
  ASSERT_EQ(utility.start(), std::nullopt);
  SUBNETINFO subnets[3] = {};
  std::strcpy(subnets[0].Subnet, "10.20.0.0");
  std::strcpy(subnets[1].Subnet, "172.16.0.0");
  std::memset(subnets[2].Subnet, '9', sizeof subnets[2].Subnet);  // no NUL: cut at the field's end
  // The count is 2, so the third entry, which has no NUL, is not part of this request.
  EXPECT_EQ(utility.guiCallback(CU_SET_SUBNETS, subnets, 2), 1);
  std::string remote;
  ASSERT_EQ(getStringProperty(client.defaultsSet, PropertyKey::RemoteSubnets, remote), 0);
  LONG local = 0;
  ASSERT_EQ(getLongProperty(client.defaultsSet, PropertyKey::LocalSubnet, local), 0);
  EXPECT_EQ(local, 1);
  EXPECT_EQ(remote, "10.20.0.0:255.0.0.0;172.16.0.0:255.255.0.0;");
  // The client still returns its old text when asked, so equality here means the utility kept what
  // it sent.
  EXPECT_EQ(utility.discoveryDefaults(), client.defaultsSet);

  // A null array with count 0 is a valid request that empties the stored list.
  EXPECT_EQ(utility.guiCallback(CU_SET_SUBNETS, nullptr, 0), 1);
  ASSERT_EQ(getStringProperty(client.defaultsSet, PropertyKey::RemoteSubnets, remote), 0);
  EXPECT_EQ(remote, "");
  EXPECT_EQ(utility.guiCallback(CU_SET_SUBNETS, subnets + 2, 1), 1);
  ASSERT_EQ(getStringProperty(client.defaultsSet, PropertyKey::RemoteSubnets, remote), 0);
  EXPECT_EQ(remote, std::string(15, '9') + ":0.0.0.0;");
}

TEST(ConfigUtilityHelpersTest, ClassMasksAndTheSubnetsOfADefaultsText) {
  EXPECT_EQ(ConfigUtility::classMask(0x0A000000), 0xFF000000u);
  EXPECT_EQ(ConfigUtility::classMask(0xAC100000), 0xFFFF0000u);
  EXPECT_EQ(ConfigUtility::classMask(0xC0A80100), 0xFFFFFF00u);
  // A first number of 224 or more, here 0xE0, has no class mask and gives 0.
  EXPECT_EQ(ConfigUtility::classMask(0xE0000001), 0u);
  // A piece after the last ";" is dropped; a subnet longer than its field is cut.
  const auto subnets = ConfigUtilityDll::subnetsOf("10.1.0.0:255.255.0.0;1234567890123456789:0;10.3.0.0:255.0.0.0");
  // Three pieces, but only two are closed by a ";".
  ASSERT_EQ(subnets.size(), 2u);
  EXPECT_STREQ(subnets[0].Subnet, "10.1.0.0");
  // Nineteen digits are cut to fifteen, plus the NUL.
  EXPECT_STREQ(subnets[1].Subnet, "123456789012345");
  EXPECT_TRUE(ConfigUtilityDll::subnetsOf("").empty());
}

TEST_F(ConfigUtilityTest, ThePortsFileGetsOnlyThePortsThatCameWhileTheProgramRan) {
  client.devices[0x4001].portName = "OLD1";
  client.devices[0x4002].portName = "";
  ConfigUtility utility(nullptr, client, dialogs, true);
  ASSERT_EQ(utility.start(), std::nullopt);
  // At start the ports were "OLD1" and an empty name. Now a known device gains a port and a new
  // device arrives with one; both have to count as new.
  client.devices[0x4002].portName = "NEW2";
  client.devices[0x4003].portName = "NEW3";
  // The refresh enumerates again; without it the list would still hold the names read at start.
  EXPECT_EQ(utility.guiCallback(CU_REFRESH, nullptr, 0), 1);
  utility.writePortsFile("c:\\ports.ini");
  char value[64] = {};
  GetPrivateProfileStringA("PORTS", "Port0", "", value, sizeof value, "c:\\ports.ini");
  EXPECT_STREQ(value, "NEW2");
  GetPrivateProfileStringA("PORTS", "Port1", "", value, sizeof value, "c:\\ports.ini");
  EXPECT_STREQ(value, "NEW3");
  // The default "none" differs from an empty value, so it shows that the key does not exist:
  // "OLD1" was not written, and the numbering has no gap.
  GetPrivateProfileStringA("PORTS", "Port2", "none", value, sizeof value, "c:\\ports.ini");
  EXPECT_STREQ(value, "none");
}

TEST_F(ConfigUtilityTest, CloseEndsTheLoopWithoutAValueAndInstallToPortRecordsIt) {
  // Reads the recorded port back. A key that cannot be opened throws, which counts as nothing
  // recorded, just like a missing value.
  const auto installToPort = [] {
    char product[MAX_PATH] = {};
    getProductRegistryKey(nullptr, product);
    try {
      RegistryKey key(std::string(product) + "\\CustomInstall\\" + Localize::getInstance()->getLocalId(), false);
      std::string value;
      return key.getValue("InstallToPort", value) ? value : std::string("<none>");
    } catch (...) {
      return std::string("<none>");
    }
  };
  {
    // This utility lives in its own block so that it is gone before the next is made; the static
    // callback entries serve one instance per process.
    ConfigUtility utility(nullptr, client, dialogs, true);
    ASSERT_EQ(utility.start(), std::nullopt);
    EXPECT_EQ(utility.guiCallback(99, nullptr, 7), 1);  // logged, ignored
    EXPECT_FALSE(utility.done());
    EXPECT_EQ(utility.guiCallback(CU_CLOSE, nullptr, 0), 1);
    EXPECT_TRUE(utility.done());
    // Checked before the second utility runs, because its request writes the value that must still
    // be absent here.
    EXPECT_EQ(installToPort(), "<none>");
  }
  ConfigUtility utility(nullptr, client, dialogs, true);
  ASSERT_EQ(utility.start(), std::nullopt);
  char port[] = "NET1";
  EXPECT_EQ(utility.guiCallback(CU_INSTALL_TO_PORT, port, 0), 1);
  EXPECT_TRUE(utility.done());
  EXPECT_EQ(installToPort(), "NET1");
}

// Started by hand where nothing is installed, the program ends before its
// dialog is of use and says why, with the enumeration's error.
TEST(ConfigUtilityProgram, InAnEmptyRootItSaysTheDevicesCannotBeListed) {
  using platform::testing::CommandCase;
  // Runs the program itself, without arguments. An empty root registers no network transport, so
  // the general question is printed, and the enumeration's 126 becomes the exit code.
  platform::testing::expectCommand({"PNQTcfg",
                                    {},
                                    static_cast<int>(ERROR_MOD_NOT_FOUND),
                                    CommandCase::kErr,
                                    "PNQTcfg: the devices cannot be listed: The specified module could not be found. "
                                    "(126): is the communication system installed?"});
}

}  // namespace
