#include "transports/dov3/core/Dov3Frames.h"

#include "platform/net/net.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"

#include <algorithm>
#include <cstring>

namespace dov3 {

namespace {

bool hasMagic(const unsigned char* bytes) { return std::memcmp(bytes, kMagic, sizeof kMagic) == 0; }

bool isChannelWord(DWORD value) { return value == 1 || value == 2 || value == 4; }

// One bit per print-server port: a device's fourth port answers with 8,
// which must pass as its TCP port (9103) does.
bool isPortIdWord(DWORD value) { return value == 1 || value == 2 || value == 4 || value == 8; }

bool isKnownType(DWORD type) {
  switch (type) {
    case kCacheRequest:
    case kType2:
    case kSignal:
    case kRegisterScanHost:
    case kScanRequest:
    case kCacheReply:
    case kRegisterReply:
    case kScanReply:
      return true;
    default:
      return false;
  }
}

// The bytes a message of this type holds at least: its header, and the
// result word of a register reply.
int minimumMessageSize(DWORD type) {
  if (type == kRegisterReply) return kRegisterReplySize;
  return messageHeaderSize(type);
}

std::unique_ptr<Data> makeHeader(DWORD portId, DWORD channel, DWORD requestWord, DWORD type, DWORD length) {
  unsigned char header[kMessageHeaderSize];
  std::memcpy(header, kMagic, sizeof kMagic);
  writeWord(header, 4, portId);
  writeWord(header, 8, channel);
  writeWord(header, 12, requestWord);
  writeWord(header, 16, type);
  writeWord(header, 20, length);
  return std::make_unique<Data>(header, kMessageHeaderSize);
}

}  // namespace

DWORD readWord(const unsigned char* bytes, int offset) {
  return (DWORD{bytes[offset]} << 24) | (DWORD{bytes[offset + 1]} << 16) | (DWORD{bytes[offset + 2]} << 8) |
         DWORD{bytes[offset + 3]};
}

void writeWord(unsigned char* bytes, int offset, DWORD value) {
  bytes[offset] = static_cast<unsigned char>(value >> 24);
  bytes[offset + 1] = static_cast<unsigned char>(value >> 16);
  bytes[offset + 2] = static_cast<unsigned char>(value >> 8);
  bytes[offset + 3] = static_cast<unsigned char>(value);
}

DWORD swapWord32(DWORD value) {
  return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) | (value >> 24);
}

int messageHeaderSize(DWORD type) {
  if (type == kCacheReply) return kDeviceInfoHeaderSize;
  if (type == kType2) return kType2HeaderSize;
  return kMessageHeaderSize;
}

bool isDov3Message(const Data& data, DWORD& type) {
  if (data.size() < kMessageHeaderSize) return false;
  const unsigned char* bytes = data.getBuffer();
  if (!hasMagic(bytes)) return false;
  if (!isChannelWord(readWord(bytes, 8)) || !isPortIdWord(readWord(bytes, 4))) return false;
  const DWORD candidate = readWord(bytes, 16);
  if (!isKnownType(candidate)) return false;
  type = candidate;
  return true;
}

bool isWholeDov3Message(const Data& data, DWORD& type) {
  DWORD candidate = 0;
  if (!isDov3Message(data, candidate)) return false;
  const std::uint64_t stated = std::uint64_t{readWord(data.getBuffer(), 20)} + kMessageHeaderSize;
  if (stated != static_cast<std::uint64_t>(data.size())) return false;
  if (data.size() < minimumMessageSize(candidate)) return false;
  type = candidate;
  return true;
}

bool skipMessageHeader(Data& data) {
  if (data.size() < kDeviceInfoHeaderSize) return false;
  data.consume(messageHeaderSize(readWord(data.getBuffer(), 16)), false);
  return true;
}

bool getMacBytesFromMessage(const Data& data, unsigned char mac[8]) {
  if (data.size() < kDeviceInfoHeaderSize) return false;
  std::memcpy(mac, data.getBuffer() + 24, 8);
  return true;
}

int ipPortForPortId(DWORD portId) {
  // Fixed ports, movable through the platform's port settings.
  switch (portId) {
    case 2:
      return platform::net::fixedPort(9101);
    case 4:
      return platform::net::fixedPort(9102);
    case 8:
      return platform::net::fixedPort(9103);
    default:
      return platform::net::fixedPort(9100);
  }
}

bool getIpPortFromMessage(const Data& data, int& port) {
  if (data.size() < kDeviceInfoHeaderSize) return false;
  port = ipPortForPortId(readWord(data.getBuffer(), 4));
  return true;
}

bool getIpAddressFromMessage(const Data& data, DWORD& address) {
  if (data.size() < kDeviceInfoHeaderSize) return false;
  address = readWord(data.getBuffer(), 32);
  return true;
}

