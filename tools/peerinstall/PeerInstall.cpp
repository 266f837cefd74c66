#include "tools/peerinstall/PeerInstall.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/LogChannel.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryLogger.h"
#include "export/Common/RegistryPaths.h"
#include "monitor/binding/QmxClient.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"
#include "service/model/settings/PropertyKeys.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace peer_install {

namespace {

InstallOptions processOptions;

std::unique_ptr<QmxClient> editionClient(const std::string& serverName) {
  return std::make_unique<QmxClient>(static_cast<HMODULE>(nullptr), serverName, false);
}
ClientFactory clientFactory = &editionClient;

const char* const kPcNameKey = "<Name>PcName</Name><Type>String</Type><Access>Writeable</Access>";
const char* const kPinKey = "<Name>PinNumber</Name><Type>String</Type><Access>Writeable</Access>";
const char* const kCodePageKey = "<Name>CodePage</Name><Type>String</Type><Access>Writeable</Access>";
constexpr DWORD kPcNameSize = 261;
constexpr DWORD kPinSize = 5;
constexpr DWORD kCodePageSize = 5;
constexpr std::size_t kMaxShareName = 260;

// The panel devices that took part in a name check; it only grows while the
// process runs, so that applying again asks the devices found before.
std::mutex panelLock;
std::vector<DWORD> panelDevices;

// What the silent count finds, on the client library's thread.
std::mutex countLock;
int unconfigured = 0;

template <std::size_t N>
void copyField(char (&field)[N], const char* text, std::size_t size) {
  std::memset(field, 0, N);
  std::memcpy(field, text, std::min(strnlen(text, size), N - 1));
}

// A field's text: up to its NUL, and never more than the field holds with one.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N - 1));
}

std::string modulePrefix() { return Localize::getInstance()->getLocalId(); }

std::string networkTransport() {
  std::string name;
  QmxSettings settings;
  settings.getNetworkTransport(name);
  return name;
}

void addPanelDevice(DWORD handle) {
  std::lock_guard<std::mutex> guard(panelLock);
  panelDevices.push_back(handle);
}

std::vector<DWORD> panelDeviceList() {
  std::lock_guard<std::mutex> guard(panelLock);
  return panelDevices;
}

void addHidHandle(DWORD, const char* name, const char*) {
  const std::string device = name ? name : "";
  const std::string& port = processOptions.panelPort;
  // The device being installed is asked by its port below.
  if (!port.empty() && device.size() >= 4 && port.size() >= 4 &&
      platform::equalsIgnoreCase(device.substr(0, 4), port.substr(0, 4)))
    return;
  DWORD handle = 0;
  if (clientFactory("")->enumSpecificHid(device.c_str(), &handle) == ERROR_SUCCESS) addPanelDevice(handle);
}

void countUnconfigured(DWORD, DWORD handle) {
  std::vector<char> name(256, '\0');
  DWORD needed = 0;
  if (clientFactory("")->getStringPrinter(handle, PropertyKey::Portname, name.data(), static_cast<DWORD>(name.size()), &needed) ==
          ERROR_SUCCESS &&
      name[0] == '\0') {
    std::lock_guard<std::mutex> guard(countLock);
    ++unconfigured;
  }
}

// Opens and at once closes every panel device, so that each learns the
// name now set; stops at the first that knows the name from another
// computer (52) when asked to.
struct Walk {
  bool accepted = false;
  bool duplicate = false;
};
Walk walkPanels(QmxClient& client, bool stopAtDuplicate) {
  Walk walk;
  for (DWORD handle : panelDeviceList()) {
    const DWORD result = client.openHid(handle);
    if (result == ERROR_SUCCESS) {
      walk.accepted = true;
      client.closeHid(handle);
    } else if (result == ERROR_DUP_NAME && stopAtDuplicate) {
      walk.duplicate = true;
      return walk;
    }
  }
  return walk;
}

}  // namespace

void setOptions(const InstallOptions& options) { processOptions = options; }
void setClientFactory(ClientFactory factory) { clientFactory = factory ? factory : &editionClient; }
const InstallOptions& options() { return processOptions; }

void installLog(unsigned level, const std::string& text) {
  if (level != 1 && !isLogEnabled(logChannelInstallHelper, level)) return;
  try {
    if (RegistryLogger* logger = BasicLogger::getRegistryLogger()) logger->log(logChannelInstallHelper, level, text);
  } catch (...) {
    // A line that cannot be written is not the program's failure.
  }
}

