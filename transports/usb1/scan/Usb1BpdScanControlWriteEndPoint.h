// The control write pipe ("\0") of a Bpd scanner interface: object-store
// requests go out through it, framed by Usb1LocalScanProtocol. It is opened
// around every write by Usb1BpdScanAdapter, which serialises the writes with
// its mutex. A write goes on until the whole block is out: a device that
// takes part of a block gets the rest, and one that takes nothing ends the
// write with an error instead of a loop.
#pragma once

#include <string>

#include "platform/base/base.h"
#include "transports/usb1/core/UsbDevice.h"

class Data;

class Usb1BpdScanControlWriteEndPoint {
 public:
  static constexpr const char* kSuffix = "\\0";
  // What a write that the device takes nothing of answers.
  static constexpr DWORD kNoProgressError = ERROR_CANTWRITE;

  explicit Usb1BpdScanControlWriteEndPoint(const UsbDevice& record);
  virtual ~Usb1BpdScanControlWriteEndPoint();
  Usb1BpdScanControlWriteEndPoint(const Usb1BpdScanControlWriteEndPoint&) = delete;
  Usb1BpdScanControlWriteEndPoint& operator=(const Usb1BpdScanControlWriteEndPoint&) = delete;

  // 0 or the Win32 code of the open.
  virtual DWORD open();
  // 0 or the Win32 code, also the data's error code; the transferred count
  // is what went out.
  virtual DWORD doWrite(Data& data);
  // 0 or the Win32 code of the close.
  virtual DWORD doClose();

  void setDevice(const UsbDevice& record) { device = record; }
  const UsbDevice& getDevice() const { return device; }
  std::string getPath() const { return device.getDevicePath() + kSuffix; }
  bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

 private:
  UsbDevice device;
  HANDLE handle = INVALID_HANDLE_VALUE;
};