bool getChannelIdFromMessage(const Data& data, DWORD& channel) {
  if (data.size() < kDeviceInfoHeaderSize) return false;
  channel = readWord(data.getBuffer(), 8);
  return true;
}

bool getPortIdFromMessage(const Data& data, DWORD& portId) {
  if (data.size() < kDeviceInfoHeaderSize) return false;
  portId = readWord(data.getBuffer(), 4);
  return true;
}

bool getDeviceFromMessage(const Data& data, std::string& device) {
  DWORD channel = 0;
  if (!getChannelIdFromMessage(data, channel)) return false;
  switch (channel) {
    case kPrintChannel:
      device = DeviceKind::CpdPrinter;
      break;
    case kScanChannel:
      device = DeviceKind::CpdScanner;
      break;
    case kHidChannel:
      device = DeviceKind::CpdHid;
      break;
    default:
      device.clear();
  }
  return true;
}

void setChannelId(std::string& propertyText) {
  std::string device;
  if (getStringProperty(propertyText, PropertyKey::Device, device) != 0) return;
  LONG channel = 0;
  if (device == DeviceKind::CpdPrinter) channel = kPrintChannel;
  else if (device == DeviceKind::CpdScanner) channel = kScanChannel;
  else if (device == DeviceKind::CpdHid) channel = kHidChannel;
  else return;
  setLongProperty(propertyText, PropertyKey::ChannelId, channel);
}

std::unique_ptr<Data> makeOpenFrame(DWORD channelId) {
  unsigned char frame[kOpenFrameSize];
  std::memcpy(frame, kMagic, sizeof kMagic);
  frame[4] = 0;
  writeWord(frame, 5, channelId);
  return std::make_unique<Data>(frame, kOpenFrameSize);
}

std::unique_ptr<Data> makeCacheRequest(DWORD requestWord) {
  return makeHeader(0xFFFFFFFF, kPrintChannel, requestWord, kCacheRequest, 0);
}

std::unique_ptr<Data> makeScanReply(const Data& request) {
  auto reply = makeHeader(0, kScanChannel, 0, kScanReply, 0);
  if (request.size() < kMessageHeaderSize) return reply;
  unsigned char bytes[kMessageHeaderSize];
  std::memcpy(bytes, reply->getBuffer(), kMessageHeaderSize);
  std::memcpy(bytes + 4, request.getBuffer() + 4, 4);
  std::memcpy(bytes + 12, request.getBuffer() + 12, 4);
  return std::make_unique<Data>(bytes, kMessageHeaderSize);
}

std::unique_ptr<Data> makeScanHostFrame(int codePage, const std::string& pcName, const std::string& pin,
                                        const unsigned char uniqueId[6], bool registerHost, DWORD requestWord) {
  // The whole frame's payload length must fit too: 18 + n.
  const size_t nameLength = std::min<size_t>(pcName.size(), 0xFFFF);
  auto frame = makeHeader(1, kScanChannel, requestWord, kRegisterScanHost, static_cast<DWORD>(18 + nameLength));
  unsigned char fixed[kScanHostFixedSize - kMessageHeaderSize] = {};
  writeWord(fixed, 0, registerHost ? 1 : 0);
  std::memcpy(fixed + 4, pin.data(), std::min<size_t>(pin.size(), 4));
  std::memcpy(fixed + 8, uniqueId, 6);
  fixed[14] = static_cast<unsigned char>(codePage >> 8);
  fixed[15] = static_cast<unsigned char>(codePage);
  fixed[16] = static_cast<unsigned char>(nameLength >> 8);
  fixed[17] = static_cast<unsigned char>(nameLength);
  frame->append(fixed, sizeof fixed);
  frame->append(reinterpret_cast<const unsigned char*>(pcName.data()), static_cast<int>(nameLength));
  return frame;
}

std::unique_ptr<Data> makeCacheNpaPacket(const Data& reply) {
  if (reply.size() < kDeviceInfoHeaderSize) return nullptr;
  const int payload = reply.size() - kDeviceInfoHeaderSize;
  if (payload <= 5 || payload > 0xFFFF) return nullptr;
  const unsigned char head[8] = {0xA5, static_cast<unsigned char>(payload >> 8), static_cast<unsigned char>(payload),
                                 0x50, 0xE0, 0x81, 0x00, 0xFF};
  auto packet = std::make_unique<Data>(head, 8);
  packet->append(reply.getBuffer() + kDeviceInfoHeaderSize + 5, payload - 5);
  return packet;
}

DWORD registerResultCode(DWORD resultWord) {
  switch (resultWord) {
    case 0:
      return ERROR_SUCCESS;
    case 1:
      return ERROR_DUP_NAME;
    case 2:
      return ERROR_INSUFFICIENT_BUFFER;
    case 3:
      return ERROR_UNKNOWN_PORT;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace dov3
