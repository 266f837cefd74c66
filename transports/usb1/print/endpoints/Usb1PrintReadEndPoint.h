// The read pipe ("\PIPE01") of a USB printer interface: what the printer
// sends back (NPA replies, alerts, the echo of the read-break packet) is read
// here, one read of the record's read packet size at a time, on the print
// adapter's reader thread. It is the interface's record plus the pipe's
// handle and a current state (Closed, Open, Error).
//
// A read waits for the device or for the stop event its owner gives it:
// when the stop event is set the pending read is cancelled (on the reading
// thread itself) and the read answers 995, so a reader thread can always be
// stopped and joined, whether the device answers or not.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/base.h"
#include "transports/usb1/core/UsbDevice.h"

class Data;
class Event;
class Usb1PrintReadEndPointState;

class Usb1PrintReadEndPoint : public UsbDevice {
 public:
  explicit Usb1PrintReadEndPoint(const UsbDevice& device);
  ~Usb1PrintReadEndPoint() override;

  DWORD open();
  DWORD close();
  // Appends what was read to the data and sets its error code.
  DWORD read(Data& data);

  void changeState(Usb1PrintReadEndPointState& state);
  void updateRecord(const UsbDevice& device);
  // The event that ends a pending read (not owned; null: none).
  void setStopEvent(HANDLE event) { stopEvent = event; }

  const std::string& getPipeSuffix() const { return pipeSuffix; }
  HANDLE getFileHandle() const { return handle; }
  const Usb1PrintReadEndPointState& getState() const { return *state; }

 private:
  friend class Usb1PrintReadEndPointClosed;
  friend class Usb1PrintReadEndPointOpen;
  friend class Usb1PrintReadEndPointError;

  DWORD closeHandle();

  std::string pipeSuffix = "\\PIPE01";
  HANDLE handle = INVALID_HANDLE_VALUE;
  Usb1PrintReadEndPointState* state = nullptr;
  HANDLE stopEvent = nullptr;
  std::unique_ptr<Event> readEvent;
  // Twice the read size, kept between reads.
  std::vector<unsigned char> buffer;
};
