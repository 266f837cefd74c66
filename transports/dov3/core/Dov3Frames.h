// The DOV3 wire formats, in one place: the channel-open frame the host
// sends first on each TCP channel, the stream frames in which the device
// answers on TCP, and the messages of six big-endian words (plus, for some
// types, more header words) that travel whole in UDP datagrams and, for a
// few replies, as single TCP reads.
//
// Every reader here checks each length against the bytes it has: a device
// that states more than it sent gets its message refused, never read past.
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dov3 {

inline constexpr unsigned char kMagic[4] = {'D', 'O', 'V', '3'};
inline constexpr int kOpenFrameSize = 9;
inline constexpr int kStreamHeaderSize = 9;
inline constexpr int kMessageHeaderSize = 24;
// The request word of a message header, which a reply copies.
inline constexpr int kRequestWordOffset = 12;
inline constexpr int kDeviceInfoHeaderSize = 40;
inline constexpr int kType2HeaderSize = 36;
// A register reply carries its result word right after the header.
inline constexpr int kRegisterReplySize = kMessageHeaderSize + 4;
inline constexpr int kScanHostFixedSize = 42;

enum MessageType : DWORD {
  kCacheRequest = 1,
  kCacheReply = 0x80000001,
  kType2 = 2,
  kSignal = 3,
  kRegisterScanHost = 4,
  kRegisterReply = 0x80000004,
  kScanRequest = 5,
  kScanReply = 0x80000005,
};

enum ChannelId : DWORD { kPrintChannel = 1, kScanChannel = 2, kHidChannel = 4 };

// Big-endian word at offset (the caller checked the length).
DWORD readWord(const unsigned char* bytes, int offset);
void writeWord(unsigned char* bytes, int offset, DWORD value);
// Between wire order and host order.
DWORD swapWord32(DWORD value);

// The message test: at least 24 bytes, the magic, the channel 1, 2 or 4,
// the port id 1, 2, 4 or 8, and a known type (yielded).
bool isDov3Message(const Data& data, DWORD& type);
// The message test, and the buffer is exactly one message: its length word
// accounts for every byte after the 24-byte header, and it holds the header
// and fixed fields of its type. Bytes that pass isDov3Message but not this
// are stream data or a message cut short.
bool isWholeDov3Message(const Data& data, DWORD& type);
// The header size of a type: 40, 36 or 24.
int messageHeaderSize(DWORD type);

// Field readers of a device information reply; each fails (false) on a
// buffer of fewer than 40 bytes.
bool skipMessageHeader(Data& data);
bool getMacBytesFromMessage(const Data& data, unsigned char mac[8]);
bool getIpPortFromMessage(const Data& data, int& port);
bool getIpAddressFromMessage(const Data& data, DWORD& address);
bool getChannelIdFromMessage(const Data& data, DWORD& channel);
bool getPortIdFromMessage(const Data& data, DWORD& portId);
bool getDeviceFromMessage(const Data& data, std::string& device);
// The TCP port of a port id: 2 9101, 4 9102, 8 9103, else 9100 (each as
// the platform's port settings move it).
int ipPortForPortId(DWORD portId);

// Writes "ChannelId" (Long) from the "Device" property of a property text:
// CpdPrinter 1, CpdScanner 2, CpdHid 4; anything else leaves the text.
void setChannelId(std::string& propertyText);

std::unique_ptr<Data> makeOpenFrame(DWORD channelId);
std::unique_ptr<Data> makeCacheRequest(DWORD requestWord);
// The reply to a panel scan request: its port id and request word copied
// byte for byte. The request must hold at least 24 bytes.
std::unique_ptr<Data> makeScanReply(const Data& request);
// PIN: its first four bytes, zero-filled when shorter. The PC name is cut
// to what its 16-bit length word can state. The device copies the request
// word into its reply.
std::unique_ptr<Data> makeScanHostFrame(int codePage, const std::string& pcName, const std::string& pin,
                                        const unsigned char uniqueId[6], bool registerHost, DWORD requestWord = 0);
// The NPA packet made of a device information reply (header 0xA5, length,
// 0x50 0xE0 0x81 0x00 0xFF, then the payload from its sixth byte on); null
// when the payload holds 5 bytes or fewer or more than a 16-bit length.
std::unique_ptr<Data> makeCacheNpaPacket(const Data& reply);
// The register reply's result word as a Win32 code: 0 0, 1 52, 2 122,
// 3 1796, other 31.
DWORD registerResultCode(DWORD resultWord);

}  // namespace dov3
