/*
 * Runs the network configuration dialog between the client library, which lists and changes
 * devices, and the dialog module, which shows them and sends requests back. start adds the
 * transport, lists the devices and reads the discovery defaults; run then handles messages until a
 * request sets done_. Enumeration appends to devices_ under devicesLock_, and readers work on a
 * copy. Both static callbacks find their object through one file-wide pointer, so only one utility
 * at a time receives them. writePortsFile compares against the ports that start recorded, so it
 * belongs after start.
 */
#include "tools/netcfg/ConfigUtility.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryPaths.h"
#include "export/Common/Win32Exception.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "tools/netcfg/CfgLog.h"
#include "transports/iplib/HostEntry.h"
#include "transports/iplib/IpLibrary.h"
#include "transports/iplib/Socket.h"
#include "transports/iplib/SocketAddress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

ConfigUtility* instance = nullptr;

// The property buffers of the enumeration and the discovery defaults.
constexpr DWORD kPortNameSize = 260;
constexpr DWORD kDefaultsSize = 1024;

template <std::size_t N>
void copyField(char (&field)[N], const std::string& text) {
  // The field is cleared first and the last byte is never written, so the text ends in a NUL: a
  // 16-byte field keeps the first 15 characters of a longer text.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A field's text: up to its NUL, and never more than the field holds with one.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N - 1));
}

std::string hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::string modulePrefix(HINSTANCE module) {
  char prefix[MAX_PATH] = {};
  getModulePrefix(module, prefix);
  return prefix;
}

}  // namespace

ConfigUtility::ConfigUtility(HINSTANCE module, QmxClient& client, ConfigUtilityDll& dialogs, bool install)
    : module_(module), client_(client), dialogs_(dialogs), install_(install) {
  instance = this;
}

ConfigUtility::~ConfigUtility() {
  // A newer object may have taken the pointer over, and destroying the older one must not cut the
  // newer one off from its callbacks.
  if (instance == this) instance = nullptr;
}

void ConfigUtility::enumCallbackEntry(DWORD, DWORD handle) {
  // The result of enumCallback is dropped here, so a device that cannot be read is left out of the
  // list without the client library being told.
  if (instance) instance->enumCallback(handle);
}

std::int32_t ConfigUtility::guiCallbackEntry(std::int32_t request, void* data, std::int32_t value) {
  return instance ? instance->guiCallback(request, data, value) : 0;
}

std::vector<PRINTERPORTINFO> ConfigUtility::devices() {
  // The copy is made under the lock, so callers can walk it without holding the lock while
  // enumeration appends.
  std::lock_guard<std::mutex> guard(devicesLock_);
  return devices_;
}

// ------------------------------------------------------------ start-up

