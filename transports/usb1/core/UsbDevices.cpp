#include "transports/usb1/core/UsbDevices.h"

#include "export/Common/LazySingleton.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"

#include <atomic>

namespace {

LazySingleton<UsbDevices> instance;

void log(const std::string& text) {
  if (serviceLogEnabled(logChannelUsb1Transport, 8)) serviceLog(logChannelUsb1Transport, 8, text);
}

// One discovery cycle over every kind; its failures are the caller's miss.
DWORD runDiscovery() {
  try {
    return Usb1DiscovererManager::getInstance()->doDiscover("");
  } catch (...) {
    return ERROR_GEN_FAILURE;
  }
}

}  // namespace

UsbDevices* UsbDevices::getInstance() {
  return instance.get([] {
    std::unique_ptr<UsbDevices> made(new UsbDevices());
    made->attachTo(Usb1DiscovererManager::getInstance());
    return made;
  });
}

void UsbDevices::destroyInstance() { instance.destroy(); }

UsbDevices::UsbDevices() = default;

UsbDevices::~UsbDevices() {
  // Detach before the list goes, so that no cycle reports into it any more.
  detachFromAll();
}

bool UsbDevices::find(int handle, UsbDevice& device) {
  std::lock_guard<std::mutex> guard(lock);
  for (const UsbDevice& record : devices) {
    if (record.getHandle() == handle) {
      device = record;
      return true;
    }
  }
  return false;
}

UsbDevice UsbDevices::get(int handle) {
  UsbDevice device;
  if (find(handle, device)) {
    log("UsbDevices::get: rc=conn");
    return device;
  }
  emptyList();
  runDiscovery();
  if (find(handle, device)) {
    log("UsbDevices::get: discovery, rc=conn");
    return device;
  }
  log("UsbDevices::get: rc=nullDevice");
  return nullDevice;
}

bool UsbDevices::devicePathChanged(UsbDevice& device) {
  bool empty = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    empty = devices.empty();
  }
  if (empty && runDiscovery() != 0) {
    log("UsbDevices::devicePathChanged failed rc=false");
    return false;
  }
  std::lock_guard<std::mutex> guard(lock);
  for (const UsbDevice& cached : devices) {
    if (cached.getDevice() == device.getDevice() && cached.getVid() == device.getVid() &&
        cached.getPid() == device.getPid() && cached.getSerialNumber() == device.getSerialNumber() &&
        cached.getDevicePath() != device.getDevicePath()) {
      device.setDevicePath(cached.getDevicePath());
      return true;
    }
  }
  return false;
}

void UsbDevices::doUpdate(const std::string& attributes) {
  UsbDevice reported(attributes);
  std::lock_guard<std::mutex> guard(lock);
  for (auto it = devices.begin(); it != devices.end(); ++it) {
    if (it->isSameDevice(reported)) {
      devices.erase(it);
      break;
    }
  }
  log("UsbDevices::doUpdate: adding handle=" + std::to_string(reported.getHandle()) + ".");
  devices.push_back(std::move(reported));
}

void UsbDevices::emptyList() {
  log("UsbDevices::emptyList: ");
  std::lock_guard<std::mutex> guard(lock);
  devices.clear();
}

int UsbDevices::size() {
  std::lock_guard<std::mutex> guard(lock);
  return static_cast<int>(devices.size());
}
