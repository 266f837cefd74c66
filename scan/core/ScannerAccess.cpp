#include "scan/core/ScannerAccess.h"

#include "scan/core/ScanCore.h"
#include "scan/core/ScanLog.h"

#include <mutex>

namespace scan {

namespace {

// The property descriptors the core reads of a scanner.
constexpr const char* kDeviceKey = "<Name>Device</Name><Type>String</Type><Access>ReadOnly</Access>";
constexpr const char* kTransportKey = "<Name>Transport</Name><Type>String</Type><Access>ReadOnly</Access>";
constexpr const char* kPortnameKey = "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kIpAddressKey = "<Name>IpAddress</Name><Type>Long</Type><Access>Writeable</Access>";

// The handles an enumeration reports: the callback has no context, so one
// enumeration runs at a time in the process.
struct Enumeration {
  std::mutex walk;
  std::mutex list;
  std::vector<DWORD> handles;
};

Enumeration& enumeration() {
  static Enumeration made;
  return made;
}

void collectScanner(DWORD, DWORD handle) {
  std::lock_guard guard(enumeration().list);
  enumeration().handles.push_back(handle);
}

bool isNetworkTransport(const std::string& transport) {
  return transport == "DOV3" || transport == "DAZ1" || transport == "IPv4";
}

std::string dotted(DWORD address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

int codeOfStatus(std::uint8_t status) {
  switch (static_cast<DeviceStatus>(status)) {
    case DeviceStatus::Ready:
      return SC_OK;
    case DeviceStatus::Busy:
      return SC_ERROR_BUSY;
    case DeviceStatus::Attention:
      return SC_ERROR_ATTENTION;
    case DeviceStatus::ConnectionLost:
      return SC_ERROR_DEVICE_LOST;
    default:
      return SC_ERROR_DEVICE;
  }
}

ScannerAccess::ScannerAccess(HMODULE core) : client_(std::make_unique<QmxClient>(core, "", true)) {}

ScannerAccess::~ScannerAccess() {
  if (started_) client_->release();
}

int ScannerAccess::start() {
  if (started_) return SC_OK;
  const DWORD result = client_->acquire();
  if (result != ERROR_SUCCESS) {
    scwLog(1, "ScannerAccess: the client library " + client_->libraryName() +
                  " cannot be started, rc=" + std::to_string(result));
    return SC_ERROR_SCAN_DRIVER;
  }
  started_ = true;
  return SC_OK;
}

int ScannerAccess::describe(DWORD handle, ScanDevice& device) {
  char text[MAX_PATH] = {};
  DWORD needed = 0;
  device = ScanDevice{};
  device.handle = handle;
  if (client_->getStringScanner(handle, kPortnameKey, text, sizeof text, &needed) == ERROR_SUCCESS) device.name = text;
  text[0] = '\0';
  if (client_->getStringScanner(handle, kTransportKey, text, sizeof text, &needed) == ERROR_SUCCESS)
    device.transport = text;
  text[0] = '\0';
  if (client_->getStringScanner(handle, kDeviceKey, text, sizeof text, &needed) != ERROR_SUCCESS)
    return SC_ERROR_SCAN_DRIVER;
  device.generation = std::string(text).rfind("Bpd", 0) == 0 ? Generation::Bpd : Generation::Cpd;
  device.network = isNetworkTransport(device.transport);
  LONG address = 0;
  if (device.network && client_->getLongScanner(handle, kIpAddressKey, &address) == ERROR_SUCCESS)
    device.address = dotted(static_cast<DWORD>(address));
  return SC_OK;
}

int ScannerAccess::enumerate(std::vector<ScanDevice>& devices) {
  devices.clear();
  const int started = start();
  if (started != SC_OK) return started;
  std::vector<DWORD> handles;
  {
    Enumeration& walk = enumeration();
    std::lock_guard walking(walk.walk);
    {
      std::lock_guard guard(walk.list);
      walk.handles.clear();
    }
    const DWORD result = client_->enumScanners("ALL_TRANSPORT", nullptr, &collectScanner);
    std::lock_guard guard(walk.list);
    handles.swap(walk.handles);
    if (result != ERROR_SUCCESS) return SC_ERROR_SCAN_DRIVER;
  }
  for (DWORD handle : handles) {
    ScanDevice device;
    if (describe(handle, device) == SC_OK) devices.push_back(device);
  }
  return SC_OK;
}

int ScannerAccess::find(const std::string& name, ScanDevice& device) {
  const int started = start();
  if (started != SC_OK) return started;
  const std::string wanted = name.empty() ? current_ : name;
  if (wanted.empty()) {
    std::vector<ScanDevice> devices;
    const int listed = enumerate(devices);
    if (listed != SC_OK) return listed;
    if (devices.empty()) {
      scwLog(1, "ScannerAccess: no scanner is known");
      return SC_ERROR_BUSY;
    }
    device = devices.front();
    current_ = device.name;
    return SC_OK;
  }
  DWORD handle = 0;
  const DWORD found = client_->enumSpecificScanner(wanted.c_str(), &handle);
  if (found != ERROR_SUCCESS) {
    scwLog(1, "ScannerAccess: no scanner named \"" + wanted + "\", rc=" + std::to_string(found));
    return SC_ERROR_BUSY;
  }
  const int described = describe(handle, device);
  if (described != SC_OK) return described;
  if (device.name.empty()) device.name = wanted;
  current_ = wanted;
  return SC_OK;
}

int ScannerAccess::exchange(const ScanDevice& device, const Bytes& request, Bytes& reply) {
  reply.assign(512, 0);
  DWORD length = 0;
  const DWORD result = client_->exchangeDataScanner(device.handle, request.data(), static_cast<DWORD>(request.size()),
                                                    reply.data(), static_cast<DWORD>(reply.size()), &length);
  if (result != ERROR_SUCCESS) {
    reply.clear();
    scwLog(1, "ScannerAccess: the exchange with " + device.name + " failed, rc=" + std::to_string(result));
    return SC_ERROR_DEVICE_LOST;
  }
  reply.resize(std::min<std::size_t>(length, reply.size()));
  return SC_OK;
}

int ScannerAccess::request(const ScanDevice& device, const Bytes& request, Bytes& reply) {
  OpenScanner open(*client_, device.handle);
  if (open.result() != ERROR_SUCCESS) {
    scwLog(1, "ScannerAccess: " + device.name + " does not open, rc=" + std::to_string(open.result()));
    return SC_ERROR_BUSY;
  }
  return exchange(device, request, reply);
}

OpenScanner::OpenScanner(QmxClient& client, DWORD handle)
    : client_(client), handle_(handle), result_(client.openScanner(handle)) {}

OpenScanner::~OpenScanner() {
  if (result_ == ERROR_SUCCESS) client_.closeScanner(handle_);
}

}  // namespace scan
