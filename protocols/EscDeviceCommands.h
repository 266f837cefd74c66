// The host-to-device commands of the copier and the device: paper size and
// copy parameters, locking copy and scan functions, device parameters,
// network-scan requests and the host-name list. They arrive composed as
// exchange requests; EscCommandFactory recognises them so that the
// transports know that and how the device answers. All require a response.
#pragma once

#include "protocols/EscCommand.h"

// Sets the copier's paper size; only a status packet with bytes 3-5 zero answers it.
class HCopyPaperSizeSetEscCommand final : public EscCommandOf<HCopyPaperSizeSetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Reads the copier's parameters; answered by PCopyDataEscCommand.
class HCopyParameterGetEscCommand final : public EscCommandOf<HCopyParameterGetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Locks the device's copy function.
class HDevCopyLockEscCommand final : public EscCommandOf<HDevCopyLockEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Unlocks the device's copy function.
class HDevCopyUnlockEscCommand final : public EscCommandOf<HDevCopyUnlockEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Locks the device's scan function.
class HDevScanLockEscCommand final : public EscCommandOf<HDevScanLockEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Unlocks the device's scan function.
class HDevScanUnlockEscCommand final : public EscCommandOf<HDevScanUnlockEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Reads device parameters; answered by PDevParameterGetStatusEscCommand.
class HDevParameterGetEscCommand final : public EscCommandOf<HDevParameterGetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Writes device parameters; its payload length stands in bytes 6-7.
class HDevParameterSetEscCommand final : public EscCommandOf<HDevParameterSetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Requests a network scan; answered by PDevNetworkScanStatusEscCommand.
class HDevNetworkScanRequestEscCommand final : public EscCommandOf<HDevNetworkScanRequestEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sends the list of host names; the device answers with the same identifier.
class HDevHostNameListSetEscCommand final : public EscCommandOf<HDevHostNameListSetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};
