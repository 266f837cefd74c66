// What the scan side's tests share: a simulated all-in-one with a page on
// its flatbed, reached as the scan core reaches it (the client library,
// the server it starts, the service library and a transport) on USB or on
// DOV3 in a private network; the scan core library loaded by name with its
// objects; a DIB read back; and the glass as a scan of it should look.
#pragma once

#include "monitor/binding/QmxClient.h"
#include "platform/net/testing/NetNamespace.h"
#include "scan/core/ScanCore.h"
#include "sim/DeviceCore.h"
#include "sim/Flatbed.h"
#include "sim/NetDevice.h"
#include "sim/SimDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scan::testing {

enum class Road { Usb, Dov3 };
const char* roadName(Road road);

class ScanRig {
 public:
  ScanRig(Road road, sim::Generation scanner = sim::Generation::Cpd);
  // Ends the binding (and with it the client library) before the device.
  ~ScanRig();
  ScanRig(const ScanRig&) = delete;
  ScanRig& operator=(const ScanRig&) = delete;

  // Registers the server, starts the device with the default page on its
  // glass and lets the communication system find it. "" when ready, else
  // why not; skipped() when DOV3 has no private network on this machine.
  std::string start();
  bool skipped() const { return skipped_; }
  // Lets the communication system look for devices again (one plugged in
  // since): 0 or the discovery's error.
  DWORD rediscover();

  sim::Device& device();
  // The USB device (null on DOV3).
  sim::SimDevice* usbDevice() { return usb_.get(); }
  sim::NetDevice* netDevice() { return net_.get(); }
  // The name the scan core takes for the device (its port name).
  const std::string& deviceName() const { return deviceName_; }
  Road road() const { return road_; }

 private:
  std::string startUsb();
  std::string startDov3();
  // The port name of the one scanner of `transport`; "" when none.
  std::string findScanner(const char* transport);

  Road road_;
  sim::Generation generation_;
  bool skipped_ = false;
  bool comStarted_ = false;
  std::unique_ptr<platform::net::testing::NetNamespace> network_;
  std::unique_ptr<sim::SimDevice> usb_;
  std::unique_ptr<sim::NetDevice> net_;
  std::unique_ptr<QmxClient> client_;
  std::string deviceName_;
};

// pnqtSCW loaded by name, as the task framework loads it; objects made and
// destroyed through CreateSCObject and DestroySCObject.
class ScanCoreLibrary {
 public:
  // By its name in the program folder, or by a path.
  explicit ScanCoreLibrary(const char* file = kScanCoreFileName);
  ~ScanCoreLibrary();
  ScanCoreLibrary(const ScanCoreLibrary&) = delete;
  ScanCoreLibrary& operator=(const ScanCoreLibrary&) = delete;

  bool loaded() const { return create_ && destroy_; }

  template <class T, int Kind>
  class Object {
   public:
    Object(const ScanCoreLibrary& library) : library_(library), object_(static_cast<T*>(library.create_(Kind))) {}
    ~Object() {
      if (object_) library_.destroy_(Kind, object_);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

   private:
    const ScanCoreLibrary& library_;
    T* object_;
  };
  using Core = Object<CScanCore, SC_OBJECT_SCAN_CORE>;
  using ScanRecord = Object<CScanInfo, SC_OBJECT_SCAN_INFO>;
  using ImageRecord = Object<CImageInfo, SC_OBJECT_IMAGE_INFO>;
  using SendRecord = Object<CSCSendInfo, SC_OBJECT_SEND_INFO>;

 private:
  HMODULE module_ = nullptr;
  CreateSCObjectFunction create_ = nullptr;
  DestroySCObjectFunction destroy_ = nullptr;
};

// An image as red, green and blue bytes, top row first, whatever its depth.
struct Picture {
  int width = 0;
  int height = 0;
  int bits = 0;  // of the DIB it was read from
  int xDpi = 0;
  int yDpi = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* pixel(int x, int y) const {
    return rgb.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  }
};

// A packed DIB read back; "" or what is wrong with it.
std::string readDib(HGLOBAL dib, Picture& picture);

// The glass under a scan's window at its resolution and format, as a
// person would expect it: each pixel the glass at its centre (grey by
// 0.299 R + 0.587 G + 0.114 B; black below 128 for 1 bit).
Picture glassView(const sim::Glass& glass, float x, float y, float width, float height, int xDpi, int yDpi, int format);

// How far two pictures of one size lie apart: the mean difference of a
// channel, and the share of pixels of which a channel differs by more than
// `far`. Pictures of different sizes: a mean of 255.
struct Difference {
  double mean = 255;
  double farShare = 1;
};
Difference compare(const Picture& a, const Picture& b, int far = 64);

}  // namespace scan::testing
