#include "protocols/NpaCommand.h"

#include <algorithm>
#include <cstdint>
#include <vector>

NpaCommand::NpaCommand(const unsigned char* bytes, int length) : packet(bytes, length) {}

NpaCommand::NpaCommand(const Data& packet) : packet(packet) {}

NpaCommand::~NpaCommand() = default;

int NpaCommand::packetByte(const Data& data, int offset) {
  if (offset < 0 || offset >= data.size()) return -1;
  return data.getBuffer()[offset];
}

bool NpaCommand::isValid() const { return byteAt(0) == kStartByte; }

bool NpaCommand::isLengthConsistent() const {
  return isValid() && size() >= 3 && size() == byteAt(1) * 256 + byteAt(2) + 3;
}

bool NpaCommand::isContinued() const {
  return isValid() && size() >= kMinimumSize && (byteAt(kFlagsOffset) & kContinuedFlag) != 0;
}

bool NpaCommand::isRejected() const {
  return isValid() && size() >= kMinimumSize && (byteAt(kFlagsOffset) & kRejectedFlag) != 0;
}

bool NpaCommand::isFinal() const {
  return isValid() && size() >= kMinimumSize && isLengthConsistent() && (byteAt(kFlagsOffset) & kContinuedFlag) == 0;
}

bool NpaCommand::isAlert() const { return isValid() && size() > 7 && (byteAt(kCommandOffset) & 0xF0) == 0xF0; }

bool NpaCommand::matchesReply(const Data& reply) const {
  const int command = byteAt(kCommandOffset);
  if (!isValid() || command < 0 || reply.size() < kMinimumSize) return false;
  if (packetByte(reply, 0) != kStartByte || packetByte(reply, kCommandOffset) != command) return false;
  // Each further byte is compared only when the reply reaches it; a request
  // too short to hold the byte cannot be answered by a reply that has it.
  if (reply.size() > 5 && packetByte(reply, 5) != byteAt(5)) return false;
  if (command != 0xE0) return true;
  if (reply.size() > 6 && packetByte(reply, 6) != byteAt(6)) return false;
  if (reply.size() > 7 && byteAt(5) == 0x81) {
    // A 0x81 request may be answered with 0xF0 in place of its byte 7.
    const int answered = packetByte(reply, 7);
    if (answered != byteAt(7) && answered != 0xF0) return false;
  }
  return true;
}

void NpaCommand::writeBytes(int offset, const unsigned char* bytes, int n) {
  if (offset < 0 || n <= 0 || offset >= packet.size()) return;
  n = std::min(n, packet.size() - offset);
  // Data offers no write access in place: rewrite the whole content.
  std::vector<unsigned char> content(packet.getBuffer(), packet.getBuffer() + packet.size());
  std::copy(bytes, bytes + n, content.begin() + offset);
  packet.putBytes(content.data(), static_cast<int>(content.size()));
}

void NpaCommand::writeWord(int offset, unsigned value) {
  const unsigned char bytes[2] = {static_cast<unsigned char>((value >> 8) & 0xFF),
                                  static_cast<unsigned char>(value & 0xFF)};
  writeBytes(offset, bytes, 2);
}

Data unwrapObjectStorePacket(const Data& packet) {
  static constexpr int kHeader = 8;
  const int kind = NpaCommand::packetByte(packet, 0);
  const bool tagged = kind == 0xAA || kind == 0xBB || kind == 0xCC || kind == 0xDD || kind == 0xEE || kind == 0xFF;
  if (!tagged || packet.size() < kHeader) return packet;
  const unsigned char* bytes = packet.getBuffer();
  std::uint32_t length = 0;
  for (int i = 4; i < kHeader; ++i) length = (length << 8) | bytes[i];
  // A length field larger than the data gives the data that is there.
  const std::uint32_t available = static_cast<std::uint32_t>(packet.size() - kHeader);
  return Data(bytes + kHeader, static_cast<int>(std::min(length, available)));
}

std::string packetToText(const Data& packet) {
  return std::string(reinterpret_cast<const char*>(packet.getBuffer()), static_cast<std::size_t>(packet.size()));
}
