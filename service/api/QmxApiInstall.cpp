// The installation exports (localised registry settings, transports, the
// spooler's port monitor) and the host values that the devices show on their
// panels (computer name, PIN, code page).
#include "export/Common/Application.h"
#include "export/Common/BasicLogger.h"
#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/api/ServiceCore.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace qmx;

#ifndef PNQT_DEFAULT_PIN
#define PNQT_DEFAULT_PIN "9137"
#endif

namespace {

constexpr char kBuiltInPin[] = PNQT_DEFAULT_PIN;
static_assert(sizeof kBuiltInPin == 5, "the default PIN is four decimal digits");

constexpr const char* kSettingsKey = "Settings\\";
constexpr const char* kHostInfoValue = "HostInfo";
// The PIN that the host values start with; the built-in one when absent.
constexpr const char* kDefaultPinValue = "DefaultPinNumber";
constexpr int kShared = 1;
constexpr DWORD kRegeditWait = 15000;
constexpr DWORD kMaxComputerName = 261;
constexpr std::size_t kPcNameLength = 13;
constexpr DWORD kPcNameNeeded = 14;
constexpr DWORD kPinNeeded = 5;

bool isFourDigits(const std::string& text) {
  return text.size() == 4 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The host keys are compared byte for byte.
bool isHostKey(const std::string& key) {
  return key == PropertyKey::PcName || key == PropertyKey::PinNumber || key == PropertyKey::CodePage;
}

std::string defaultPin(QmxSettings& settings) {
  std::string pin;
  if (settings.getString(kSettingsKey, kDefaultPinValue, pin, kShared) && isFourDigits(pin)) return pin;
  if (!pin.empty()) serviceLog(logChannelServer, 1, std::string("Ignoring the setting ") + kDefaultPinValue);
  return kBuiltInPin;
}

// 0, or the registry's error when the value could not be stored.
DWORD setHostValue(const std::string& key, const std::string& value) {
  QmxSettings settings;
  std::string hostInfo;
  if (!settings.getString(kSettingsKey, kHostInfoValue, hostInfo, kShared)) hostInfo.clear();
  if (!isHostKey(key)) return ERROR_INVALID_PARAMETER;
  setStringPropertyIfWriteable(hostInfo, key, value);
  if (!settings.setString(kSettingsKey, kHostInfoValue, hostInfo, kShared)) {
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_CANTWRITE;
  }
  return ERROR_SUCCESS;
}

DWORD copyOut(const std::string& value, char* buffer, DWORD size, DWORD* needed) {
  const DWORD length = static_cast<DWORD>(value.size()) + 1;
  *needed = length;
  if (size < length) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, value.c_str(), length);
  return ERROR_SUCCESS;
}

DWORD getHostValue(const std::string& key, char* buffer, DWORD size, DWORD* needed) {
  // Only the value asked for leaves the host values, and only for the host
  // keys: the text holds the PIN as well.
  if (!isHostKey(key)) return ERROR_NOT_FOUND;
  QmxSettings settings;
  std::string hostInfo;
  if (settings.getString(kSettingsKey, kHostInfoValue, hostInfo, kShared)) {
    std::string value;
    if (getStringProperty(hostInfo, key, value) == 0) return copyOut(value, buffer, size, needed);
  }
  if (key == PropertyKey::PcName) {
    char name[kMaxComputerName] = {};
    DWORD nameSize = kMaxComputerName;
    if (!GetComputerNameA(name, &nameSize)) {
      *needed = 0;
      return GetLastError();
    }
    const std::string pcName = std::string(name).substr(0, kPcNameLength);
    *needed = kPcNameNeeded;
    if (size < kPcNameNeeded) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(buffer, pcName.c_str(), pcName.size() + 1);
    setHostValue(key, pcName);
    return ERROR_SUCCESS;
  }
  if (key == PropertyKey::PinNumber) {
    *needed = kPinNeeded;
    if (size < kPinNeeded) return ERROR_INSUFFICIENT_BUFFER;
    const std::string pin = defaultPin(settings);
    std::memcpy(buffer, pin.c_str(), pin.size() + 1);
    setHostValue(key, pin);
    return ERROR_SUCCESS;
  }
  const std::string codePage = std::to_string(GetACP());
  setHostValue(key, codePage);
  return copyOut(codePage, buffer, size, needed);
}

void importLocalization() {
  char directory[kMaxComputerName] = {};
  if (GetSystemDirectoryA(directory, sizeof directory) == 0) return;
  Localize* localize = Localize::getInstance();
  const std::string path = std::string(directory) + "\\" + localize->getLocalId() + ".loc";
  RegistryKey productKey(localize->getProductKeyPath(), true);
  productKey.flush();
  try {
    Application regedit("regedit /s /i " + platform::quoteArgument(path));
    regedit.setPriority(NORMAL_PRIORITY_CLASS);
    regedit.launch();
    // One that is still running afterwards is left to finish.
    regedit.wait(kRegeditWait);
  } catch (const Exception& e) {
    // The transports are installed all the same.
    serviceLog(logChannelServer, 1, "QmxInstall() regedit could not run, code=" + text(e.getCode()));
  }
}

}  // namespace

