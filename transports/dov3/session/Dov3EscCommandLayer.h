// The ESC request and reply layer of the DOV3 scanner and HID connections,
// on the shared ESC engine: the "escCommandVisitor" sends its request here
// and waits for the matching reply, which goes up like every packet.
//
// What differs from the USB engine: open and close are the counted ones of
// the layer below, as everywhere in the DOV3 chains; the reply time-out is
// the transport's "NpaTimeout" setting (the NPA layer's); a write goes down
// whole or fails (dov3WriteAll): no byte is reported sent that the socket
// did not take; and a lost connection ends a wait for a reply at once
// (1460).
//
// Lock order: the engine's exchange lock (one request at a time), then the
// write lock (one whole write at a time, requests and the session's writes
// alike); the engine's reply lock is never held across a write.
#pragma once

#include "transports/dov3/core/Dov3ConnectionLossHandler.h"
#include "transports/esc/EscProtocol.h"

#include <mutex>

class Dov3EscCommandLayer : public EscProtocol, public Dov3ConnectionLossHandler {
 public:
  Dov3EscCommandLayer();
  ~Dov3EscCommandLayer() override;

  DWORD doOpen() override;
  DWORD doClose() override;
  void doWrite(Data& data) override;
  using EscProtocol::doAccept;
  void doAccept(Visitor& visitor) override;
  // A request waiting for its reply fails now with 1460; 0.
  DWORD onConnectionLost() override;

 private:
  std::mutex writeLock;
};
