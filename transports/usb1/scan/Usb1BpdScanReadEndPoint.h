// The common part of the two read pipes of a Bpd scanner interface (control
// replies and events, image data): an overlapped handle on a path below the
// interface's device path, reads that wait for the device or for the abort
// event, and the loop that reads until a given count has arrived. Each pipe
// is read by one reader thread of Usb1BpdScanAdapter; abort() is the only
// call another thread makes while a read waits.
//
// An aborted read is cancelled and completed on the reading thread before
// the read returns, so no transfer is left pending on the caller's buffer.
// A pipe that keeps answering empty transfers ends readComplete with an
// error instead of keeping it reading for ever.
#pragma once

#include <memory>
#include <string>

#include "platform/base/base.h"
#include "transports/usb1/core/UsbDevice.h"

class Event;

class Usb1BpdScanReadEndPoint {
 public:
  // Empty transfers in a row after which readComplete gives up.
  static constexpr int kMaxEmptyReads = 16;
  // What readComplete answers then.
  static constexpr DWORD kNoProgressError = ERROR_HANDLE_EOF;

  virtual ~Usb1BpdScanReadEndPoint();
  Usb1BpdScanReadEndPoint(const Usb1BpdScanReadEndPoint&) = delete;
  Usb1BpdScanReadEndPoint& operator=(const Usb1BpdScanReadEndPoint&) = delete;

  // 0 or the Win32 code of the open (an open end point answers 0).
  virtual DWORD open();
  // Always 0; the handle is invalid afterwards.
  virtual DWORD close();
  // Ends one wait of a read (the one pending, or the next).
  virtual DWORD abort();
  // One overlapped read: 0 with the bytes read in count, 1223 when aborted,
  // or the Win32 code of the failure.
  virtual DWORD read(unsigned char* buffer, DWORD size, DWORD& count);
  // Reads until size bytes have arrived; count tells how many did, also
  // when a read failed.
  DWORD readComplete(unsigned char* buffer, DWORD size, DWORD& count);

  // The record found by a rediscovery (its device path may be new).
  void setDevice(const UsbDevice& record) { device = record; }
  const UsbDevice& getDevice() const { return device; }
  // The path opened: the device path and the pipe's suffix.
  std::string getPath() const { return device.getDevicePath() + suffix; }
  bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
  // How long open waits for the pipe to settle (an abort ends the wait).
  void setSettleTime(DWORD milliseconds) { settleTime = milliseconds; }

 protected:
  // `name` heads the log lines; `suffix` follows the device path.
  Usb1BpdScanReadEndPoint(const UsbDevice& record, const std::string& name, const std::string& suffix,
                          DWORD settleTime);

 private:
  UsbDevice device;
  std::string name;
  std::string suffix;
  DWORD settleTime;
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::unique_ptr<Event> ioEvent;
  std::unique_ptr<Event> abortEvent;
};
