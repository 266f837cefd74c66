// The base of Usb1NpaWrapPrintProtocol: the sizes and modes with which print
// data is wrapped into NPA data packets (acknowledged mode, maximum payload
// per packet, wrap mode, resend limit). The wrapping itself is the derived
// class's.
#pragma once

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "transports/esc/Protocol.h"

class NpaWrapProtocol : public Protocol {
 public:
  // Sends of one packet before it counts as refused.
  static constexpr int kResendLimit = 45;
  // The NPA header in front of each piece of print data.
  static constexpr unsigned kHeaderSize = 5;

  NpaWrapProtocol(unsigned packetSize, bool acknowledged, bool wrap);
  ~NpaWrapProtocol() override;

  bool isAcknowledged() const { return acknowledged; }
  unsigned getMaxPayload() const { return maxPayload; }
  bool isWrapping() const { return wrap; }
  int getResendLimit() const { return resendLimit; }
  // Another limit than kResendLimit (tests).
  void setResendLimit(int limit) { resendLimit = limit; }

  static unsigned min(unsigned a, unsigned b) { return a < b ? a : b; }

 protected:
  bool acknowledged;
  unsigned maxPayload;
  bool wrap;
  int resendLimit = kResendLimit;
  Event acknowledgementEvent;
  bool busy = false;
  Data lastAcknowledgement;
};
