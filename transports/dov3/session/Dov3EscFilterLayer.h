// The ESC reply filter of the DOV3 scanner connection, on the shared one:
// the device's bytes, which the DOV3 layer below hands up frame by frame,
// are cut into whole ESC replies, each going up on its own.
//
// What differs from the USB filter: open and close are the counted ones of
// the layer below, and both start the stream afresh: the beginning of a
// reply that a lost connection cut off is never glued to the first bytes
// of the next connection.
#pragma once

#include "transports/esc/EscDataProtocol.h"

class Dov3EscFilterLayer : public EscDataProtocol {
 public:
  Dov3EscFilterLayer();
  ~Dov3EscFilterLayer() override;

  DWORD doOpen() override;
  DWORD doClose() override;
  using EscDataProtocol::doAccept;
  // Visitors pass through as at any protocol.
  void doAccept(Visitor& visitor) override;
};