std::optional<int> ConfigUtility::start() {
  // An empty result means the dialog is ready for run. A number means start-up ended early: the
  // enumeration's error code, or 0 when the discovery defaults could not be read.
  QmxSettings settings;
  settings.getNetworkTransport(transport_);
  client_.addTransport((modulePrefix(module_) + transport_ + ".dll").c_str());
  if (install_) {
    try {
      expectedModel_ = Localize::getInstance()->getDefaultModelId();
    } catch (...) {
      // The install goes on without a default model; enumCallback then lets through only devices
      // whose model id is 0.
      expectedModel_ = 0;
    }
  }
  // Has to exist before enumerate, because enumCallback takes the model names from it and would
  // otherwise record every device as not installed.
  models_ = std::make_unique<ModelSettings>();

  dialogs_.init(install_ ? 1 : 0, &ConfigUtility::guiCallbackEntry);
  dialogs_.updateStatus(CU_STATUS_WAIT);
  const DWORD result = enumerate(true);
  if (result != ERROR_SUCCESS) {
    // 126 is the client library's when the system cannot be reached, and
    // the service's when the transport's module is not there.
    std::string hint;
    if (result == ERROR_MOD_NOT_FOUND) {
      const std::string missing = missingTransportModule();
      hint = missing.empty() ? ": is the communication system installed?"
                             : ": the network transport \"" + transport_ + "\" cannot be loaded: its module " +
                                   missing + " is not in the program folder";
    }
    cfgFail("enumPrinters failed, rc=" + std::to_string(result),
            "the devices cannot be listed: " + Win32Exception::formatMessage(result) + " (" + std::to_string(result) +
                ")" + hint);
    return static_cast<int>(result);
  }
  // The ports known before the user changes anything; writePortsFile leaves them out.
  for (const PRINTERPORTINFO& device : devices()) startupPorts_.push_back(fieldText(device.PortName));

  std::vector<char> buffer(kDefaultsSize, '\0');
  DWORD needed = 0;
  const DWORD read = client_.getDiscoveryDefaults(transport_.c_str(), buffer.data(), kDefaultsSize, &needed);
  if (read != ERROR_SUCCESS) {
    std::string reason =
        "the network transport \"" + transport_ + "\" gives no discovery settings (" + std::to_string(read) + ")";
    const std::string missing = missingTransportModule();
    // The empty transport name is tested first because missingTransportModule returns an empty
    // text for it too, which would hide this case.
    if (transport_.empty())
      reason = "no network transport is installed: the settings' \"Transports\\Network\" name none (" +
               std::to_string(read) + "); \"PNQTcoms -addtransport MODULE\" adds one";
    else if (!missing.empty()) reason += ": its module " + missing + " is not in the program folder";
    cfgFail("getDiscoveryDefaults() rc=" + std::to_string(read), reason);
    return 0;
  }
  // The buffer starts as zeros and the search stops at its size, so the text ends inside it even
  // if no NUL was written. refreshDialog reads defaults_, so this comes before it.
  defaults_.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
  refreshDialog();
  dialogs_.updateStatus(CU_STATUS_DONE);
  return std::nullopt;
}

// Names the module file only when the settings give one and it cannot be opened. Empty therefore
// covers three cases: no transport, no entry for it, or a module that is found.
std::string ConfigUtility::missingTransportModule() const {
  if (transport_.empty()) return {};
  QmxSettings settings;
  std::string moduleFile;
  if (!settings.getString("Transports\\Network", transport_, moduleFile, 0) || moduleFile.empty()) return {};
  // Found as the loader finds it, without running any of its code.
  HMODULE module = LoadLibraryExA(moduleFile.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module) {
    FreeLibrary(module);
    return {};
  }
  return moduleFile;
}

// Only the enumeration's result is returned; that of the discovery is not looked at. enumCallback
// appends to devices_ and nothing here empties it, so a repeated call has to clear the list first,
// as refreshDevices does.
DWORD ConfigUtility::enumerate(bool logged) {
  if (logged) cfgLog(8, "Dov3 discovery");
  client_.discovery(transport_.c_str(), "");
  if (logged) cfgLog(8, "Dov3 enumeration");
  return client_.enumPrinters(transport_.c_str(), "", &ConfigUtility::enumCallbackEntry);
}

