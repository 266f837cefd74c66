// The device-to-host ESC packets the communication system recognises:
// status, scan data, scanner version, copy data, device parameters and the
// network-scan status. Replies answer nothing themselves. The Cpd scanner
// recognises status packets with a default PStatusEscCommand and reports a
// lost connection to its scan clients with a synthetic one.
#pragma once

#include "protocols/EscCommand.h"

// The status packet that answers most host commands; byte 3 is the status.
class PStatusEscCommand final : public EscCommandOf<PStatusEscCommand> {
 public:
  // Status code the host itself puts into a status packet when the device's
  // connection is lost.
  static constexpr unsigned char kConnectionLost = 0x0B;

  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;

  // Marks the held packet as "connection lost" (byte 3 = 11).
  void setConnectionLost();
};

// Scan image data: bytes 3-4 hold the payload length.
class PScanDataEscCommand final : public EscCommandOf<PScanDataEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// The scanner version: bytes 3-4 hold the payload length.
class PScanVersionEscCommand final : public EscCommandOf<PScanVersionEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// The copier's parameters: bytes 3-4 hold the payload length.
class PCopyDataEscCommand final : public EscCommandOf<PCopyDataEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// The device-parameter reply: bytes 6-7 hold the payload length.
class PDevParameterGetStatusEscCommand final : public EscCommandOf<PDevParameterGetStatusEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// The network-scan status (an 8-byte packet).
class PDevNetworkScanStatusEscCommand final : public EscCommandOf<PDevNetworkScanStatusEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};
