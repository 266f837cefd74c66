// The write pipe ("\PIPE00") of a USB printer interface: print data, NPA
// requests and command packets go out through it, blocking or overlapped
// with a time-out. It is the interface's record (UsbDevice) plus the pipe's
// handle and a current state (Closed, Open, Error). The print adapter owns
// it and serialises every call with its mutex; the adapter's reader thread
// only replaces the record (under that mutex) when the device is found anew.
#pragma once

#include <memory>
#include <string>

#include "platform/base/base.h"
#include "transports/usb1/core/UsbDevice.h"

class Data;
class Event;
class Usb1PrintWriteEndPointState;

class Usb1PrintWriteEndPoint : public UsbDevice {
 public:
  explicit Usb1PrintWriteEndPoint(const UsbDevice& device);
  ~Usb1PrintWriteEndPoint() override;

  // Each answers the current state's Win32 code; a write also leaves it as
  // the data's error code, with the bytes written as its transferred count.
  DWORD open();
  DWORD close();
  DWORD write(Data& data);
  DWORD write(Data& data, unsigned timeout);

  void changeState(Usb1PrintWriteEndPointState& state);
  // The record found by a rediscovery.
  void updateRecord(const UsbDevice& device);

  const std::string& getPipeSuffix() const { return pipeSuffix; }
  HANDLE getFileHandle() const { return handle; }
  const Usb1PrintWriteEndPointState& getState() const { return *state; }
  // Whether the open handle was made for overlapped writes.
  bool isOverlapped() const { return overlapped; }

 private:
  friend class Usb1PrintWriteEndPointClosed;
  friend class Usb1PrintWriteEndPointOpen;
  friend class Usb1PrintWriteEndPointError;

  // Closes the handle; 0 or the error of CloseHandle.
  DWORD closeHandle();

  std::string pipeSuffix = "\\PIPE00";
  HANDLE handle = INVALID_HANDLE_VALUE;
  Usb1PrintWriteEndPointState* state = nullptr;
  // The way the handle was opened ("Usb1UseNonoverlappedWrites" at the
  // open): the writes must use the same way, so the setting is read once
  // per open.
  bool overlapped = true;
  // The completion event of overlapped writes, made with the handle: one
  // write at a time, so one event serves them all.
  std::unique_ptr<Event> writeEvent;
};
