// Treats arbitrary bytes as what a DOV3 device sends: the first byte chooses
// how the bytes are cut into reads (every read of a TCP channel, or every
// datagram of a UDP connection); the rest is the traffic. Each read goes to
// the protocol layer as the adapter hands it up, between two recording
// components. The stream reader must give the same frames whatever the
// cuts, every frame it gives must be one the stream holds (magic, stated
// length, exactly its bytes), and the message readers must take every read
// as it stands without reading past it. The payloads that come up then go
// through the NPA layer: what it passes up is whole packets (a continued
// message reassembled into one that is not continued, never the device's
// keep-waiting alert) or bytes that are no packet, as they came.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/core/Dov3Frames.h"
#include "transports/dov3/core/Dov3StreamReader.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"

namespace {

using Bytes = std::vector<unsigned char>;

class Recorder : public LinkedComponent {
 public:
  void doAccept(Data& data) override { received.emplace_back(data.getBuffer(), data.getBuffer() + data.size()); }
  void doAccept(Visitor&) override {}
  void doWrite(Data& data) override {
    data.setTransferred(data.size());
    data.setErrorCode(0);
  }
  std::vector<Bytes> received;
};

std::vector<Bytes> framesOf(const Bytes& stream, const std::vector<size_t>& cuts, size_t& tickles) {
  Dov3StreamReader reader;
  std::vector<Bytes> frames;
  size_t from = 0;
  auto drain = [&] {
    std::unique_ptr<Data> payload;
    for (;;) {
      const auto item = reader.next(payload);
      if (item == Dov3StreamReader::Item::None) return;
      if (item == Dov3StreamReader::Item::Tickle) ++tickles;
      else frames.emplace_back(payload->getBuffer(), payload->getBuffer() + payload->size());
    }
  };
  for (size_t cut : cuts) {
    reader.append(stream.data() + from, static_cast<int>(cut - from));
    drain();
    from = cut;
  }
  reader.append(stream.data() + from, static_cast<int>(stream.size() - from));
  drain();
  return frames;
}

bool contains(const Bytes& stream, const Bytes& frame) {
  for (size_t at = 0; at + 9 + frame.size() <= stream.size(); ++at) {
    if (std::memcmp(stream.data() + at, "DOV3", 4) != 0) continue;
    if (dov3::readWord(stream.data(), static_cast<int>(at) + 5) != frame.size()) continue;
    if (std::equal(frame.begin(), frame.end(), stream.begin() + static_cast<std::ptrdiff_t>(at + 9))) return true;
  }
  return false;
}

void checkReaders(const Data& read) {
  DWORD type = 0;
  const bool message = dov3::isDov3Message(read, type);
  const bool whole = dov3::isWholeDov3Message(read, type);
  if (whole && !message) __builtin_trap();
  unsigned char mac[8];
  int port = 0;
  DWORD word = 0;
  std::string device;
  const bool readable = dov3::getMacBytesFromMessage(read, mac);
  if (readable != (read.size() >= 40)) __builtin_trap();
  dov3::getIpPortFromMessage(read, port);
  dov3::getIpAddressFromMessage(read, word);
  dov3::getChannelIdFromMessage(read, word);
  dov3::getPortIdFromMessage(read, word);
  dov3::getDeviceFromMessage(read, device);
  Data skipped(read);
  dov3::skipMessageHeader(skipped);
  if (auto packet = dov3::makeCacheNpaPacket(read)) {
    if (packet->size() != read.size() - 40 + 3) __builtin_trap();
  }
  if (read.size() >= 24) dov3::makeScanReply(read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned step = data[0] % 32;
  const Bytes stream(data + 1, data + size);

  // Reads of the chosen size (0: the whole input in one read).
  std::vector<size_t> cuts;
  if (step > 0)
    for (size_t at = step; at < stream.size(); at += step) cuts.push_back(at);

  size_t tickles = 0, tickles2 = 0;
  const auto whole = framesOf(stream, {}, tickles);
  const auto cut = framesOf(stream, cuts, tickles2);
  if (whole != cut || tickles != tickles2) __builtin_trap();
  for (const Bytes& frame : whole)
    if (frame.empty() || !contains(stream, frame)) __builtin_trap();

  std::string text;
  setLongProperty(text, PropertyKey::ChannelId, 4);
  Recorder upper, lower;
  {
    Dov3Protocol protocol(text);
    protocol.setPeer(0, &upper);
    protocol.setPeer(1, &lower);
    size_t from = 0;
    cuts.push_back(stream.size());
    for (size_t at : cuts) {
      Data read(stream.data() + from, static_cast<int>(at - from));
      checkReaders(read);
      protocol.doAccept(read);
      from = at;
    }
  }

  Recorder top;
  Dov3NpaProtocol npa;
  npa.setPeer(0, &top);
  size_t in = 0;
  for (Bytes& payload : upper.received) {
    in += payload.size();
    Data data(payload.data(), static_cast<int>(payload.size()));
    npa.doAccept(data);
  }
  const Bytes keepWaiting(NpaProtocol::kKeepWaiting, NpaProtocol::kKeepWaiting + sizeof NpaProtocol::kKeepWaiting);
  size_t out = 0;
  for (const Bytes& piece : top.received) {
    if (piece.empty() || piece.size() > static_cast<size_t>(NpaProtocol::kMaxMessageSize)) __builtin_trap();
    out += piece.size();
    const bool packet = piece[0] == 0xA5 && piece.size() >= 5 && 3u + (piece[1] << 8 | piece[2]) == piece.size();
    if (packet && ((piece[3] & 0x20) != 0 || piece == keepWaiting)) __builtin_trap();
  }
  // A reassembled message drops its continuations' heads: never more out than in.
  if (out > in) __builtin_trap();
  return 0;
}
