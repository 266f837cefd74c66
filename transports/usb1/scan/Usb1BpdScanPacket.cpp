/*
 * Builds, checks and takes apart packets with an eight-byte header, keeping no state between
 * calls. isValidHeader() is the strict test; unwrap() looks only at the size and the type byte, so
 * the reserved bytes play no part there.
 */
#include "transports/usb1/scan/Usb1BpdScanPacket.h"

#include "export/Common/Data.h"

bool Usb1BpdScanPacket::isPacketType(unsigned char type) { return type == kMessage || isMarkerType(type); }

bool Usb1BpdScanPacket::isMarkerType(unsigned char type) {
  return type == kJobStart || type == kPageStart || type == kScanData || type == kPageEnd || type == kJobEnd;
}

bool Usb1BpdScanPacket::isValidHeader(const unsigned char* bytes, DWORD count) {
  // Must stay ahead of the field tests, which read header bytes 0 to 7.
  if (!bytes || count < static_cast<DWORD>(kHeaderSize)) return false;
  return isPacketType(bytes[0]) && bytes[2] == 0 && bytes[3] == 0 && payloadLength(bytes) <= kMaxPayload;
}

// The caller must supply eight bytes. 00 01 7F FF in bytes 4 to 7 gives 0x17FFF. The casts come
// before the shifts because a byte shifted as a signed int could run into the sign bit.
DWORD Usb1BpdScanPacket::payloadLength(const unsigned char* header) {
  return (static_cast<DWORD>(header[4]) << 24) | (static_cast<DWORD>(header[5]) << 16) |
         (static_cast<DWORD>(header[6]) << 8) | static_cast<DWORD>(header[7]);
}

// Inverse of payloadLength(): it writes bytes 4 to 7 only and does not compare the length with
// kMaxPayload.
void Usb1BpdScanPacket::setPayloadLength(unsigned char* header, DWORD length) {
  header[4] = static_cast<unsigned char>(length >> 24);
  header[5] = static_cast<unsigned char>(length >> 16);
  header[6] = static_cast<unsigned char>(length >> 8);
  header[7] = static_cast<unsigned char>(length);
}

std::string Usb1BpdScanPacket::markerText(unsigned char type) {
  switch (type) {
    case kJobStart: return "<Job.Start>";
    case kPageStart: return "<Page.Start>";
    case kScanData: return "<Scan.Data>";
    case kPageEnd: return "<Page.End>";
    case kJobEnd: return "<Job.End>";
    default: return {};
  }
}

// A block of 300 bytes gets the header CC 00 00 00 00 00 01 2C and comes back as 308 bytes.
Data Usb1BpdScanPacket::frame(const Data& block) {
  const DWORD size = static_cast<DWORD>(block.size());
  const unsigned char header[kHeaderSize] = {kMessage,
                                             0,
                                             0,
                                             0,
                                             static_cast<unsigned char>(size >> 24),
                                             static_cast<unsigned char>(size >> 16),
                                             static_cast<unsigned char>(size >> 8),
                                             static_cast<unsigned char>(size)};
  Data framed(header, kHeaderSize);
  framed.append(block.getBuffer(), block.size());
  return framed;
}

// Of a 20-byte packet, 12 bytes follow the header: a declared length of 5 returns 5 and drops the
// other 7, a declared length of 100 returns the 12.
Data Usb1BpdScanPacket::unwrap(const Data& packet) {
  const int size = packet.size();
  const unsigned char* bytes = packet.getBuffer();
  if (size < kHeaderSize || !isPacketType(bytes[0])) return packet;
  const DWORD arrived = static_cast<DWORD>(size - kHeaderSize);
  const DWORD declared = payloadLength(bytes);
  // A header that claims more than arrived gives what arrived, never more.
  const DWORD length = declared < arrived ? declared : arrived;
  return Data(bytes + kHeaderSize, static_cast<int>(length));
}
