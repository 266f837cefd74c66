#include "service/api/System.h"

#include "export/Common/Localize.h"
#include "platform/base/base.h"
#include "platform/spooler/spooler.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/plugins/DiscoveryManager.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>
#include <vector>

using namespace qmx;

namespace {

// The stored transport is read into a buffer of this size (with its NUL).
constexpr std::size_t kTransportBuffer = 64;

using Loader = DWORD (PersistentDeviceLoader::*)(DWORD, std::string&);
using Finder = DWORD (PersistentDeviceLoader::*)(const std::string&, std::string&);
using Enumerator = DWORD (PersistentDeviceLoader::*)(std::list<std::string>&);

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::list<std::string> transportNames(const std::string& word) {
  std::list<std::string> names;
  Transports::getInstance()->getTransportNames(word, names);
  return names;
}

// The printers installed on this computer (level 2), read with the size
// query first; false when the second call fails (error in *error).
bool installedPrinters(std::vector<BYTE>& buffer, DWORD& count, DWORD* error) {
  DWORD needed = 0;
  count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  buffer.assign(needed, 0);
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) {
    if (error) *error = GetLastError();
    count = 0;
    return false;
  }
  return true;
}

std::string textOf(const char* text) { return text ? text : ""; }

// Whether the stored device is of the edition's model; missing identity
// values count as 0, an unreadable record is no match.
bool isEditionModel(Loader load, DWORD handle, DWORD modelId) {
  std::string record;
  if ((PersistentDeviceLoader::getInstance()->*load)(handle, record) != 0) return false;
  LONG vid = 0;
  LONG pid = 0;
  if (getLongProperty(record, PropertyKey::Vid, vid) != 0) vid = 0;
  if (getLongProperty(record, PropertyKey::Pid, pid) != 0) pid = 0;
  return ((static_cast<DWORD>(vid) << 16) | static_cast<DWORD>(pid)) == modelId;
}

DWORD storedTransport(Loader load, DWORD handle, std::string& transport) {
  std::string record;
  DWORD result = (PersistentDeviceLoader::getInstance()->*load)(handle, record);
  if (result == 0) result = getStringProperty(record, PropertyKey::Transport, transport);
  if (result == 0 && transport.size() + 1 > kTransportBuffer) result = ERROR_INSUFFICIENT_BUFFER;
  return result;
}

DWORD enumSpecific(bool shareNames, Finder find, const std::string& name, DWORD& handle) {
  std::string portName = name;
  std::string sharedPort;
  if (shareNames && resolvePrinterShareName(name, sharedPort)) portName = sharedPort;
  handle = 0;
  std::string record;
  DWORD result = (PersistentDeviceLoader::getInstance()->*find)(portName, record);
  if (result != 0) return result;
  LONG value = 0;
  result = getLongProperty(record, PropertyKey::Handle, value);
  if (result == 0) handle = static_cast<DWORD>(value);
  return result;
}

// Every stored device of the kind whose transport is one of the word's
// names, once each, to the callback.
DWORD enumStored(const char* name, Enumerator enumerate, DWORD clientId, const std::string& word,
                 DeviceEnumCallback callback) {
  std::list<std::string> records;
  (PersistentDeviceLoader::getInstance()->*enumerate)(records);
  const std::list<std::string> names = transportNames(word);
  const bool details = serviceLogEnabled(logChannelServer, 8);
  int count = 0;
  for (const std::string& record : records) {
    if (details)
      serviceLog(logChannelServer, 8, std::string(name) + ": item " + text(++count) + " has transport: " + record);
    LONG handle = 0;
    std::string transport;
    if (getLongProperty(record, PropertyKey::Handle, handle) != 0) continue;
    if (getStringProperty(record, PropertyKey::Transport, transport) != 0) continue;
    if (std::find(names.begin(), names.end(), transport) == names.end()) continue;
    callback(clientId, static_cast<DWORD>(handle));
    if (details)
      serviceLog(logChannelServer, 8,
                 std::string(name) + ": enum device " + text(static_cast<DWORD>(handle)) + " of type " + transport);
  }
  return ERROR_SUCCESS;
}

