// The top of a Bpd printer's print chains: print data goes to the printer
// wrapped in NPA data packets (command 0x00), one per write packet, each
// sent as an NPA request through the NPA protocol below and acknowledged by
// the printer; a packet the printer refuses is sent again after a second,
// up to the resend limit. The acknowledgements stop here; every other
// packet goes up to the device. With the setting "Usb1NpaWrapping" at 0 the
// data goes down unwrapped.
#pragma once

#include <atomic>

#include "transports/usb1/print/NpaWrapProtocol.h"

class Usb1NpaWrapPrintProtocol : public NpaWrapProtocol {
 public:
  // The pause before a refused packet is sent again.
  static constexpr DWORD kResendPause = 1000;

  Usb1NpaWrapPrintProtocol(unsigned packetSize, bool acknowledged);
  ~Usb1NpaWrapPrintProtocol() override;

  // Error code and transferred count (the print bytes that went out in
  // accepted packets) in the data.
  void doWrite(Data& data) override;
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  bool isAccepted() const { return accepted; }

 private:
  // The printer's verdict on the packet in flight, written by the reader
  // thread while the writer waits.
  std::atomic<bool> accepted{true};
};
