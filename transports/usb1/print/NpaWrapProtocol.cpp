#include "transports/usb1/print/NpaWrapProtocol.h"

NpaWrapProtocol::NpaWrapProtocol(unsigned packetSize, bool acknowledged, bool wrap)
    : acknowledged(acknowledged),
      // A packet size that cannot hold the header leaves room for one byte;
      // the length field (payload + 2) has 16 bits.
      maxPayload(min(packetSize > kHeaderSize ? packetSize - kHeaderSize : 1, 0xFFFF - 2)),
      wrap(wrap),
      acknowledgementEvent(true, false) {}

NpaWrapProtocol::~NpaWrapProtocol() = default;
