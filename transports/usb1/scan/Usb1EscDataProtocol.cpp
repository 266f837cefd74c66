#include "transports/usb1/scan/Usb1EscDataProtocol.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "platform/base/errornames.h"
#include "protocols/EscCommand.h"
#include "protocols/EscReplies.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/core/Usb1Visitor.h"
#include "transports/usb1/scan/Usb1ScanDataBuffer.h"

#include <algorithm>

Usb1EscDataProtocol::Usb1EscDataProtocol(const std::string& transportString) {
  LONG size = 0;
  if (getLongProperty(transportString, PropertyKey::WritePacketSize, size) == 0)
    writePacketSize = static_cast<DWORD>(size);
  scanDataBuffer = std::make_unique<Usb1ScanDataBuffer>(this);
  discard = Usb1Settings::getLong(Usb1Settings::kEscDataProtocolDiscardScanData,
                                  Usb1Settings::kDefaultEscDataProtocolDiscardScanData) != 0;
}

Usb1EscDataProtocol::~Usb1EscDataProtocol() {
  // The buffer's destructor stops its monitor and flushes what it holds.
  scanDataBuffer.reset();
}

bool Usb1EscDataProtocol::isScanData(const Data& packet) {
  static const PScanDataEscCommand scanData;
  return scanData.isSameCommand(packet);
}

void Usb1EscDataProtocol::doAccept(Data& data) {
  for (Data& packet : takePackets(data)) {
    if (!isScanData(packet)) {
      // Everything received before the packet goes up before it; the
      // buffer's lock keeps the monitor from flushing in between.
      CriticalSectionLock guard(scanDataBuffer->getLock());
      scanDataBuffer->flush();
      acceptForSideA(packet);
    } else if (!discard) {
      scanDataBuffer->doWrite(packet);
    }
  }
}

void Usb1EscDataProtocol::doAccept(Visitor& visitor) {
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1EscDataProtocol(*this, getPeer(0));
  else
    visitor.doAtPrintProtocol(*this, getPeer(0));
}

void Usb1EscDataProtocol::acceptForSideA(Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1EscDataProtocol::acceptForSideA: "; });
  CriticalSectionLock guard(acceptLock);
  passUpAccept(data);
}

DWORD Usb1EscDataProtocol::reset() {
  // The bytes of a scan-data packet that the loss cut short were read from
  // the device like any other: the client gets them, after the data held
  // before them and before the status that ends the scan. The rest of a
  // reply means nothing without its end.
  Data rest = takeStreamRest();
  if (!discard && isScanData(rest) && rest.size() > EscCommand::kHeaderSize) {
    Data packet = cutShortScanData(rest);
    scanDataBuffer->doWrite(packet);
  }
  scanDataBuffer->flush();
  return 0;
}

Data Usb1EscDataProtocol::cutShortScanData(const Data& partial) {
  constexpr int kHeader = EscCommand::kHeaderSize;
  const unsigned char* bytes = partial.getBuffer();
  // The scan-data header counts its payload in bytes 3-4, little-endian.
  const int declared = bytes[3] | (bytes[4] << 8);
  const int payload = std::min(partial.size() - kHeader, declared);
  unsigned char header[kHeader];
  std::copy(bytes, bytes + kHeader, header);
  header[3] = static_cast<unsigned char>(payload & 0xFF);
  header[4] = static_cast<unsigned char>(payload >> 8);
  Data packet(header, kHeader);
  packet.append(bytes + kHeader, payload);
  return packet;
}

void Usb1EscDataProtocol::doWrite(Data& data) {
  int total = 0;
  for (;;) {
    const int size = data.size();
    const int chunk = static_cast<int>(std::min<DWORD>(writePacketSize, static_cast<DWORD>(size)));
    Data packet(data.getBuffer(), chunk);
    passDownWrite(packet);
    if (packet.getErrorCode() != 0) {
      data.setTransferred(total);
      data.setErrorCode(packet.getErrorCode());
      return;
    }
    const int taken = std::clamp(packet.getTransferred(), 0, chunk);
    data.consume(taken, false);
    total += taken;
    if (data.size() == 0) {
      data.setTransferred(total);
      data.setErrorCode(0);
      return;
    }
    if (taken == 0) {
      // A lower layer that takes nothing without an error would keep this
      // loop going for ever.
      usb1Log(logChannelUsb1Transport, 8,
              "Usb1EscDataProtocol::doWrite: no byte of " + std::to_string(chunk) +
                  " written, rc=" + platform::errorName(ERROR_IO_DEVICE));
      data.setTransferred(total);
      data.setErrorCode(ERROR_IO_DEVICE);  // the device took no byte of a chunk and said no error
      return;
    }
  }
}
