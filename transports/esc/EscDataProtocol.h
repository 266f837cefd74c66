// The ESC reply filter, base of the ESC data protocols: a byte stream
// received from a Cpd scanner is cut into whole ESC packets
// (FilterEscCommands), each handed up on its own; writes, opens and closes
// pass down. The USB transport's Usb1EscDataProtocol replaces the receive
// side; the DOV3 transport's Dov3EscFilterLayer keeps it.
#pragma once

#include "transports/esc/FilterEscCommands.h"
#include "transports/esc/Protocol.h"

#include <mutex>
#include <vector>

class EscDataProtocol : public Protocol {
 public:
  EscDataProtocol();
  ~EscDataProtocol() override;

  using LinkedComponent::doAccept;
  // Appends the bytes and hands every whole packet up.
  void doAccept(Data& data) override;
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  // Throws away what the stream holds (a half-received packet).
  void resetStream();
  // Takes out what the stream holds (the beginning of a packet not yet
  // whole) and leaves it empty.
  Data takeStreamRest();

 protected:
  // Appends the bytes and takes out every packet that is now whole, in order.
  std::vector<Data> takePackets(const Data& data);

 private:
  std::mutex streamLock;
  FilterEscCommands stream;
};
