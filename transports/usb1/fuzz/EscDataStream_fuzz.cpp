// Treats arbitrary bytes as what a Cpd scanner's bulk-in pipe delivers to
// the ESC data protocol. The first bytes choose the discard setting and how
// the stream is cut into deliveries (and after which ones the connection is
// lost and the protocol reset), so that packets cross reads anywhere; the
// rest is the stream. What comes up must be what the plain stream cutter
// makes of the same bytes in one piece per connection: the same packets in
// the same order, scan image packets gathered into blocks of whole packets
// that fit the scan data buffer (or none at all when they are discarded),
// never more bytes than arrived.
//
// The scan data buffer's monitor is stopped as soon as the protocol exists:
// the buffer then flushes only when full, before another packet and on
// reset, so a run never depends on timing. The protocol lives for the whole
// run; each input ends with a reset, which must leave nothing behind for
// the next one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/esc/EscDataProtocol.h"
#include "transports/usb1/scan/Usb1EscDataProtocol.h"
#include "transports/usb1/scan/Usb1ScanDataBuffer.h"

namespace {

using Bytes = std::vector<unsigned char>;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

Bytes bytesOf(const Data& data) { return Bytes(data.getBuffer(), data.getBuffer() + data.size()); }

bool isScanPrefix(const Bytes& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0x1B && bytes[1] == 0x73 && bytes[2] == 0x64;
}

// Records every Data handed up.
class Recorder : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override { arrivals.push_back(bytesOf(data)); }
  std::vector<Bytes> arrivals;
};

// The scan data packets of a block, which must hold nothing else: each an
// 8-byte header 1B 73 64 with the payload length (16-bit little-endian) in
// bytes 3-4, then the payload.
void appendScanPackets(const Bytes& block, std::vector<Bytes>& packets) {
  std::size_t at = 0;
  while (at < block.size()) {
    check(block.size() - at >= 8);
    const unsigned char* header = block.data() + at;
    check(header[0] == 0x1B && header[1] == 0x73 && header[2] == 0x64);
    const std::size_t length = 8 + (header[3] | (header[4] << 8));
    check(block.size() - at >= length);
    packets.emplace_back(header, header + length);
    at += length;
  }
}

// One protocol for the whole run (a thread per input would make the target
// slow); its monitor stopped at once, before it holds anything.
Usb1EscDataProtocol& sharedProtocol() {
  static Usb1EscDataProtocol* const protocol = [] {
    auto* made = new Usb1EscDataProtocol("");
    check(made->getScanDataBuffer().stopMonitorThread() == 0);
    return made;
  }();
  return *protocol;
}

// The deliveries as the input scripts them.
struct Delivery {
  std::size_t offset;
  std::size_t size;
  bool resetAfter;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  // Byte 0: bit 7 discards scan data, bits 0-2 give the number of size
  // bytes that follow. A size byte: bit 7 resets the protocol after the
  // delivery (a lost connection), bits 0-6 the size, values of 0x70 and
  // more standing for whole 4 KiB.
  const bool discard = (bytes[0] & 0x80) != 0;
  const std::size_t sizeCount = 1 + (bytes[0] & 0x07);
  std::size_t at = 1;
  std::vector<std::uint8_t> schedule;
  for (std::size_t i = 0; i < sizeCount && at < size; ++i, ++at) schedule.push_back(bytes[at]);
  if (schedule.empty()) schedule.push_back(1);
  const Bytes stream(bytes + at, bytes + size);

  // Cycle through the schedule; an empty delivery never follows an empty
  // one, so the stream is always used up.
  std::vector<Delivery> deliveries;
  {
    std::size_t position = 0;
    bool lastWasEmpty = false;
    for (std::size_t i = 0; position < stream.size(); ++i) {
      const std::uint8_t entry = schedule[i % schedule.size()];
      const std::uint8_t value = entry & 0x7F;
      std::size_t take = value < 0x70 ? value : static_cast<std::size_t>(value - 0x6F) * 4096;
      if (take == 0 && lastWasEmpty) take = 1;
      lastWasEmpty = take == 0;
      take = std::min(take, stream.size() - position);
      deliveries.push_back({position, take, (entry & 0x80) != 0});
      position += take;
    }
  }

  Recorder upper;
  Usb1EscDataProtocol& protocol = sharedProtocol();
  protocol.setPeer(0, &upper);
  if (discard)
    protocol.setDiscardScanData();
  else
    protocol.clearDiscardScanData();
  for (const Delivery& delivery : deliveries) {
    Data data(stream.data() + delivery.offset, static_cast<int>(delivery.size));
    protocol.doAccept(data);
    if (delivery.resetAfter) check(protocol.reset() == 0);
  }
  // As after a lost connection: what the buffer holds goes up, a half
  // packet is forgotten, and the next input starts afresh.
  check(protocol.reset() == 0);
  protocol.setPeer(0, nullptr);

  // The plain cutter, given each connection's bytes in one piece.
  Recorder reference;
  {
    EscDataProtocol plain;
    plain.setPeer(0, &reference);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
      const std::size_t end = deliveries[i].offset + deliveries[i].size;
      if (!deliveries[i].resetAfter && i + 1 < deliveries.size()) continue;
      Data data(stream.data() + begin, static_cast<int>(end - begin));
      plain.doAccept(data);
      plain.resetStream();
      begin = end;
    }
  }
  std::vector<Bytes> expected;
  for (const Bytes& packet : reference.arrivals) {
    check(packet.size() >= 8 && packet[0] == 0x1B);
    if (!(discard && isScanPrefix(packet))) expected.push_back(packet);
  }

  std::vector<Bytes> received;
  std::size_t total = 0;
  for (const Bytes& arrival : upper.arrivals) {
    check(!arrival.empty());
    total += arrival.size();
    if (isScanPrefix(arrival)) {
      check(!discard);
      check(arrival.size() <= static_cast<std::size_t>(Usb1ScanDataBuffer::kMaxAllowedSize));
      appendScanPackets(arrival, received);
    } else {
      received.push_back(arrival);
    }
  }
  check(total <= stream.size());
  // Every packet the plain cutter finds arrives, in order; a scan-data
  // packet that a reset cut short may arrive between them with what came of
  // it.
  std::size_t matched = 0;
  for (const Bytes& packet : received) {
    if (matched < expected.size() && packet == expected[matched]) {
      ++matched;
    } else {
      check(isScanPrefix(packet));
    }
  }
  check(matched == expected.size());
  return 0;
}