void ConfigUtility::run() {
  // GetMessageA waits for the next message: the done flag changes only
  // while a message is handled, so it is looked at after each one.
  MSG message{};
  while (!done_) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) break;  // WM_QUIT, or the queue is gone
    // Zero leaves the message to the ordinary dispatch; with any other result it is not dispatched
    // a second time here.
    if (dialogs_.filterMessage(&message) == 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

void ConfigUtility::writePortsFile(const std::string& fileName) {
  int written = 0;
  for (const PRINTERPORTINFO& device : devices()) {
    const std::string port = fieldText(device.PortName);
    if (std::find(startupPorts_.begin(), startupPorts_.end(), port) != startupPorts_.end()) continue;
    // The number advances only for ports that are written. With A known at start-up and A, B, C
    // listed now, the file gets Port0=B and Port1=C.
    const std::string key = "Port" + std::to_string(written++);
    WritePrivateProfileStringA("PORTS", key.c_str(), port.c_str(), fileName.c_str());
  }
}

// ------------------------------------------------------------ enumeration

DWORD ConfigUtility::enumCallback(DWORD handle) {
  // The record is added at the very end, after every required property has been read, so devices_
  // never holds a half-filled device.
  LONG pid = 0;
  LONG vid = 0;
  const DWORD pidResult = client_.getLongPrinter(handle, PropertyKey::Pid, &pid);
  const DWORD vidResult = client_.getLongPrinter(handle, PropertyKey::Vid, &vid);
  if (pidResult != ERROR_SUCCESS || vidResult != ERROR_SUCCESS) {
    cfgLog(1, "enumCallback::getLongPrinter() error=" + std::to_string(pidResult | vidResult));
    return ERROR_INTERNAL_ERROR;
  }
  const DWORD modelId = ModelSettings::modelId(static_cast<DWORD>(vid), static_cast<DWORD>(pid));
  // A device of another model is no error: it is logged as detail and left out. Outside an install
  // all models are listed.
  if (install_ && modelId != expectedModel_) {
    cfgLog(8,
           "This device is vidPid=" + hex(modelId) + " but looking for vidPid=" + hex(expectedModel_) + ", skipping");
    return ERROR_SUCCESS;
  }
  std::vector<char> portName(kPortNameSize, '\0');
  DWORD needed = 0;
  DWORD result = client_.getStringPrinter(handle, PropertyKey::Portname, portName.data(), kPortNameSize, &needed);
  if (result != ERROR_SUCCESS) {
    cfgLog(1, "enumCallback::getStringPrinter() error=" + std::to_string(result));
    return ERROR_INTERNAL_ERROR;
  }
  LONG address = 0;
  result = client_.getLongPrinter(handle, PropertyKey::IpAddress, &address);
  if (result != ERROR_SUCCESS) {
    cfgLog(1, "getLongPrinter() failed error=" + std::to_string(result));
    return ERROR_INTERNAL_ERROR;
  }
  unsigned char mac[6] = {};
  DWORD length = 0;
  result = client_.getByteArrayPrinter(handle, PropertyKey::MacAddress, mac, sizeof mac, &length);
  if (result != ERROR_SUCCESS) {
    cfgLog(1, "enumCallback::getByteArrayPrinter() error=" + std::to_string(result));
    return ERROR_INTERNAL_ERROR;
  }
  std::string model;
  if (models_) models_->getString(modelId, model);

  PRINTERPORTINFO record{};
  // Kept so that setAddress can name the same device to the client library when the dialog hands
  // the record back.
  record.Handle = static_cast<std::int32_t>(handle);
  // The device's texts are cut to their fields; a name without its NUL
  // inside the buffer ends at the buffer's end.
  copyField(record.PortName, std::string(portName.data(), strnlen(portName.data(), portName.size())));
  copyField(record.IPAddress, addressToString(static_cast<ULONG>(address)));
  copyField(record.Model, model);
  // Twelve hexadecimal digits and the NUL, without separators: 00 1b 0a 00 00 05 becomes
  // "001b0a000005".
  char macText[13] = {};
  std::snprintf(macText, sizeof macText, "%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  copyField(record.MACAddress, macText);
  // Installed means that a model name was found for the device's id.
  record.Printer_installed = record.Model[0] != '\0' ? 1 : 0;
  // A port name settles it without asking the device again; only a device without one has its
  // address compared with its subnet.
  record.Printer_configured = record.PortName[0] != '\0' || isDeviceConfigured(handle) ? 1 : 0;
  // Taken only for the append, so the client calls above run without holding the lock.
  std::lock_guard<std::mutex> guard(devicesLock_);
  devices_.push_back(record);
  return ERROR_SUCCESS;
}

bool ConfigUtility::isDeviceConfigured(DWORD handle) {
  LONG mask = 0;
  LONG subnet = 0;
  LONG address = 0;
  if (client_.getLongPrinter(handle, PropertyKey::IpMask, &mask) != ERROR_SUCCESS ||
      client_.getLongPrinter(handle, PropertyKey::Subnet, &subnet) != ERROR_SUCCESS ||
      client_.getLongPrinter(handle, PropertyKey::IpAddress, &address) != ERROR_SUCCESS)
    return false;
  return (mask & address) == subnet;
}

int ConfigUtility::refreshDialog() {
  std::string remote;
  getStringProperty(defaults_, PropertyKey::RemoteSubnets, remote);
  // The remote subnets come from defaults_, not from the service, so the dialog shows what start
  // read or setSubnets last stored.
  return dialogs_.refresh(devices(), remote);
}

// ------------------------------------------------------------ requests

std::int32_t ConfigUtility::guiCallback(std::int32_t request, void* data, std::int32_t value) {
  // The request decides what `data` points to: a device record, an array of subnets with `value`
  // as its count, or a port name. Setting an address returns one of the CU_ result codes; the
  // other requests return 1 whatever their outcome.
  switch (request) {
    case CU_SET_ADDRESS:
      return data ? setAddress(*static_cast<const PRINTERPORTINFO*>(data)) : CU_ADDRESS_FAILED;
    case CU_REFRESH:
      return refreshDevices();
    case CU_CLOSE:
      dialogs_.terminate();
      // run looks at this flag once the current message has been handled, so the loop ends without
      // a WM_QUIT.
      done_ = true;
      return 1;
    case CU_SET_SUBNETS:
      return setSubnets(static_cast<const SUBNETINFO*>(data), value);
    case CU_INSTALL_TO_PORT:
      return installToPort(static_cast<const char*>(data));
    default: {
      std::string line = "Unexpected message from gui, iParam1=" + std::to_string(request) + ", lpParam=";
      if (data) {
        char pointer[32];
        std::snprintf(pointer, sizeof pointer, "0x%08llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(data)));
        line += pointer;
      }
      cfgLog(1, line + ", iParam2=" + std::to_string(value));
      return 1;
    }
  }
}

bool ConfigUtility::parseAddress(const char* text, std::size_t size, ULONG& address) {
  // Reads at most size - 1 characters, so a field without a NUL is not overrun. A size of 0 gives
  // an empty text, which is refused below.
  const std::string value(text, strnlen(text, size > 0 ? size - 1 : 0));
  ULONG result = 0;
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= value.size() || value[at] != '.') return false;
      ++at;
    }
    std::size_t digits = 0;
    ULONG number = 0;
    // Three digits at most per part: in "1234" the fourth digit stands where a dot or the end must
    // be, and the text is refused. Leading zeros stay decimal, so "010" is 10.
    while (at < value.size() && value[at] >= '0' && value[at] <= '9' && digits < 3) {
      number = number * 10 + static_cast<ULONG>(value[at++] - '0');
      ++digits;
    }
    if (digits == 0 || number > 255) return false;
    result = (result << 8) | number;
  }
  // Anything after the fourth number refuses the text. `address` is written only on success.
  if (at != value.size()) return false;
  address = result;
  return true;
}

