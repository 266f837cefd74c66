// The input end of a device's operator-panel (HID) interface: reads one
// input report at a time from the interface's own path (no pipe suffix),
// overlapped, waiting at most a second for the report or for the stop
// event. The HID adapter owns it and reads with it on its reader thread,
// closing and reopening it around every read; its recovery updates the
// record when the panel comes back under another path.
//
// A read whose wait ends (time-out, stop) cancels the transfer and waits for
// the cancel to land (OverlappedTransfer): a report that completed just
// before the cancel is still delivered, never dropped.
#pragma once

#include "export/Common/Event.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "transports/usb1/core/OverlappedTransfer.h"
#include "transports/usb1/core/UsbDevice.h"

class Data;

class Usb1HidReadEndPoint : public UsbDevice {
 public:
  // How long one read waits for a report.
  static constexpr DWORD kReadWait = 1000;

  explicit Usb1HidReadEndPoint(const UsbDevice& device);
  ~Usb1HidReadEndPoint() override;
  Usb1HidReadEndPoint(const Usb1HidReadEndPoint&) = delete;
  Usb1HidReadEndPoint& operator=(const Usb1HidReadEndPoint&) = delete;

  // 0 or the Win32 error of the open.
  DWORD open();
  // Always 0; a second close only logs.
  DWORD close();
  // One report appended to the data. Error code 0 (also for a read ended by
  // the stop event, then with nothing), 1460 when no report came within a
  // second, 21 when not open, else the Win32 error of the transfer.
  void read(Data& data);
  // Ends a pending read at once; a stop given while no read waits ends the
  // next one.
  void setContinueReadingOff();
  void updateRecord(const UsbDevice& device);

  bool isOpen() const { return readHandle != INVALID_HANDLE_VALUE; }

 private:
  // After a cancel: the transfer's own outcome (it may have completed
  // first).
  void collectCancelled(Data& data, const unsigned char* buffer, const OverlappedTransfer::Result& result);
  void take(Data& data, const unsigned char* buffer, DWORD got);

  Event readEvent;
  Event stopReadingEvent;
  HANDLE readHandle = INVALID_HANDLE_VALUE;
};
