#include "transports/usb1/print/Usb1NpaWrapPrintProtocol.h"

#include <memory>
#include <vector>

#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/core/Usb1Visitor.h"
#include "transports/usb1/core/Usb1VisitorManager.h"

namespace {

constexpr unsigned char kAcknowledgedFlag = 0x10;
constexpr unsigned char kRefusedFlag = 0x80;
constexpr unsigned char kDataCommand = 0x00;

}  // namespace

Usb1NpaWrapPrintProtocol::Usb1NpaWrapPrintProtocol(unsigned packetSize, bool acknowledged)
    : NpaWrapProtocol(packetSize, acknowledged, true) {
  wrap = Usb1Settings::getLong(Usb1Settings::kNpaWrapping, Usb1Settings::kDefaultNpaWrapping) != 0;
}

Usb1NpaWrapPrintProtocol::~Usb1NpaWrapPrintProtocol() = default;

DWORD Usb1NpaWrapPrintProtocol::doOpen() { return passDownOpen(); }

DWORD Usb1NpaWrapPrintProtocol::doClose() { return passDownClose(); }

void Usb1NpaWrapPrintProtocol::doAccept(Visitor& visitor) {
  auto trace = usb1Trace(2, [] { return "Usb1NpaWrapPrintProtocol::doAccept(Visitor): "; });
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1NpaWrapPrintProtocol(*this, getPeer(0));
  else
    visitor.doAtPrintProtocol(*this, getPeer(0));
}

void Usb1NpaWrapPrintProtocol::doWrite(Data& data) {
  usb1Log(logChannelUsb1Transport, 8, "NpaWrapping");
  if (!wrap) {
    passDownWrite(data);
    return;
  }
  int written = 0;
  DWORD error = 0;
  std::vector<unsigned char> packet;
  while (data.size() > 0 && error == 0) {
    const unsigned n = min(static_cast<unsigned>(data.size()), maxPayload);
    packet.assign({0xA5, 0x00, 0x02, 0x00, kDataCommand});
    packet.insert(packet.end(), data.getBuffer(), data.getBuffer() + n);
    packet[1] = static_cast<unsigned char>(((n + 2) >> 8) & 0xFF);
    packet[2] = static_cast<unsigned char>((n + 2) & 0xFF);
    if (acknowledged) packet[3] = kAcknowledgedFlag;
    Data wrapped(packet.data(), static_cast<int>(packet.size()));

    accepted = true;
    int attempts = 0;
    Usb1VisitorManager* visitors = Usb1VisitorManager::getInstance();
    std::unique_ptr<Visitor, void (*)(Visitor*)> visitor(
        visitors->doGet(VisitorName::npaData), [](Visitor* v) { Usb1VisitorManager::getInstance()->release(v); });
    for (;;) {
      wrapped.setErrorCode(0);
      wrapped.setTransferred(0);
      visitor->setErrorCode(0);
      visitor->setData(&wrapped);
      visitor->setTarget(this);
      // The NPA protocol below sends the packet and, in acknowledged mode,
      // returns once the printer's verdict has come up through doAccept.
      forwardToPeer1(*visitor);
      ++attempts;
      if (wrapped.getErrorCode() == 0 && visitor->getErrorCode() != 0) wrapped.setErrorCode(visitor->getErrorCode());
      if (wrapped.getErrorCode() != 0 || accepted) break;
      Sleep(kResendPause);
      if (accepted) break;
      if (attempts >= resendLimit) {
        // The printer asked for the packet again for the whole resend limit.
        wrapped.setErrorCode(ERROR_TIMEOUT);
        usb1Log(logChannelUsb1Transport, 1,
                "Usb1NpaWrapPrintProtocol::doWrite: packet refused " + std::to_string(attempts) + " times.");
        break;
      }
    }
    error = wrapped.getErrorCode();
    // The printer did not take a whole packet.
    if (error == 0 && wrapped.getTransferred() != static_cast<int>(packet.size())) error = ERROR_WRITE_FAULT;
    if (error != 0) break;
    data.consume(static_cast<int>(n), false);
    written += static_cast<int>(n);
  }
  // The print bytes of the packets that went out count, also after a failure.
  if (error != 0) data.setErrorCode(error);
  data.setTransferred(written);
}

void Usb1NpaWrapPrintProtocol::doAccept(Data& data) {
  if (data.size() == 0) return;
  // A packet too short to hold a command byte is no acknowledgement.
  if (data.size() >= 5 && data.getBuffer()[4] == kDataCommand) {
    accepted = (data.getBuffer()[3] & kRefusedFlag) == 0;
    data.consume(data.size(), false);
    return;
  }
  passUpAccept(data);
}
