// Treats arbitrary bytes as what a Bpd scanner's read pipe delivers. The
// first bytes choose the pipe (data or control) and how its transfers are
// cut (empty transfers included), so that packets cross reads anywhere; the
// rest is the stream. The adapter's packet reader runs on this thread over
// a scripted pipe and hands up through the local scan protocol: every packet
// that comes up must be one the stream holds whole (a known type, zero
// reserved bytes, a length within bounds, exactly its bytes), none that the
// stream does not hold, and the protocol must turn each into its tag text
// and payload. The packet helpers and the protocol also take every cut of
// the stream as it stands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/scan/Usb1BpdScanAdapter.h"
#include "transports/usb1/scan/Usb1BpdScanControlReadEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanDataReadEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanPacket.h"
#include "transports/usb1/scan/Usb1LocalScanProtocol.h"

namespace {

using Bytes = std::vector<unsigned char>;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

Bytes bytesOf(const Data& data) { return Bytes(data.getBuffer(), data.getBuffer() + data.size()); }

// An empty Data may have no buffer at all.
bool sameBytes(const unsigned char* left, const unsigned char* right, std::size_t count) {
  return count == 0 || std::memcmp(left, right, count) == 0;
}


// The transfers of a read pipe as the input scripts them: each read takes
// the next size of the schedule (cycling; 0 is an empty transfer, never two
// in a row, which the reader would take for a broken pipe). Once the stream
// is used up the pipe stops the adapter's reading and answers as an aborted
// read does, so the reader ends without a recovery pass.
struct Script {
  Bytes stream;
  std::vector<DWORD> sizes;
  std::size_t position = 0;
  std::size_t next = 0;
  bool lastWasEmpty = false;
  Usb1BpdScanAdapter* adapter = nullptr;

  DWORD read(unsigned char* buffer, DWORD size, DWORD& count) {
    count = 0;
    if (position == stream.size()) {
      adapter->setContinueReadingOff();
      return ERROR_CANCELLED;
    }
    DWORD take = sizes[next++ % sizes.size()];
    if (take == 0 && lastWasEmpty) take = 1;
    lastWasEmpty = take == 0;
    take = std::min<DWORD>({take, size, static_cast<DWORD>(stream.size() - position)});
    std::memcpy(buffer, stream.data() + position, take);
    position += take;
    count = take;
    return 0;
  }
};

template <class Pipe>
class ScriptedPipe : public Pipe {
 public:
  explicit ScriptedPipe(Script& script) : Pipe(UsbDevice()), script(script) {}
  DWORD open() override { return 0; }
  DWORD close() override { return 0; }
  DWORD abort() override { return 0; }
  DWORD read(unsigned char* buffer, DWORD size, DWORD& count) override { return script.read(buffer, size, count); }

 private:
  Script& script;
};

// Between the adapter and the protocol: keeps every packet the reader hands
// up, then passes it on.
class PacketTap : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override {
    packets.push_back(bytesOf(data));
    errors.push_back(data.getErrorCode());
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
  }
  std::vector<Bytes> packets;
  std::vector<int> errors;
};

// The core's scan stream reader as far as the chain sees it.
class Recorder : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override {
    blocks.push_back(bytesOf(data));
    errors.push_back(data.getErrorCode());
  }
  std::vector<Bytes> blocks;
  std::vector<int> errors;
};

// What the reader must hand up for a stream: header by header, a valid
// header and the payload it announces as one packet, any other eight bytes
// dropped, a packet cut short by the end of the stream not at all.
std::vector<Bytes> expectedPackets(const Bytes& stream, bool& junk) {
  std::vector<Bytes> packets;
  constexpr std::size_t kHeader = Usb1BpdScanPacket::kHeaderSize;
  std::size_t at = 0;
  junk = false;
  while (stream.size() - at >= kHeader) {
    const unsigned char* header = stream.data() + at;
    at += kHeader;
    if (!Usb1BpdScanPacket::isValidHeader(header, kHeader)) {
      junk = true;
      continue;
    }
    const std::size_t length = Usb1BpdScanPacket::payloadLength(header);
    if (stream.size() - at < length) break;
    packets.emplace_back(header, header + kHeader + length);
    at += length;
  }
  return packets;
}

