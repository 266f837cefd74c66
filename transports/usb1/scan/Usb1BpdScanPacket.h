// The framed packet of every pipe of a Bpd scanner interface: a type byte
// (AA job start, BB page start, CC object-store message, DD image data, EE
// page end, FF job end), one byte of any value, two zero bytes, the payload
// length (32-bit big-endian, at most 0x17FFF) and the payload. The scan
// adapter's readers check headers with it, the local scan protocol frames
// what it writes and turns the marker packets into the short tag texts
// ("<Page.End>" ...) that the core's scan stream reader looks for.
#pragma once

#include <string>

#include "platform/base/base.h"

class Data;

class Usb1BpdScanPacket {
 public:
  static constexpr int kHeaderSize = 8;
  static constexpr DWORD kMaxPayload = 0x17FFF;
  static constexpr unsigned char kJobStart = 0xAA;
  static constexpr unsigned char kPageStart = 0xBB;
  static constexpr unsigned char kMessage = 0xCC;
  static constexpr unsigned char kScanData = 0xDD;
  static constexpr unsigned char kPageEnd = 0xEE;
  static constexpr unsigned char kJobEnd = 0xFF;

  // One of the six packet types.
  static bool isPacketType(unsigned char type);
  // The types whose header the protocol replaces by a tag text.
  static bool isMarkerType(unsigned char type);
  // At least a whole header, a known type, zero reserved bytes and a
  // payload length within kMaxPayload.
  static bool isValidHeader(const unsigned char* bytes, DWORD count);
  // The header's length field (whatever its value).
  static DWORD payloadLength(const unsigned char* header);
  static void setPayloadLength(unsigned char* header, DWORD length);
  // "<Job.Start>" ... for a marker type, empty for any other.
  static std::string markerText(unsigned char type);
  // A CC packet around the bytes.
  static Data frame(const Data& block);
  // The payload of a packet (cut to what arrived and to the length field);
  // anything that is no packet comes back unchanged.
  static Data unwrap(const Data& packet);
};
