// The install program's callbacks against a scripted communication system
// (a QmxClient whose answers the test sets): the shared printer check and
// what an accepted share leaves for the installer (the value, the ports
// file, the local port through the spooler stand-in's local port monitor),
// and the PC name check with its restore of the old name.
#include "tools/peerinstall/PeerInstall.h"

#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryPaths.h"
#include "monitor/binding/QmxClient.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "service/model/settings/PropertyKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kModel = 0x0ABC0005;
constexpr DWORD kHandle = 0x4001;

// What the scripted system answers and what it was asked.
struct Script {
  DWORD found = ERROR_SUCCESS;
  LONG vid = 0x0ABC;
  LONG pid = 0x0005;
  std::vector<std::string> servers;
  std::map<std::string, std::string> hostInfo;
  std::vector<std::string> names;          // the PC names set, in order
  std::map<std::string, DWORD> setRefusals;  // part of a host key -> setHostInfo answer
  std::map<DWORD, DWORD> openAnswers;      // panel handle -> openHid answer
  std::vector<std::string> windowsHids;    // panel device names
  std::vector<DWORD> opened;
  std::map<DWORD, std::string> printerPorts;  // enumerated printers and their Portname
  std::vector<std::string> transports;
};
Script script;

class ScriptedClient : public QmxClient {
 public:
  explicit ScriptedClient(const std::string& server) : QmxClient("none.dll", server, false) {
    script.servers.push_back(server);
  }
  DWORD enumSpecificPrinter(const char*, DWORD* handle) override {
    *handle = kHandle;
    return script.found;
  }
  DWORD getLongPrinter(DWORD, const char* key, LONG* value) override {
    *value = std::strcmp(key, PropertyKey::Vid) == 0 ? script.vid : script.pid;
    return ERROR_SUCCESS;
  }
  DWORD getHostInfo(const char* key, char* buffer, DWORD size, DWORD* needed) override {
    const auto found = script.hostInfo.find(key);
    if (found == script.hostInfo.end()) return ERROR_FILE_NOT_FOUND;
    *needed = static_cast<DWORD>(found->second.size() + 1);
    if (size < *needed) return ERROR_MORE_DATA;
    std::memcpy(buffer, found->second.c_str(), *needed);
    return ERROR_SUCCESS;
  }
  DWORD setHostInfo(const char* key, const char* value, DWORD) override {
    for (const auto& [part, answer] : script.setRefusals)
      if (std::strstr(key, part.c_str())) return answer;
    script.hostInfo[key] = value;
    if (std::strstr(key, "PcName")) script.names.push_back(value);
    return ERROR_SUCCESS;
  }
  DWORD enumWindowsHids(const char*, WindowsEnumCallback callback) override {
    for (const std::string& name : script.windowsHids) callback(1, name.c_str(), "");
    return ERROR_SUCCESS;
  }
  DWORD enumSpecificHid(const char* name, DWORD* handle) override {
    *handle = 0x8000 + static_cast<DWORD>(std::strlen(name));
    return ERROR_SUCCESS;
  }
  DWORD openHid(DWORD handle) override {
    script.opened.push_back(handle);
    const auto answer = script.openAnswers.find(handle);
    return answer == script.openAnswers.end() ? ERROR_SUCCESS : answer->second;
  }
  DWORD closeHid(DWORD) override { return ERROR_SUCCESS; }
  DWORD enumPrinters(const char* transport, const char*, EnumCallback callback) override {
    script.transports.push_back(transport);
    for (const auto& [handle, port] : script.printerPorts) callback(1, handle);
    return ERROR_SUCCESS;
  }
  DWORD getStringPrinter(DWORD handle, const char*, char* buffer, DWORD size, DWORD* needed) override {
    const std::string& port = script.printerPorts.at(handle);
    if (port == "<unreadable>") return ERROR_GEN_FAILURE;
    *needed = static_cast<DWORD>(port.size() + 1);
    if (size < *needed) return ERROR_MORE_DATA;
    std::memcpy(buffer, port.c_str(), *needed);
    return ERROR_SUCCESS;
  }
};

std::unique_ptr<QmxClient> scripted(const std::string& server) { return std::make_unique<ScriptedClient>(server); }

const char* const kPcNameKey = "<Name>PcName</Name><Type>String</Type><Access>Writeable</Access>";
const char* const kPinKey = "<Name>PinNumber</Name><Type>String</Type><Access>Writeable</Access>";
const char* const kCodePageKey = "<Name>CodePage</Name><Type>String</Type><Access>Writeable</Access>";

class PeerInstallCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = Script{};
    // The edition is the test program's own (its module prefix).
    Localize::createInstance(nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Runtime", "DefaultModelId", kModel, 0));
    peer_install::setClientFactory(&scripted);
    peer_install::setOptions(InstallOptions::parse("pnqtpplc /install /n c:\\ports.ini"));
  }
  void TearDown() override {
    peer_install::setClientFactory(nullptr);
    EXPECT_TRUE(platform::spooler::stopSpooler(30000));
  }

  static std::int32_t check(const std::string& name) {
    const char* text = name.c_str();
    return peer_install::CBp2p(INS_CHECK_SHARED_PRINTER, &text, 0);
  }

  static std::string installToPort() {
    char product[MAX_PATH] = {};
    getProductRegistryKey(Localize::getInstance()->getModule(), product);
    try {
      RegistryKey key(std::string(product) + "\\CustomInstall\\" + Localize::getInstance()->getLocalId(), false);
      std::string value;
      return key.getValue("InstallToPort", value) ? value : "<none>";
    } catch (...) {
      return "<none>";
    }
  }

  static std::string portsFile() {
    std::string host;
    platform::toHostPath("c:\\ports.ini", host);
    std::ifstream in(host);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::vector<std::string> ports() {
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    std::vector<std::string> names;
    if (!EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return {"<failed>"};
    const auto* list = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) names.push_back(std::string(list[i].pPortName) + "|" + list[i].pMonitorName);
    return names;
  }
};

TEST_F(PeerInstallCallbackTest, EachAnswerOfTheSharesComputerBecomesTheDialogsResultAndRecordsNothing) {
  struct Case {
    DWORD found;
    LONG pid;
    std::int32_t result;
  };
  const Case cases[] = {{ERROR_BAD_NET_NAME, 5, 1024}, {ERROR_NO_NETWORK, 5, 4096}, {ERROR_FILE_NOT_FOUND, 5, 2048},
                        {RPC_S_SERVER_UNAVAILABLE, 5, 2048}, {ERROR_SUCCESS, 6, 8192}};
  for (const Case& c : cases) {
    script.found = c.found;
    script.pid = c.pid;
    EXPECT_EQ(check("\\\\PEER\\Shared"), c.result) << c.found;
  }
  // The share's computer answers, not this one.
  EXPECT_EQ(script.servers, std::vector<std::string>(5, "PEER"));
  EXPECT_EQ(installToPort(), "<none>");
  EXPECT_EQ(portsFile(), "");
  // Another message, or no name, asks nothing.
  EXPECT_EQ(peer_install::CBp2p(11, nullptr, 0), 0);
  EXPECT_EQ(peer_install::CBp2p(INS_CHECK_SHARED_PRINTER, nullptr, 0), 2048);
}

TEST_F(PeerInstallCallbackTest, AnAcceptedShareIsRecordedAndGetsALocalPortOfItsName) {
  EXPECT_EQ(check("\\\\PEER\\Shared"), 1);
  EXPECT_EQ(installToPort(), "\\\\PEER\\Shared");
  EXPECT_NE(portsFile().find("[PORTS]"), std::string::npos) << portsFile();
  EXPECT_NE(portsFile().find("1=\\\\PEER\\Shared"), std::string::npos) << portsFile();
  EXPECT_EQ(ports(), (std::vector<std::string>{"\\\\PEER\\Shared|Local Port"}));
  // Accepted again (the user went back and on): the port exists, the share
  // is still accepted.
  EXPECT_EQ(check("\\\\PEER\\Shared"), 1);
  EXPECT_EQ(ports().size(), 1u);
}

TEST_F(PeerInstallCallbackTest, OnSystemsWithoutTheLocalPortCommandTheShareIsRecordedButNoPortIsMade) {
  for (const char* system : {"98", "nt4", "vista"}) {
    platform::setRootSetting("os", system);
    OsVersion::reload();
    const std::string name = std::string("\\\\PEER\\") + system;
    EXPECT_EQ(check(name), 1) << system;
    EXPECT_EQ(installToPort(), name);
  }
  platform::setRootSetting("os", "xp");
  OsVersion::reload();
  EXPECT_TRUE(ports().empty());
}