// What the protocol must pass up for one whole packet from the reader.
Bytes expectedBlock(const Bytes& packet) {
  const std::string marker = Usb1BpdScanPacket::markerText(packet[0]);
  Bytes block(marker.begin(), marker.end());
  block.insert(block.end(), packet.begin() + Usb1BpdScanPacket::kHeaderSize, packet.end());
  return block;
}

// The helpers and the protocol on a piece of the stream that need not be a
// packet at all.
void checkPiece(const unsigned char* bytes, std::size_t size, int errorCode) {
  const int n = static_cast<int>(size);
  const Data piece(bytes, n);

  const bool valid = Usb1BpdScanPacket::isValidHeader(bytes, static_cast<DWORD>(size));
  if (valid) check(Usb1BpdScanPacket::payloadLength(bytes) <= Usb1BpdScanPacket::kMaxPayload);
  const Data payload = Usb1BpdScanPacket::unwrap(piece);
  check(payload.size() <= n);
  if (n >= Usb1BpdScanPacket::kHeaderSize && Usb1BpdScanPacket::isPacketType(bytes[0])) {
    const std::size_t announced = Usb1BpdScanPacket::payloadLength(bytes);
    check(static_cast<std::size_t>(payload.size()) == std::min(announced, size - Usb1BpdScanPacket::kHeaderSize));
    check(sameBytes(payload.getBuffer(), bytes + Usb1BpdScanPacket::kHeaderSize,
                    static_cast<std::size_t>(payload.size())));
  } else {
    check(payload.size() == n && sameBytes(payload.getBuffer(), bytes, size));
  }

  // Whatever is written comes back out of its frame unchanged.
  if (size <= Usb1BpdScanPacket::kMaxPayload) {
    const Data framed = Usb1BpdScanPacket::frame(piece);
    check(framed.size() == n + Usb1BpdScanPacket::kHeaderSize);
    check(Usb1BpdScanPacket::isValidHeader(framed.getBuffer(), static_cast<DWORD>(framed.size())));
    check(Usb1BpdScanPacket::unwrap(framed) == piece);
  }

  // The protocol adds at most a tag text and never reads past the piece.
  Recorder upper;
  Usb1LocalScanProtocol protocol;
  protocol.setPeer(0, &upper);
  Data data(bytes, n);
  data.setErrorCode(errorCode);
  protocol.doAccept(data);
  std::size_t up = 0;
  for (const Bytes& block : upper.blocks) up += block.size();
  check(up <= size + std::string("<Page.Start>").size());
  // An empty Data goes up only as a read failure, and unchanged.
  if (size == 0) {
    check(upper.blocks.size() == (errorCode != 0 ? 1u : 0u));
    if (errorCode != 0) check(upper.errors[0] == errorCode && upper.blocks[0].empty());
  } else {
    check(upper.blocks.size() == 1);
  }
  protocol.setPeer(0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  // Byte 0: bit 7 picks the control pipe, bits 0-2 the number of sizes
  // that follow. A size byte of 0xF0 or more stands for whole KiB.
  const bool control = (bytes[0] & 0x80) != 0;
  const std::size_t sizeCount = 1 + (bytes[0] & 0x07);
  std::size_t at = 1;
  Script script;
  for (std::size_t i = 0; i < sizeCount && at < size; ++i, ++at)
    script.sizes.push_back(bytes[at] < 0xF0 ? bytes[at] : static_cast<DWORD>(bytes[at] - 0xEF) * 1024);
  if (script.sizes.empty()) script.sizes.push_back(1);
  script.stream.assign(bytes + at, bytes + size);

  Recorder upper;
  PacketTap tap;
  Usb1LocalScanProtocol protocol;
  protocol.setPeer(0, &upper);
  tap.setPeer(0, &protocol);
  {
    Usb1BpdScanAdapter adapter{UsbDevice()};
    script.adapter = &adapter;
    adapter.setPeer(0, &tap);
    adapter.setPauses(0, 0, 0);
    adapter.setContinueReadingOn();
    if (control) {
      adapter.setControlReadEndpoint(std::make_unique<ScriptedPipe<Usb1BpdScanControlReadEndPoint>>(script));
      check(adapter.readControl() == 0);
    } else {
      adapter.setReadEndpoint(std::make_unique<ScriptedPipe<Usb1BpdScanDataReadEndPoint>>(script));
      check(adapter.readScanData() == 0);
    }
    check(script.position == script.stream.size());
  }

  // Exactly the whole packets of the stream came up, in order, and no more
  // bytes than arrived. The control reader also reports the read that the
  // end of the stream cut short inside a payload (an empty Data with the
  // code), the data reader just stops.
  std::vector<Bytes> packets;
  std::size_t total = 0;
  std::size_t failures = 0;
  for (std::size_t i = 0; i < tap.packets.size(); ++i) {
    if (tap.errors[i] != 0) {
      check(control && tap.packets[i].empty() && tap.errors[i] == ERROR_CANCELLED && i + 1 == tap.packets.size());
      ++failures;
      continue;
    }
    packets.push_back(tap.packets[i]);
    total += tap.packets[i].size();
  }
  // Whole packets in order; a data packet that the end of the stream cut
  // short inside its payload may follow them, with what arrived of it.
  bool junk = false;
  const std::vector<Bytes> whole = expectedPackets(script.stream, junk);
  if (!junk) {
    check(packets.size() == whole.size() || packets.size() == whole.size() + 1);
    check(std::equal(whole.begin(), whole.end(), packets.begin()));
  } else {
    // After bytes that are no header the reader drops the rest of that
    // transfer, packets in it too: what comes up is still only packets the
    // stream holds whole, in its order. The last may be a data packet that
    // the stream's end cut short: it goes up with the length of what came.
    constexpr std::size_t kHeader = Usb1BpdScanPacket::kHeaderSize;
    auto from = script.stream.begin();
    for (std::size_t i = 0; i < packets.size(); ++i) {
      const Bytes& packet = packets[i];
      check(packet.size() >= kHeader);
      auto found = std::search(from, script.stream.end(), packet.begin(), packet.end());
      while (found != script.stream.end() &&
             !(Usb1BpdScanPacket::isValidHeader(&*found, kHeader) &&
               Usb1BpdScanPacket::payloadLength(&*found) == packet.size() - kHeader))
        found = std::search(found + 1, script.stream.end(), packet.begin(), packet.end());
      if (found == script.stream.end() && i + 1 == packets.size() &&
          script.stream.end() - from >= static_cast<std::ptrdiff_t>(packet.size())) {
        const auto at = script.stream.end() - static_cast<std::ptrdiff_t>(packet.size());
        const bool cut = Usb1BpdScanPacket::isValidHeader(&*at, kHeader) && *at == packet[0] &&
                         Usb1BpdScanPacket::payloadLength(&*at) > packet.size() - kHeader &&
                         std::equal(packet.begin() + kHeader, packet.end(), at + kHeader);
        if (cut) found = at;
      }
      check(found != script.stream.end());
      from = found + static_cast<std::ptrdiff_t>(packet.size());
    }
  }
  check(total <= script.stream.size());
  check(failures <= 1);

  // Each packet went on as its tag text (none for a CC packet) and payload,
  // a failure unchanged.
  check(upper.blocks.size() == tap.packets.size());
  for (std::size_t i = 0; i < upper.blocks.size(); ++i) {
    check(upper.errors[i] == tap.errors[i]);
    check(upper.blocks[i] == (tap.errors[i] != 0 ? Bytes() : expectedBlock(tap.packets[i])));
  }

  // The same stream cut by the schedule, each piece on its own.
  std::size_t position = 0;
  for (std::size_t i = 0; position < script.stream.size() && i < 64; ++i) {
    const std::size_t piece = std::min<std::size_t>(script.sizes[i % script.sizes.size()], script.stream.size() - position);
    checkPiece(script.stream.data() + position, piece, static_cast<int>(i % 2) * ERROR_CANCELLED);
    position += piece;
  }
  checkPiece(script.stream.data(), script.stream.size(), 0);
  return 0;
}