bool setInstallToPort(const std::string& portName) {
  char product[MAX_PATH] = {};
  getProductRegistryKey(Localize::getInstance()->getModule(), product);
  try {
    RegistryKey key(std::string(product) + "\\CustomInstall\\" + modulePrefix(), true);
    key.setValue("InstallToPort", portName);
    return true;
  } catch (...) {
    installLog(1, "setInstallToPort() InstallToPort not written");
    return false;
  }
}

bool addLocalPort(const std::string& name) {
  std::u16string wide;
  for (unsigned char c : name.substr(0, kMaxShareName)) wide.push_back(c);
  HANDLE monitor = nullptr;
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  if (!OpenPrinterA(const_cast<LPSTR>(",XcvMonitor Local Port"), &monitor, &defaults)) {
    installLog(8, "CBp2p()OpenPrinter() error=" + std::to_string(GetLastError()));
    return false;
  }
  DWORD needed = 0;
  DWORD status = 0;
  const BOOL sent = XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(wide.data()),
                             static_cast<DWORD>((wide.size() + 1) * sizeof(char16_t)), nullptr, 0, &needed, &status);
  if (!sent) installLog(8, "CBp2p() xcvDataCall() could not add port to local machine");
  ClosePrinter(monitor);
  return sent != FALSE;
}

std::int32_t CBp2p(std::int32_t message, void* data, std::int32_t) {
  if (message != INS_CHECK_SHARED_PRINTER) return 0;
  const char* given = data ? *static_cast<const char* const*>(data) : nullptr;
  if (!given) return INS_PRINTER_NOT_FOUND;
  const std::string name(given, strnlen(given, kMaxShareName));
  // "\\computer\share": the computer whose communication system answers.
  const std::size_t slash = name.find('\\', 2);
  const std::string computer = name.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
  const DWORD expected = Localize::getInstance()->getDefaultModelId();

  const std::unique_ptr<QmxClient> remote = clientFactory(computer);
  QmxClient& client = *remote;
  DWORD handle = 0;
  const DWORD found = client.enumSpecificPrinter(name.c_str(), &handle);
  installLog(8, "CBp2p() QmxEnumSpecificPrinter() portName=" + name + " error=" + std::to_string(found));
  if (found == ERROR_BAD_NET_NAME) return INS_UNKNOWN_NETWORK_NAME;
  if (found == ERROR_NO_NETWORK) return INS_NO_NETWORK;
  if (found != ERROR_SUCCESS) return INS_PRINTER_NOT_FOUND;
  LONG vid = 0;
  LONG pid = 0;
  if (const DWORD result = client.getLongPrinter(handle, PropertyKey::Vid, &vid); result != ERROR_SUCCESS) {
    installLog(8, "CBp2p() QmxGetLongPrinter(vid) error=" + std::to_string(result));
    vid = 0;
  }
  if (const DWORD result = client.getLongPrinter(handle, PropertyKey::Pid, &pid); result != ERROR_SUCCESS) {
    installLog(8, "CBp2p() QmxGetLongPrinter(pid) error=" + std::to_string(result));
    pid = 0;
  }
  if (((static_cast<DWORD>(vid) << 16) | (static_cast<DWORD>(pid) & 0xFFFF)) != expected) {
    installLog(8, "CBp2p() found a mis-match between the enumerated printer and the one being installed ");
    return INS_WRONG_MODEL;
  }
  setInstallToPort(name);
  if (processOptions.portsFile)
    WritePrivateProfileStringA("PORTS", "1", name.c_str(), processOptions.portsFileName.c_str());
  const int kind = OsVersion::getInstance().getVersionKind();
  if (kind == 5 || kind == 6 || kind == 7) addLocalPort(name);
  return INS_PRINTER_ACCEPTED;
}

