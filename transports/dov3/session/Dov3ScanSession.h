// The top of a DOV3 scanner connection. Opening it first opens its
// device's HID channel (the device sends scan requests and panel events
// there) through the device's HID connection, then its own scan channel;
// closing undoes both. The device's scan data replies (ESC "sd") are
// gathered into blocks of more than 128 KiB before they go up; the end of
// the data (ESC "SS") sends up what is gathered and then itself. Any other
// reply goes up at once.
//
// Threads: data come on the TCP adapter's receiving thread; a loss is
// reported on it or on the protocol's monitor thread; the scan buffer is
// guarded by its own lock and never held across a call up or down.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/dov3/core/Dov3ConnectionLossHandler.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Dov3ScanSession : public LinkedComponent, public Dov3ConnectionLossHandler {
 public:
  static constexpr std::size_t kBlockSize = 0x20000;

  explicit Dov3ScanSession(const std::string& propertyText);
  ~Dov3ScanSession() override;

  // 0; the HID channel's failure (then the scan channel stays closed); the
  // scan channel's failure (then the HID channel is closed again). A device
  // without a HID connection opens its scan channel only.
  DWORD doOpen() override;
  DWORD doClose() override;
  void doAccept(Data& data) override;
  void doWrite(Data& data) override;
  void doAccept(Visitor& visitor) override;
  // Drops the gathered scan data; 0.
  DWORD onConnectionLost() override;

  std::size_t bufferedSize();
  bool isScanDataPending();

 private:
  // The opener's or closer's result on the device's HID connection;
  // nothing when the device has none.
  std::optional<DWORD> visitHidConnection(bool openIt);
  void passUp(std::vector<unsigned char>& block);

  std::string propertyText;
  std::mutex bufferLock;
  std::vector<unsigned char> scanBuffer;
  bool scanDataPending = false;
};
