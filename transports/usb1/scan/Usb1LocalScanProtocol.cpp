#include "transports/usb1/scan/Usb1LocalScanProtocol.h"

#include "export/Common/Data.h"
#include "transports/usb1/scan/Usb1BpdScanPacket.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Visitor.h"

namespace {

// doOpen and doClose trace on the shared classes' channel.
FunctionTrace sharedTrace(const char* name) {
  const bool on = usb1LogEnabled(logChannelShared, 2);
  return FunctionTrace(usb1Logger(), &logChannelShared, on ? name : "", 2, on);
}

}  // namespace

Usb1LocalScanProtocol::Usb1LocalScanProtocol() = default;

Usb1LocalScanProtocol::~Usb1LocalScanProtocol() = default;

void Usb1LocalScanProtocol::doAccept(Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1LocalScanProtocol::doAccept(Data&)"; });
  const int size = data.size();
  if (size > Usb1BpdScanPacket::kHeaderSize && !Usb1BpdScanPacket::isMarkerType(data.getBuffer()[0])) {
    Data block = Usb1BpdScanPacket::unwrap(data);
    passUpAccept(block);
    return;
  }
  if (size > 0) {
    Data block(Usb1BpdScanPacket::markerText(data.getBuffer()[0]));
    block.append(Usb1BpdScanPacket::unwrap(data));
    block.setErrorCode(data.getErrorCode());
    passUpAccept(block);
    return;
  }
  // An empty Data is news only when it carries a read failure.
  if (data.getErrorCode() != 0) passUpAccept(data);
}

void Usb1LocalScanProtocol::doAccept(Visitor& visitor) {
  auto trace = usb1Trace(2, [] { return "Usb1LocalScanProtocol::doAccept(Visitor&): "; });
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1LocalScanProtocol(*this, getPeer(0));
  else
    acceptGenericVisit(visitor);
}

void Usb1LocalScanProtocol::doWrite(Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1LocalScanProtocol::doWrite(Data&)"; });
  Data framed = Usb1BpdScanPacket::frame(data);
  passDownWrite(framed);
  const int sent = framed.getTransferred() - Usb1BpdScanPacket::kHeaderSize;
  data.setTransferred(sent > 0 ? sent : 0);
  data.setErrorCode(framed.getErrorCode());
  trace.setResult(framed.getErrorCode());
}

DWORD Usb1LocalScanProtocol::doOpen() {
  auto trace = sharedTrace("Usb1LocalScanProtocol::doOpen(): ");
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->open() : ERROR_INTERNAL_ERROR;
  trace.setResult(result);
  return result;
}

DWORD Usb1LocalScanProtocol::doClose() {
  auto trace = sharedTrace("Usb1LocalScanProtocol::doClose(): ");
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->close() : ERROR_INTERNAL_ERROR;
  trace.setResult(result);
  return result;
}