DWORD validatePcName(const char* name, DWORD size) {
  installLog(2, std::string("validatePcName() name=") + std::string(name, strnlen(name, size)));
  const std::unique_ptr<QmxClient> local = clientFactory("");
  QmxClient& client = *local;
  std::vector<char> old(kPcNameSize, '\0');
  DWORD needed = 0;
  if (const DWORD result = client.getHostInfo(kPcNameKey, old.data(), kPcNameSize, &needed); result != ERROR_SUCCESS)
    return result;
  const std::string oldName(old.data(), strnlen(old.data(), old.size()));
  const std::string newName(name, strnlen(name, size));
  // A name that was not stored must not be checked: the panels would
  // accept the old one, and the new name would be reported as applied.
  if (const DWORD result = client.setHostInfo(kPcNameKey, newName.c_str(), static_cast<DWORD>(newName.size() + 1));
      result != ERROR_SUCCESS)
    return result;
  client.enumWindowsHids(networkTransport().c_str(), &addHidHandle);
  if (!processOptions.panelPort.empty()) {
    DWORD handle = 0;
    if (client.enumSpecificHid(processOptions.panelPort.c_str(), &handle) == ERROR_SUCCESS) addPanelDevice(handle);
  }
  const Walk walk = walkPanels(client, true);
  if (walk.duplicate) {
    client.setHostInfo(kPcNameKey, oldName.c_str(), static_cast<DWORD>(oldName.size() + 1));
    walkPanels(client, false);
    return ERROR_DUP_NAME;
  }
  if (!walk.accepted) {
    client.setHostInfo(kPcNameKey, oldName.c_str(), static_cast<DWORD>(oldName.size() + 1));
    return ERROR_GEN_FAILURE;
  }
  return ERROR_SUCCESS;
}

std::int32_t CBpin(std::int32_t message, void* data, std::int32_t) {
  if (message != INS_FILL_PC_NAME && message != INS_APPLY_PC_NAME) return 1;
  PCNAMERECORD* record = data ? *static_cast<PCNAMERECORD**>(data) : nullptr;
  if (!record) return message == INS_FILL_PC_NAME ? 0 : INS_NAME_FAILED;
  const std::unique_ptr<QmxClient> local = clientFactory("");
  QmxClient& client = *local;
  if (message == INS_FILL_PC_NAME) {
    char pin[kPinSize] = {};
    char pcName[kPcNameSize] = {};
    char codePage[kCodePageSize] = {};
    DWORD needed = 0;
    if (const DWORD result = client.getHostInfo(kPinKey, pin, kPinSize, &needed); result != ERROR_SUCCESS) {
      installLog(8, "CBpin() QmxGetHostInfo(pinNumber) error=" + std::to_string(result));
      return 0;
    }
    if (const DWORD result = client.getHostInfo(kPcNameKey, pcName, kPcNameSize, &needed); result != ERROR_SUCCESS) {
      installLog(8, "CBpin() QmxGetHostInfo(pcName) error=" + std::to_string(result));
      return 0;
    }
    if (const DWORD result = client.getHostInfo(kCodePageKey, codePage, kCodePageSize, &needed);
        result != ERROR_SUCCESS) {
      installLog(8, "CBpin() QmxGetHostInfo(codePage) error=" + std::to_string(result));
      return 0;
    }
    copyField(record->PcName, pcName, sizeof pcName);
    copyField(record->Pin, pin, sizeof pin);
    record->CodePage = static_cast<std::int32_t>(std::strtol(std::string(codePage, strnlen(codePage, sizeof codePage)).c_str(), nullptr, 10));
    return 1;
  }
  const DWORD checked = validatePcName(record->PcName, sizeof record->PcName);
  if (checked == ERROR_DUP_NAME) return INS_NAME_TAKEN;
  if (checked != ERROR_SUCCESS) return INS_NAME_FAILED;
  const std::string pin = fieldText(record->Pin).substr(0, 4);
  const std::string codePage = std::to_string(record->CodePage).substr(0, kCodePageSize - 1);
  if (client.setHostInfo(kPinKey, pin.c_str(), static_cast<DWORD>(pin.size() + 1)) != ERROR_SUCCESS ||
      client.setHostInfo(kCodePageKey, codePage.c_str(), static_cast<DWORD>(codePage.size() + 1)) != ERROR_SUCCESS)
    return INS_NAME_FAILED;
  return INS_NAME_APPLIED;
}

int countUnconfiguredDevices() {
  {
    std::lock_guard<std::mutex> guard(countLock);
    unconfigured = 0;
  }
  clientFactory("")->enumPrinters(networkTransport().c_str(), "", &countUnconfigured);
  std::lock_guard<std::mutex> guard(countLock);
  return unconfigured;
}

}  // namespace peer_install
