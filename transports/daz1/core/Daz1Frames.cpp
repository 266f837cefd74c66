#include "transports/daz1/core/Daz1Frames.h"

#include <cstring>

namespace daz1 {

namespace {

ULONG read32(const unsigned char* at) {
  return static_cast<ULONG>(at[0]) << 24 | static_cast<ULONG>(at[1]) << 16 | static_cast<ULONG>(at[2]) << 8 | at[3];
}

USHORT read16(const unsigned char* at) { return static_cast<USHORT>(at[0] << 8 | at[1]); }

}  // namespace

bool readFrame(const unsigned char* bytes, int size, Frame& frame) {
  if (!bytes || size < kHeaderSize) return false;
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || bytes[4] != 0) return false;
  const int length = read16(bytes + 12);
  if (length > size - kHeaderSize) return false;
  frame.command = bytes[5];
  frame.sequence = bytes[6];
  frame.byte7 = bytes[7];
  frame.bytes = bytes;
  frame.size = kHeaderSize + length;
  frame.payload = bytes + kHeaderSize;
  frame.payloadSize = length;
  return true;
}

bool readFrame(const Data& datagram, Frame& frame) { return readFrame(datagram.getBuffer(), datagram.size(), frame); }

bool readReplyInfo(const Frame& frame, ReplyInfo& info) {
  if (frame.command != kReply || frame.size < kReplyInfoEnd) return false;
  const unsigned char* bytes = frame.bytes;
  std::memcpy(info.mac, bytes + 14, kMacSize);
  info.address = read32(bytes + 20);
  info.ownerAddress = read32(bytes + 26);
  info.ownerPort = read16(bytes + 30);
  const char* name = reinterpret_cast<const char*>(bytes + 34);
  info.nickname.assign(name, strnlen(name, kNicknameSize));
  return true;
}

bool readReplyCache(const Frame& frame, const unsigned char*& cache, int& size) {
  if (frame.command != kReply || frame.size <= kReplyCacheOffset) return false;
  cache = frame.bytes + kReplyCacheOffset;
  size = frame.size - kReplyCacheOffset;
  return true;
}

std::unique_ptr<Data> wrapCache(const unsigned char* cache, int size) {
  if (size < 0 || size > 0xFFFF - 5) return nullptr;
  const int length = size + 5;
  const unsigned char head[8] = {0xA5, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length),
                                 0x50, 0xE0, 0x81, 0x00, 0xFF};
  auto packet = std::make_unique<Data>(head, static_cast<int>(sizeof head));
  packet->append(cache, size);
  return packet;
}

std::unique_ptr<Data> makeFrame(unsigned char command, unsigned char sequence, const unsigned char* payload, int size) {
  if (size < 0 || size > 0xFFFF) size = 0;
  const unsigned char header[kHeaderSize] = {kMagic[0], kMagic[1], kMagic[2], kMagic[3], 0, command, sequence, 0,
                                             0, 0, 0, 0, static_cast<unsigned char>(size >> 8),
                                             static_cast<unsigned char>(size)};
  auto frame = std::make_unique<Data>(header, kHeaderSize);
  if (payload && size > 0) frame->append(payload, size);
  return frame;
}

std::unique_ptr<Data> makeDiscover() { return makeFrame(kDiscover); }
std::unique_ptr<Data> makeGetCache() { return makeFrame(kGetCache); }
std::unique_ptr<Data> makeOpen() { return makeFrame(kOpen); }
std::unique_ptr<Data> makeClose() { return makeFrame(kClose); }

std::unique_ptr<Data> makeForwardData(unsigned char sequence, const unsigned char* payload, int size) {
  return makeFrame(kForwardData, sequence, payload, size);
}

std::unique_ptr<Data> makeDeviceDataAck(unsigned char sequence) { return makeFrame(kDeviceDataAck, sequence); }

std::unique_ptr<Data> makeConfigure(const unsigned char mac[kMacSize], ULONG address, const std::string& nickname) {
  unsigned char payload[kConfigurePayloadSize] = {};
  std::memcpy(payload, mac, kMacSize);
  payload[6] = static_cast<unsigned char>(address >> 24);
  payload[7] = static_cast<unsigned char>(address >> 16);
  payload[8] = static_cast<unsigned char>(address >> 8);
  payload[9] = static_cast<unsigned char>(address);
  std::memcpy(payload + 10, nickname.data(), std::min<std::size_t>(nickname.size(), kNicknameSize - 1));
  return makeFrame(kConfigure, 0, payload, kConfigurePayloadSize);
}

std::string macText(const unsigned char mac[kMacSize]) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < kMacSize; ++i) {
    text += digits[mac[i] >> 4];
    text += digits[mac[i] & 0xF];
  }
  return text;
}

}  // namespace daz1
