#include "transports/usb1/discovery/UsbDcSummaryCommand.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/model/settings/ServiceLog.h"

UsbDcSummaryCommand::UsbDcSummaryCommand() = default;

bool UsbDcSummaryCommand::getSerialNumber(const Data& reply, std::string& serialNumber) const {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1Transport, "DcSummaryCommnad::getSerialNumber", 2, true);
  if (!matchesReply(reply)) return false;
  const unsigned char* bytes = reply.getBuffer();
  const std::size_t size = static_cast<std::size_t>(reply.size());
  // Two fields of a length byte and their text come first; the length
  // bytes are the device's word, so every step is checked against the end.
  std::size_t at = 39;
  for (int field = 0; field < 2; ++field) {
    if (at >= size) return false;
    at += 1 + bytes[at];
  }
  // The third field's length byte is passed over: its text ends at a zero.
  ++at;
  if (at > size) return false;
  std::size_t end = at;
  while (end < size && bytes[end] != 0) ++end;
  serialNumber.assign(reinterpret_cast<const char*>(bytes) + at, end - at);
  return true;
}
