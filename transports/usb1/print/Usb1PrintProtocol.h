// The raw print protocol of the USB print chains: print data goes down in
// pieces of the device's write packet size (a large write that is running
// when the print buffer is flushed stops after the piece being written), and the
// bytes the printer sends back are cut into whole NPA packets for the
// layers above, with the echo of the adapter's read-break packet dropped.
#pragma once

#include <atomic>

#include "export/Common/Data.h"
#include "transports/esc/Protocol.h"
#include "transports/usb1/core/UsbDevice.h"

class Usb1PrintProtocol : public Protocol {
 public:
  // The longest packet length the splitter takes: NPA lengths have 16 bits,
  // but what the printer sends back is small, and a false start byte in
  // noise must not hold back the packets after it for long.
  static constexpr int kMaxPacketLength = 8192;

  explicit Usb1PrintProtocol(const UsbDevice& device);
  ~Usb1PrintProtocol() override;

  // Writes the data in pieces; error code and transferred count in the data.
  // This is the one layer of the print road that consumes: the bytes that
  // went to the device leave the front of the data (as many as the
  // transferred count says), and what the device did not take, or a flush
  // stopped, stays unread for the caller to write again. The layers below
  // only report what a write took; the layers above (the NPA protocols,
  // the service's printer and print writer) never consume again.
  void doWrite(Data& data) override;
  using LinkedComponent::doAccept;
  // Bytes from the lower peer.
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  void setEchoFilter(bool value) { echoFilter = value; }
  bool getEchoFilter() const { return echoFilter; }
  void setFlushPrintData(bool value) { flushPrintData_ = value; }
  bool getFlushPrintData() const { return flushPrintData_; }
  unsigned getWritePacketSize() const { return writePacketSize; }

 private:
  // Cuts the whole packets off the splitter buffer, in order.
  void cutPackets(std::vector<Data>& packets);

  unsigned writePacketSize;
  Data splitter;
  UsbDevice device;
  std::atomic<bool> echoFilter{true};
  // Set by the flush visitor on another thread while a write runs.
  std::atomic<bool> flushPrintData_{false};
};
