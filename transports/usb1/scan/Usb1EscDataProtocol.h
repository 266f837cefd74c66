// The ESC data protocol of the Cpd scanner chain, just above the adapter.
// Received bytes become ESC packets; replies and status packets go up at
// once, scan image packets gather in the scan data buffer, which hands them
// up in large blocks (when full, after 250 ms without new data, and before
// any other packet, so the stream keeps its order). Writes are cut into
// packets of the interface's write packet size.
//
// Lock order: the scan data buffer's lock, then this protocol's lock.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "export/Common/CriticalSection.h"
#include "transports/esc/EscDataProtocol.h"

class Usb1ScanDataBuffer;

class Usb1EscDataProtocol : public EscDataProtocol {
 public:
  explicit Usb1EscDataProtocol(const std::string& transportString);
  // Flushes the scan data buffer first.
  ~Usb1EscDataProtocol() override;

  using LinkedComponent::doAccept;
  // Bytes from the adapter's reader thread.
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  // The data in packets; the caller's data tells how much went and the
  // first failure. A chunk that the adapter takes no byte of ends the write
  // with 1117 (no progress), and what was not written stays unread.
  void doWrite(Data& data) override;

  // Hands data up, one at a time.
  void acceptForSideA(Data& data);
  // After a lost connection, before the loss goes further up: hands up the
  // held scan data and the image bytes of a scan-data packet cut short (as
  // a packet whose length field counts what arrived), forgets what was
  // received of any other packet, and starts the stream clean; 0.
  DWORD reset();

  void setDiscardScanData() { discard = true; }
  void clearDiscardScanData() { discard = false; }
  bool getDiscardScanData() const { return discard; }
  DWORD getWritePacketSize() const { return writePacketSize; }
  Usb1ScanDataBuffer& getScanDataBuffer() { return *scanDataBuffer; }

  // Whether a packet is scan image data (1B 73 64).
  static bool isScanData(const Data& packet);
  // The scan-data packet of the header and payload bytes that arrived of a
  // longer one (at least a header and one payload byte).
  static Data cutShortScanData(const Data& partial);

 private:
  CriticalSection acceptLock;
  DWORD writePacketSize = 0xFFFFFFFFu;
  std::unique_ptr<Usb1ScanDataBuffer> scanDataBuffer;
  std::atomic<bool> discard{false};
};