std::int32_t ConfigUtility::setAddressResult(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
    case ERROR_HOST_UNREACHABLE:  // the device answers no more at its old address
      return CU_ADDRESS_SET;
    // Errors about the address itself are kept apart from a busy device and from all other
    // failures.
    case ERROR_ADDRESS_ALREADY_ASSOCIATED:
    case ERROR_INVALID_ADDRESS:
    case ERROR_INCORRECT_ADDRESS:
      return CU_ADDRESS_REFUSED;
    case ERROR_BUSY:
      return CU_DEVICE_BUSY;
    default:
      return CU_ADDRESS_FAILED;
  }
}

std::int32_t ConfigUtility::setAddress(const PRINTERPORTINFO& record) {
  ULONG address = 0;
  // A text that is not four numbers is refused like the two addresses no
  // device may take, before the device is asked.
  if (!parseAddress(record.IPAddress, sizeof record.IPAddress, address) || address == 0 || address == 0xFFFFFFFFu)
    return CU_ADDRESS_REFUSED;
  // Nothing returns between the two status calls, so the wait display is also ended when the
  // change fails. devices_ is not updated here and keeps the old address until the next refresh.
  dialogs_.updateStatus(CU_STATUS_WAIT);
  const DWORD result =
      client_.setLongPrinter(static_cast<DWORD>(record.Handle), PropertyKey::IpAddress, static_cast<LONG>(address));
  dialogs_.updateStatus(CU_STATUS_DONE);
  return setAddressResult(result);
}

std::int32_t ConfigUtility::refreshDevices() {
  {
    // The lock ends with this block, before enumerate: enumCallback takes the same mutex, and a
    // std::mutex must not be locked twice by one thread.
    std::lock_guard<std::mutex> guard(devicesLock_);
    devices_.clear();
  }
  dialogs_.updateStatus(CU_STATUS_WAIT);
  // The result is not looked at, so after a failure the dialog shows whatever was collected,
  // possibly nothing.
  enumerate(false);
  dialogs_.updateStatus(CU_STATUS_DONE);
  refreshDialog();
  return 1;
}

