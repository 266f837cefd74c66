// Treats arbitrary bytes as datagrams a DAZ1 device sends: the first byte
// chooses where the input is cut into datagrams. Each datagram goes through
// the frame and Reply readers, up through the protocol layer as the UDP
// adapter hands it (between two recording components), and through the
// discovery visitor as a discovery adapter hands it. Every frame read must
// lie inside its datagram, every packet passed up must be one the datagram
// holds (DeviceData payload or a wrapped Reply cache), and every answer the
// protocol sends down must be a 14-byte DeviceDataAck.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/daz1/core/Daz1DeviceSink.h"
#include "transports/daz1/core/Daz1Frames.h"
#include "transports/daz1/protocol/Daz1DiscoveryInfoVisitor.h"
#include "transports/daz1/protocol/Daz1Protocol.h"

namespace {

using Bytes = std::vector<unsigned char>;

class Recorder : public LinkedComponent, public Daz1DeviceSink {
 public:
  void doAccept(Data& data) override { received.emplace_back(data.getBuffer(), data.getBuffer() + data.size()); }
  void doAccept(Visitor& visitor) override {
    if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1Discoverer(*this, getPeer(0));
  }
  void doWrite(Data& data) override {
    written.emplace_back(data.getBuffer(), data.getBuffer() + data.size());
    data.setTransferred(data.size());
    data.setErrorCode(0);
  }
  void addDiscoveredDevice(const Daz1DiscoveredDevice& device) override {
    if (device.cache.size() < 9 || device.cache.getBuffer()[0] != 0xA5) std::abort();
    ++devices;
  }
  std::vector<Bytes> received;
  std::vector<Bytes> written;
  int devices = 0;
};

bool contains(const Bytes& haystack, const Bytes& needle) {
  if (needle.empty()) return true;
  for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at)
    if (std::memcmp(haystack.data() + at, needle.data(), needle.size()) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t cut = data[0] ? data[0] : 256;
  Recorder upper;
  Recorder lower;
  Daz1Protocol protocol;
  protocol.setPeer(0, &upper);
  protocol.setPeer(1, &lower);
  for (std::size_t at = 1; at < size; at += cut) {
    const Bytes datagram(data + at, data + std::min(size, at + cut));
    const int n = static_cast<int>(datagram.size());
    daz1::Frame frame;
    if (daz1::readFrame(datagram.data(), n, frame)) {
      if (frame.size > n || frame.payloadSize != frame.size - daz1::kHeaderSize) std::abort();
      daz1::ReplyInfo info;
      if (daz1::readReplyInfo(frame, info) && frame.size < daz1::kReplyInfoEnd) std::abort();
    }
    const std::size_t before = upper.received.size();
    Data copy(datagram.data(), n);
    protocol.doAccept(copy);
    for (std::size_t i = before; i < upper.received.size(); ++i) {
      const Bytes& up = upper.received[i];
      // A wrapped cache: its bytes after the 8-byte head come from the datagram.
      const bool wrapped = up.size() >= 8 && up[0] == 0xA5 && up[3] == 0x50 &&
                           contains(datagram, Bytes(up.begin() + 8, up.end()));
      if (!wrapped && !contains(datagram, up)) std::abort();
    }
    Daz1DiscoveryInfoVisitor visitor(std::make_unique<Data>(datagram.data(), n), 0x0A000000, 0xFF000000,
                                     0x0AFFFFFF, daz1::kDefaultPort);
    visitor.setTarget(&lower);
    protocol.doAccept(visitor);
  }
  for (const Bytes& frame : lower.written)
    if (frame.size() != daz1::kHeaderSize || frame[5] != daz1::kDeviceDataAck) std::abort();
  protocol.setPeer(0, nullptr);
  protocol.setPeer(1, nullptr);
  return 0;
}