struct WindowsKind {
  const char* traceText;
  const char* notFound;
  DWORD (*lookup)(DWORD clientId, const std::string& name, DWORD& handle);
  Loader load;
};

DWORD enumWindows(const WindowsKind& kind, DWORD clientId, const std::string& word, WindowsEnumCallback callback) {
  ExportTrace trace([&] { return std::string(kind.traceText) + text(clientId) + ", transport=" + word + ")"; });
  const DWORD modelId = Localize::getInstance()->getDefaultModelId();
  std::vector<BYTE> buffer;
  DWORD count = 0;
  DWORD error = 0;
  if (!installedPrinters(buffer, count, &error)) {
    trace.log(" EnumPrinters failed, lastError=" + text(error));
    trace.setResult(error);
    return ERROR_SUCCESS;
  }
  bool discovered = false;
  for (DWORD i = 0; i < count; ++i) {
    PRINTER_INFO_2A printer;
    std::memcpy(&printer, buffer.data() + i * sizeof printer, sizeof printer);
    const std::string printerName = textOf(printer.pPrinterName);
    const std::string portName = textOf(printer.pPortName);
    DWORD handle = 0;
    DWORD found = kind.lookup(clientId, portName, handle);
    if (found != ERROR_SUCCESS) {
      trace.log(kind.notFound + portName);
      // One discovery per call, for the first port of the edition's model
      // that has no device of this kind yet.
      DWORD printerHandle = 0;
      if (!discovered && qmxEnumSpecificPrinter(clientId, portName, printerHandle) == ERROR_SUCCESS &&
          isEditionModel(&PersistentDeviceLoader::loadPrinter, printerHandle, modelId)) {
        trace.log(" calling discovering to find new devices");
        discovered = true;
        for (const std::string& name : transportNames(word)) {
          const DWORD result = DiscoveryManager::getInstance()->discover(name, "");
          if (result != 0)
            trace.log(std::string("QmxDiscovery()") + " DiscoveryManager.discover(" + name + ")" +
                      " error=" + text(result));
        }
        found = kind.lookup(clientId, portName, handle);
      }
      if (found != ERROR_SUCCESS) continue;
    }
    if (!isEditionModel(kind.load, handle, modelId)) continue;
    std::string transport;
    const DWORD read = storedTransport(kind.load, handle, transport);
    if (read != 0) {
      trace.log(" cannot get transport string, rc=" + text(read));
      continue;
    }
    if (!Transports::matchTransportFilter(transport, word)) continue;
    trace.log(" Found printerObject=" + printerName + ", port=" + portName + ", handle=" + text(handle));
    callback(clientId, printerName.c_str(), portName.c_str());
  }
  return ERROR_SUCCESS;
}

}  // namespace

DWORD System::QmxEnumPrinters(DWORD clientId, const std::string& transport, const char* filter,
                              DeviceEnumCallback callback) {
  // An empty or unreadable store lists no printers.
  std::list<std::string> records;
  (void)PersistentDeviceLoader::getInstance()->enumeratePrinters(records);
  if (filter) {
    for (const char* key : {PropertyKey::Address, PropertyKey::Portname, PropertyKey::PortType}) {
      std::string wanted;
      if (getStringProperty(filter, key, wanted) != 0) continue;
      wanted = upperCase(wanted);
      records.remove_if([&](const std::string& record) {
        std::string value;
        return getStringProperty(record, key, value) != 0 || upperCase(value) != wanted;
      });
    }
  }
  const std::list<std::string> names = transportNames(transport);
  for (const std::string& record : records) {
    LONG handle = 0;
    std::string recordTransport;
    if (getLongProperty(record, PropertyKey::Handle, handle) != 0) {
      serviceLog(logChannelServer, 1, "TransportString is missing device key: " + record);
      continue;
    }
    if (getStringProperty(record, PropertyKey::Transport, recordTransport) != 0) continue;
    if (std::find(names.begin(), names.end(), recordTransport) == names.end()) continue;
    serviceLog(logChannelServer, 8, [&] {
      return std::string("System::QmxEnumPrinters()") + " callback(" + text(clientId) + "," +
             text(static_cast<DWORD>(handle)) + ")";
    });
    callback(clientId, static_cast<DWORD>(handle));
  }
  return ERROR_SUCCESS;
}