DWORD QmxInstall() {
  Localize::createInstance(serviceModuleHandle());
  if (Localize::getInstance()->hasDefaultModelName()) return ERROR_SUCCESS;
  importLocalization();
  Transports::getInstance()->installRegisteredTransports();
  return ERROR_SUCCESS;
}

DWORD QmxUninstall() {
  serviceLog(logChannelServer, 8, [&] { return "QmxUninstall()"; });
  BasicLogger::disable();
  Localize::createInstance(serviceModuleHandle());
  Transports::getInstance()->uninstallRegisteredTransports();
  QmxSettings settings;
  settings.uninstall();
  return ERROR_SUCCESS;
}

DWORD QmxAddMonitor() {
  ExportTrace trace([] { return std::string("QmxAddMonitor()"); });
  Localize::createInstance(serviceModuleHandle());
  Localize* localize = Localize::getInstance();
  std::string name;
  try {
    name = localize->getDefaultPrinterModelId() + " Port";
  } catch (const Exception& e) {
    // An edition that names no model has no monitor to add.
    const DWORD error = e.getCode() != 0 ? e.getCode() : ERROR_NOT_FOUND;
    serviceLog(logChannelServer, 1, "error installing Print Monitor code=" + text(error));
    trace.setResult(error);
    return error;
  }
  std::replace(name.begin(), name.end(), '_', ' ');
  std::string library = localize->getLocalId() + "lmpm.dll";
  std::string environment = "W32X86";
  MONITOR_INFO_2A monitor{name.data(), OsVersion::getInstance().isWindows9x() ? environment.data() : nullptr,
                          library.data()};
  const BOOL added = AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor));
  const DWORD result = added ? ERROR_SUCCESS : GetLastError();
  if (added || result == ERROR_PRINT_MONITOR_ALREADY_INSTALLED || result == ERROR_ALREADY_EXISTS) {
    // No wait follows: AddMonitorA returns once a running spooler has taken
    // the monitor up (a spooler started later loads it at its start).
    serviceLog(logChannelCOMServer, 8, [&] { return "Print Monitor installed successfully"; });
  } else {
    serviceLog(logChannelServer, 1, "error installing Print Monitor code=" + text(result));
  }
  trace.setResult(result);
  return result;
}

DWORD QmxGetHostInfo(DWORD clientId, const char* key, char* buffer, DWORD size, DWORD* needed) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxGetHostInfo", clientId); });
  DWORD result = ERROR_INVALID_PARAMETER;
  if (key && buffer && needed && size != 0) result = getHostValue(key, buffer, size, needed);
  trace.setResultText(
      [&] { return text(result) + " key=" + (key ? key : "") + " value=" + text(needed ? *needed : 0); });
  return result;
}

DWORD QmxSetHostInfo(DWORD clientId, const char* key, const char* value, DWORD length) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxSetHostInfo", clientId); });
  DWORD result = ERROR_INVALID_PARAMETER;
  if (key && value && length != 0) result = setHostValue(key, value);
  // The PIN never reaches the log.
  trace.setResultText([&] {
    const std::string shown = !value ? "" : key && isSecretKey(key) ? "<hidden>" : value;
    return text(result) + " key=" + (key ? key : "") + " value=" + shown;
  });
  return result;
}
