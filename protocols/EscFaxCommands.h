// The host-to-device commands of the fax modem ('F' and a function number).
// The device answers each with a packet of the same identifier, so every
// class is its own response class and the factory makes the same class of
// a request and of its answer, whose length it reads with that class's form.
#pragma once

#include "protocols/EscCommand.h"

// Sends data to the fax modem (payload length in bytes 4-5).
class HFaxModemDataSendEscCommand final : public EscCommandOf<HFaxModemDataSendEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Gets data from the fax modem (payload length in bytes 4-5).
class HFaxModemDataGetEscCommand final : public EscCommandOf<HFaxModemDataGetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Reads the fax modem's status (payload length in bytes 4-5).
class HFaxModemStatusEscCommand final : public EscCommandOf<HFaxModemStatusEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Asks the fax modem's free buffer space (payload length in bytes 4-5).
class HFaxQueryBufferSpaceEscCommand final : public EscCommandOf<HFaxQueryBufferSpaceEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Aborts the fax modem's work; carries no payload.
class HFaxAbortEscCommand final : public EscCommandOf<HFaxAbortEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};
