// NPA packets: the management protocol of the Cpd printers. A packet is
// 0xA5, a 16-bit big-endian length of the bytes that follow it, a flags byte
// and a command byte, then command-specific bytes (byte 5 is a sub-command
// for most commands). NpaCommand holds one packet, answers the questions the
// printer tasks ask about it (well formed, last piece, rejected, alert) and
// recognises the printer's reply to it. The concrete requests are in
// NpaCommands.h and RegisterForAlertsCommands.h.
#pragma once

#include "export/Common/Data.h"

#include <string>

class NpaCommand {
 public:
  static constexpr unsigned char kStartByte = 0xA5;
  // Flags of every request the host builds (the start-NPA-mode request has
  // its own).
  static constexpr unsigned char kRequestFlags = 0x50;
  // Flags of packets from the device: more packets of the message follow;
  // the device rejected the command.
  static constexpr unsigned char kContinuedFlag = 0x20;
  static constexpr unsigned char kRejectedFlag = 0x80;
  // Offsets of the header fields.
  static constexpr int kFlagsOffset = 3;
  static constexpr int kCommandOffset = 4;
  // Start byte, length, flags and command.
  static constexpr int kMinimumSize = 5;

  // A copy of a packet template.
  NpaCommand(const unsigned char* bytes, int length);
  // A copy of a received packet.
  explicit NpaCommand(const Data& packet);
  virtual ~NpaCommand();

  // Does reply answer this request: same command byte, same sub-command
  // (byte 5), and for command 0xE0 the same bytes 6 and (for the 0x81
  // requests, where the device may answer 0xF0) 7, as far as the reply
  // reaches. Flags and length of the reply are not compared.
  virtual bool matchesReply(const Data& reply) const;

  Data& getPacket() { return packet; }
  const Data& getPacket() const { return packet; }
  int size() const { return packet.size(); }

  // All false for a packet that is not valid.
  bool isValid() const;             // not empty, byte 0 is 0xA5
  bool isLengthConsistent() const;  // size = length field + 3
  bool isContinued() const;         // more packets of the message follow
  bool isRejected() const;          // the device refused the command
  bool isFinal() const;             // a complete last (or only) packet
  bool isAlert() const;             // longer than 7 bytes, command 0xF0-0xFF

  // Byte at offset of a packet, or -1 when the packet is shorter: replies
  // are read only through bounds-checked accessors.
  static int packetByte(const Data& data, int offset);

 protected:
  // Overwrites packet bytes in place from offset on; bytes beyond the
  // packet's end are not written.
  void writeBytes(int offset, const unsigned char* bytes, int n);
  void writeByte(int offset, unsigned char value) { writeBytes(offset, &value, 1); }
  // Big-endian 16-bit value at offset.
  void writeWord(int offset, unsigned value);
  // Byte at offset of the held packet, or -1 when the packet is shorter.
  int byteAt(int offset) const { return packetByte(packet, offset); }

  Data packet;
};

// The payload of a packet of the object-store channel: when the packet holds
// at least 8 bytes and begins with 0xAA, 0xBB, 0xCC, 0xDD, 0xEE or 0xFF, the
// bytes from offset 8 on, as many as the big-endian length in bytes 4-7 says
// and the packet holds; any other packet whole.
Data unwrapObjectStorePacket(const Data& packet);
// The packet's bytes as characters.
std::string packetToText(const Data& packet);