DWORD System::qmxValidatePortName(DWORD, const std::string& portName) {
  ExportTrace trace([&] { return "System::qmxValidatePortName()  port=" + portName; });
  // An empty or unreadable store lists no printers.
  std::list<std::string> records;
  (void)PersistentDeviceLoader::getInstance()->enumeratePrinters(records);
  DWORD result = ERROR_SUCCESS;
  for (const std::string& record : records) {
    std::string value;
    if (getStringProperty(record, PropertyKey::Portname, value) == 0 && value == portName) {
      result = ERROR_DUP_NAME;
      break;
    }
  }
  trace.setResult(result);
  return result;
}

DWORD System::qmxEnumScanners(DWORD clientId, const std::string& transport, DeviceEnumCallback callback) {
  return enumStored("System::qmxEnumScanners", &PersistentDeviceLoader::enumerateScanners, clientId, transport,
                    callback);
}

DWORD System::qmxEnumHids(DWORD clientId, const std::string& transport, DeviceEnumCallback callback) {
  return enumStored("System::qmxEnumHids", &PersistentDeviceLoader::enumerateHids, clientId, transport, callback);
}

bool resolvePrinterShareName(const std::string& name, std::string& portName) {
  const std::string lowered = lowerCase(name);
  if (lowered.size() < 2 || lowered[0] != '\\' || lowered[1] != '\\') return false;
  const std::size_t slash = lowered.find('\\', 2);
  if (slash == std::string::npos) return false;
  const std::string share = lowered.substr(slash + 1);
  DWORD needed = 0;
  DWORD count = 0;
  if (EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return false;
  for (DWORD i = 0; i < count; ++i) {
    PRINTER_INFO_2A printer;
    std::memcpy(&printer, buffer.data() + i * sizeof printer, sizeof printer);
    if (!printer.pShareName || !*printer.pShareName) continue;
    if (lowerCase(printer.pShareName) == share) {
      portName = textOf(printer.pPortName);
      return true;
    }
  }
  return false;
}

DWORD qmxEnumSpecificPrinter(DWORD, const std::string& name, DWORD& handle) {
  return enumSpecific(true, &PersistentDeviceLoader::findPrinterByPortname, name, handle);
}

DWORD qmxEnumSpecificScanner(DWORD, const std::string& name, DWORD& handle) {
  return enumSpecific(true, &PersistentDeviceLoader::findScannerByPortname, name, handle);
}

DWORD qmxEnumSpecificHid(DWORD, const std::string& name, DWORD& handle) {
  return enumSpecific(false, &PersistentDeviceLoader::findHidByPortname, name, handle);
}

DWORD qmxEnumWindowsScanners(DWORD clientId, const std::string& transport, WindowsEnumCallback callback) {
  static const WindowsKind scanners{"qmxEnumWindowsScanners(clientId=", " unable to find scannerHandle for port=",
                                    &qmxEnumSpecificScanner, &PersistentDeviceLoader::loadScanner};
  return enumWindows(scanners, clientId, transport, callback);
}

DWORD qmxEnumWindowsHids(DWORD clientId, const std::string& transport, WindowsEnumCallback callback) {
  static const WindowsKind hids{"qmxEnumWindowsHids(clientId=", " unable to find hidHandle for port=",
                                &qmxEnumSpecificHid, &PersistentDeviceLoader::loadHid};
  return enumWindows(hids, clientId, transport, callback);
}