TEST_F(PeerInstallCallbackTest, ThePcNameIsReadAndAppliedAndANameTakenElsewhereIsNotKept) {
  script.hostInfo = {{kPcNameKey, "OLDPC"}, {kPinKey, "1234"}, {kCodePageKey, "850"}};
  PCNAMERECORD record{};
  PCNAMERECORD* pointer = &record;
  ASSERT_EQ(peer_install::CBpin(INS_FILL_PC_NAME, &pointer, 0), 1);
  EXPECT_STREQ(record.PcName, "OLDPC");
  EXPECT_STREQ(record.Pin, "1234");
  EXPECT_EQ(record.CodePage, 850);

  // Two panels: the first accepts, the second knows the name from another
  // computer: the old name comes back, and every panel learns it again.
  script.windowsHids = {"panelA", "panelBB"};
  script.openAnswers = {{0x8000 + 7, ERROR_DUP_NAME}};
  std::strcpy(record.PcName, "NEWPC");
  EXPECT_EQ(peer_install::CBpin(INS_APPLY_PC_NAME, &pointer, 0), 0);
  EXPECT_EQ(script.names, (std::vector<std::string>{"NEWPC", "OLDPC"}));
  EXPECT_EQ(script.opened, (std::vector<DWORD>{0x8006, 0x8007, 0x8006, 0x8007}));

  // No panel takes it: the old name stays too, and the apply fails.
  script.names.clear();
  script.openAnswers = {{0x8006, ERROR_NOT_READY}, {0x8007, ERROR_NOT_READY}};
  EXPECT_EQ(peer_install::CBpin(INS_APPLY_PC_NAME, &pointer, 0), 65537);
  EXPECT_EQ(script.names, (std::vector<std::string>{"NEWPC", "OLDPC"}));

  // A panel takes it: kept, with the PIN and code page.
  script.names.clear();
  script.openAnswers.clear();
  std::strcpy(record.Pin, "9876");
  record.CodePage = 437;
  EXPECT_EQ(peer_install::CBpin(INS_APPLY_PC_NAME, &pointer, 0), 1);
  EXPECT_EQ(script.names, (std::vector<std::string>{"NEWPC"}));
  EXPECT_EQ(script.hostInfo[kPinKey], "9876");
  EXPECT_EQ(script.hostInfo[kCodePageKey], "437");
}

// A value the system does not store is no applied name: with the PC name
// refused the panels (which would accept the old one) are not asked.
TEST_F(PeerInstallCallbackTest, AValueThatCannotBeStoredFailsTheApply) {
  struct Case {
    const char* refused;
    bool panelsAsked;
  };
  const Case cases[] = {{"PcName", false}, {"PinNumber", true}, {"CodePage", true}};
  for (const Case& c : cases) {
    script = Script{};
    script.hostInfo = {{kPcNameKey, "OLDPC"}, {kPinKey, "1234"}, {kCodePageKey, "850"}};
    script.windowsHids = {"panelA"};
    script.setRefusals = {{c.refused, ERROR_ACCESS_DENIED}};
    PCNAMERECORD record{};
    PCNAMERECORD* pointer = &record;
    std::strcpy(record.PcName, "NEWPC");
    std::strcpy(record.Pin, "9876");
    record.CodePage = 437;
    EXPECT_EQ(peer_install::CBpin(INS_APPLY_PC_NAME, &pointer, 0), 65537) << c.refused;
    EXPECT_EQ(!script.opened.empty(), c.panelsAsked) << c.refused;
  }
}

TEST_F(PeerInstallCallbackTest, TheSilentCountIsTheNumberOfNetworkPrintersWithoutAPort) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setString("Transports\\Network", "DAZ1", "PNQThbn1.dll", 0));
  script.printerPorts = {{0x4001, ""}, {0x4002, "NET2"}, {0x4003, ""}, {0x4004, "<unreadable>"}};
  EXPECT_EQ(peer_install::countUnconfiguredDevices(), 2);
  EXPECT_EQ(script.transports, (std::vector<std::string>{"DAZ1"}));
}

TEST(InstallOptionsTest, TheCommandLineOptionsAreReadWithoutRegardToCase) {
  struct Case {
    const char* line;
    bool install, portsFile, name;
    const char* file;
    const char* port;
  };
  const Case cases[] = {{"PNQTpplc /INSTALL /N C:\\Temp\\Ports.ini", true, true, false, "c:\\temp\\ports.ini", ""},
                        {"pnqtpplc /name /portXusb001 more", false, false, true, "", "usb001"},
                        {"pnqtpplc /install /n", true, false, false, "", ""},
                        {"pnqtpplc", false, false, false, "", ""}};
  for (const Case& c : cases) {
    const InstallOptions options = InstallOptions::parse(c.line);
    EXPECT_EQ(options.install, c.install) << c.line;
    EXPECT_EQ(options.portsFile, c.portsFile) << c.line;
    EXPECT_EQ(options.name, c.name) << c.line;
    EXPECT_EQ(options.portsFileName, c.file) << c.line;
    EXPECT_EQ(options.panelPort, c.port) << c.line;
  }
}

}  // namespace
