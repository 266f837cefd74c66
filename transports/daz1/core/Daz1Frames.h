// The DAZ1 wire format, in one place: every datagram carries one frame of a
// 14-byte header ("DAZ1", 0, command, sequence, a byte, a 32-bit value, the
// 16-bit big-endian payload length) and its payload. The host's frames are
// built here, and the device's are read here.
//
// Every reader checks each length against the bytes it has: a datagram
// shorter than its header or than the length it states is refused, never
// read past, and the fields of a Reply are read only from a Reply that holds
// its whole information block.
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"

#include <memory>
#include <string>

namespace daz1 {

inline constexpr unsigned char kMagic[4] = {'D', 'A', 'Z', '1'};
inline constexpr int kHeaderSize = 14;
// A Reply's information block ends here; five bytes that are not
// interpreted follow, then the cache data.
inline constexpr int kReplyInfoEnd = 50;
inline constexpr int kReplyCacheOffset = 55;
inline constexpr int kMacSize = 6;
inline constexpr int kNicknameSize = 16;
inline constexpr int kConfigurePayloadSize = kMacSize + 4 + kNicknameSize;
inline constexpr USHORT kDefaultPort = 38184;
// 157.184.0.1: with 0, the address that asks a device to find its own.
inline constexpr ULONG kAutomaticAddress = 0x9DB80001;

enum Command : unsigned char {
  kReply = 0x00,
  kDiscover = 0x01,
  kGetCache = 0x02,
  kOpen = 0x03,
  kClose = 0x04,
  kConfigure = 0x0F,
  kForwardData = 0x20,
  kForwardDataAck = 0x30,
  kForwardDataNack = 0x31,
  kDeviceData = 0x40,
  kDeviceDataAck = 0x50,
};

// next(255) is 0, previous(0) is 255.
inline unsigned char nextSequence(unsigned char sequence) { return static_cast<unsigned char>(sequence + 1); }
inline unsigned char previousSequence(unsigned char sequence) { return static_cast<unsigned char>(sequence - 1); }

// A received frame, pointing into the datagram it was read from.
struct Frame {
  unsigned char command = 0;
  unsigned char sequence = 0;
  unsigned char byte7 = 0;
  const unsigned char* bytes = nullptr;  // the header's first byte
  int size = 0;                          // header and payload; bytes beyond the stated length are not part of it
  const unsigned char* payload = nullptr;
  int payloadSize = 0;
};

// False for a datagram shorter than the header, another magic, a byte 4
// that is not 0, or a length that runs past the datagram's end.
bool readFrame(const unsigned char* bytes, int size, Frame& frame);
bool readFrame(const Data& datagram, Frame& frame);

// What a Reply tells of the device.
struct ReplyInfo {
  unsigned char mac[kMacSize] = {};
  ULONG address = 0;       // host order
  ULONG ownerAddress = 0;  // the host holding the session; 0 for none
  USHORT ownerPort = 0;
  std::string nickname;    // up to the first zero byte of its 16
};
// False unless the frame is a Reply that holds the whole information block.
bool readReplyInfo(const Frame& frame, ReplyInfo& info);
// The cache data of a Reply (from offset 55); false when it has none.
bool readReplyCache(const Frame& frame, const unsigned char*& cache, int& size);
// The cache data as the NPA packet the layers above expect: A5, the 16-bit
// length (5 plus the cache), 50 E0 81 00 FF, the cache. Null when the cache
// is too long for the length field.
std::unique_ptr<Data> wrapCache(const unsigned char* cache, int size);

// The host's frames.
std::unique_ptr<Data> makeFrame(unsigned char command, unsigned char sequence = 0, const unsigned char* payload = nullptr,
                                int size = 0);
std::unique_ptr<Data> makeDiscover();
std::unique_ptr<Data> makeGetCache();
std::unique_ptr<Data> makeOpen();
std::unique_ptr<Data> makeClose();
// An empty payload makes the keep-alive.
std::unique_ptr<Data> makeForwardData(unsigned char sequence, const unsigned char* payload, int size);
std::unique_ptr<Data> makeDeviceDataAck(unsigned char sequence);
// The nickname is cut to 15 characters so that its zero byte fits.
std::unique_ptr<Data> makeConfigure(const unsigned char mac[kMacSize], ULONG address, const std::string& nickname);

// "0000aa11bb22" of a MAC address.
std::string macText(const unsigned char mac[kMacSize]);

}  // namespace daz1
