#include "transports/usb1/print/Usb1PrintProtocol.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/base.h"
#include "service/model/plugins/BorrowedData.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/core/Usb1Visitor.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

namespace {

constexpr unsigned char kStart = 0xA5;

// The lines of one write, with the level looked at once per write rather
// than at every piece.
class WriteLog {
 public:
  WriteLog() : on(usb1LogEnabled(logChannelUsb1Transport, 4)) {}
  template <class MakeText>
  void operator()(MakeText&& makeText) const {
    if (on) usb1Log(logChannelUsb1Transport, 4, std::string(std::forward<MakeText>(makeText)()));
  }

 private:
  const bool on;
};

}  // namespace

Usb1PrintProtocol::Usb1PrintProtocol(const UsbDevice& record)
    : writePacketSize(record.getWritePacketSize() > 0 ? static_cast<unsigned>(record.getWritePacketSize())
                                                      : Usb1Settings::kDefaultWriteSize),
      device(record) {}

Usb1PrintProtocol::~Usb1PrintProtocol() = default;

DWORD Usb1PrintProtocol::doOpen() { return passDownOpen(); }

DWORD Usb1PrintProtocol::doClose() { return passDownClose(); }

void Usb1PrintProtocol::doAccept(Visitor& visitor) {
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1PrintProtocol(*this, getPeer(0));
  else
    visitor.doAtPrintProtocol(*this, getPeer(0));
}

void Usb1PrintProtocol::doWrite(Data& data) {
  // A flush stops the write it finds running; one asked for while no write
  // ran has nothing to stop and must not swallow the next one (the NUL
  // blocks of a cancel above all).
  flushPrintData_ = false;
  const unsigned size = static_cast<unsigned>(data.size());
  const unsigned w = writePacketSize;
  const WriteLog log;
  log([&] { return "Usb1PrintProtocol::doWrite(" + std::to_string(size) + "): "; });
  LinkedComponent* lower = getPeer(1);
  if (!lower) {
    data.setErrorCode(ERROR_INTERNAL_ERROR);
    data.setTransferred(0);
    return;
  }
  if (size <= w) {
    lower->doWrite(data);
    data.consume(data.getTransferred(), false);
    log([&] { return "bytesWritten(<=4k)=" + std::to_string(data.getTransferred()); });
    return;
  }
  int sum = 0;
  while (static_cast<unsigned>(data.size()) > w && !flushPrintData_) {
    // A view of the piece: it is only read on its way down.
    BorrowedData piece(data.getBuffer(), static_cast<int>(w));
    lower->doWrite(piece);
    const int written = piece.getTransferred();
    sum += written;
    data.consume(written, false);
    log([&] {
      return "Usb1PrintProtocol::doWrite: bytesWritten=" + std::to_string(written) +
             " sum BytesWritten=" + std::to_string(sum);
    });
    DWORD error = piece.getErrorCode();
    // A piece that moved nothing and reported nothing would be written
    // again for ever.
    if (error == 0 && written <= 0) error = ERROR_WRITE_FAULT;  // the device took nothing of a piece
    if (error != 0) {
      data.setTransferred(sum);
      data.setErrorCode(error);
      log([&] { return "Error, errorCode=" + std::to_string(error) + ", BytesWritten=" + std::to_string(sum); });
      flushPrintData_ = false;
      return;
    }
  }
  if (flushPrintData_) {
    data.setTransferred(sum);
    flushPrintData_ = false;
    log([&] { return "bytesWritten(>4k, flushPrintData_==true)=" + std::to_string(sum); });
    return;
  }
  lower->doWrite(data);
  const int last = data.getTransferred();
  data.consume(last, false);
  data.setTransferred(sum + last);
  log([&] { return "bytesWritten(>4k)=" + std::to_string(sum + last); });
}

void Usb1PrintProtocol::cutPackets(std::vector<Data>& packets) {
  const unsigned char* bytes = splitter.getBuffer();
  int size = splitter.size();
  int offset = 0;
  while (size - offset >= 3) {
    if (bytes[offset] != kStart) {
      const void* next = std::memchr(bytes + offset, kStart, static_cast<std::size_t>(size - offset));
      offset = next ? static_cast<int>(static_cast<const unsigned char*>(next) - bytes) : size;
      continue;
    }
    const int length = (bytes[offset + 1] << 8) | bytes[offset + 2];
    if (length > kMaxPacketLength) {
      // Not a packet: the start byte and one length byte go.
      offset += 2;
      continue;
    }
    if (size - offset < length + 3) break;
    packets.emplace_back(bytes + offset, length + 3);
    offset += length + 3;
  }
  splitter.consume(offset, true);
}

void Usb1PrintProtocol::doAccept(Data& data) {
  if (data.size() > 0) splitter.append(data);
  std::vector<Data> packets;
  cutPackets(packets);
  for (Data& packet : packets) {
    if (echoFilter && packet.size() == static_cast<int>(sizeof Usb1PrintAdapter::kReadBreak) &&
        std::memcmp(packet.getBuffer(), Usb1PrintAdapter::kReadBreak, sizeof Usb1PrintAdapter::kReadBreak) == 0)
      continue;
    passUpAccept(packet);
  }
}
