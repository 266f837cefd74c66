// The scan data buffer of the Cpd scanner chain: an accumulating buffer of
// 128 KiB whose monitor flushes after 250 ms without new data, and whose
// flush hands the held image bytes to the owning ESC data protocol, which
// passes them up as one block.
#pragma once

#include <atomic>

#include "transports/usb1/scan/AccumulatingBufferTarget.h"

class Usb1EscDataProtocol;

class Usb1ScanDataBuffer : public AccumulatingBufferTarget {
 public:
  static constexpr int kMaxAllowedSize = 0x20000;
  static constexpr DWORD kMonitorInterval = 250;

  explicit Usb1ScanDataBuffer(Usb1EscDataProtocol* escDataProtocol);
  // Stops the monitor first (it must not flush into a half-destroyed
  // object), then flushes what is held.
  ~Usb1ScanDataBuffer() override;

  // 0, or ERROR_INVALID_FUNCTION when there is no protocol to hand the bytes
  // to (they are dropped).
  DWORD doFlush() override;

 private:
  std::atomic<Usb1EscDataProtocol*> escDataProtocol_;
};