DWORD ConfigUtility::classMask(ULONG address) {
  if ((address & 0x80000000u) == 0) return 0xFF000000u;
  if ((address & 0xC0000000u) == 0x80000000u) return 0xFFFF0000u;
  if ((address & 0xE0000000u) == 0xC0000000u) return 0xFFFFFF00u;
  return 0;
}

// Asks the socket layer which local address would be used to reach the subnet, then looks that
// address up among the host's own and takes its network mask.
bool ConfigUtility::findRoutingMask(ULONG subnet, ULONG& mask) {
  try {
    UdpSocket socket;
    SocketAddress destination(subnet, 0);
    std::vector<char> answer(1024);
    DWORD returned = 0;
    if (IpLibrary::getInstance().WSAIoctl(socket.getHandle(), SIO_ROUTING_INTERFACE_QUERY,
                                          const_cast<sockaddr*>(destination.get()), SocketAddress::size(),
                                          answer.data(), static_cast<DWORD>(answer.size()), &returned, nullptr,
                                          nullptr) == SOCKET_ERROR ||
        returned < sizeof(sockaddr_in))
      return false;
    sockaddr_in local{};
    std::memcpy(&local, answer.data(), sizeof local);
    // The answer holds the address in network byte order and is converted before it is compared
    // with the host's addresses.
    const ULONG localAddress = IpLibrary::getInstance().ntohl(local.sin_addr.s_addr);
    HostEntry host;
    const int count = host.getAddressCount();
    for (int index = 0; index < count; ++index) {
      ULONG candidate = 0;
      if (!host.getAddress(index, candidate) || candidate != localAddress) continue;
      // The interface was found even if its mask cannot be read, so the result is true with mask
      // 0, and setSubnets then uses that instead of the class mask.
      if (!host.getNetMask(index, mask)) mask = 0;
      return true;
    }
  } catch (...) {
    // The socket layer failed: no interface found.
  }
  // Also reached when no address of the host matches; `mask` is then untouched and the caller
  // keeps its class mask.
  return false;
}

std::int32_t ConfigUtility::setSubnets(const SUBNETINFO* subnets, std::int32_t count) {
  std::string remote;
  // A null array or a count of zero skips the loop, and an empty list of remote subnets is passed
  // on.
  for (std::int32_t i = 0; subnets && i < count; ++i) {
    const std::string text = fieldText(subnets[i].Subnet);
    const ULONG address = stringToAddress(text);
    ULONG mask = classMask(address);
    ULONG routed = 0;
    if (findRoutingMask(address, routed)) mask = routed;
    remote += text + ":" + addressToString(mask) + ";";
  }
  std::string text;
  setLongPropertyIfWriteable(text, PropertyKey::LocalSubnet, 1);
  setStringPropertyIfWriteable(text, PropertyKey::RemoteSubnets, remote);
  const DWORD result = client_.setDiscoveryDefaults(transport_.c_str(), text.c_str());
  // Replaced only once the client library has accepted the text, so a refused change leaves the
  // dialog with the earlier settings.
  if (result == ERROR_SUCCESS) defaults_ = text;
  else cfgLog(1, "setDiscoveryDefaults(" + defaults_ + ") error=" + std::to_string(result));
  return 1;
}

std::int32_t ConfigUtility::installToPort(const char* portName) {
  char product[MAX_PATH] = {};
  getProductRegistryKey(module_, product);
  const std::string path = std::string(product) + "\\CustomInstall\\" + modulePrefix(module_);
  try {
    RegistryKey key(path, true);
    // A null port name is stored as an empty text, since a std::string cannot be built from a null
    // pointer.
    key.setValue("InstallToPort", std::string(portName ? portName : ""));
  } catch (...) {
    // A user who may not write the machine's keys still ends the dialog;
    // the installer finds no port and asks again.
    cfgLog(1, "InstallToPort not written: " + path);
  }
  dialogs_.terminate();
  done_ = true;
  return 1;
}
