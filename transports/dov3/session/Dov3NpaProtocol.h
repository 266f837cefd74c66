// The NPA layer of the DOV3 print and HID connections: print data and NPA
// requests pass down unchanged; the device's bytes, which the DOV3 layer
// below hands up as the payload of each stream frame, are cut into whole
// NPA packets (0xA5, a 16-bit big-endian length of what follows the 3-byte
// head) and each packet goes up on its own. A packet that a frame cut off
// waits for the rest of its bytes; bytes that are not NPA packets go up as
// they came.
//
// doAccept runs on the receiving thread only; the packet buffer is its own.
// The NPA reply time-out of the process is read from "NpaTimeout" under
// "Dov3\Settings\" of the shared section at each construction (written with
// the current value when absent).
#pragma once

#include "export/Common/Data.h"
#include "service/model/LinkedComponent.h"
#include "platform/base/base.h"

#include <atomic>

class Dov3NpaProtocol : public LinkedComponent {
 public:
  static constexpr int kHeadSize = 3;
  static constexpr int kMaxPacketSize = 0xFFFF + kHeadSize;

  Dov3NpaProtocol();
  ~Dov3NpaProtocol() override;

  int doOpen() override;
  int doClose() override;
  void doWrite(Data& data) override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;

  static DWORD getNpaTimeout() { return npaTimeout.load(); }

 private:
  void passUp(const unsigned char* bytes, int size);

  static std::atomic<DWORD> npaTimeout;
  // The beginning of a packet that the last frame cut off.
  Data partial;
};
