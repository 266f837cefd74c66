// The device summary request of a Bpd printer (A5 00 03 50 01 00), which the
// Bpd serial-number reader sends; it also recognises the reply and reads
// the printer's serial number from it.
#pragma once

#include "protocols/NpaCommands.h"

#include <string>

class UsbDcSummaryCommand : public DcSummaryCommand {
 public:
  UsbDcSummaryCommand();

  // The serial number, the third of the text fields that follow byte 39 of
  // the reply (each a length byte and its text), read up to its first zero
  // byte. False (out unchanged) for a reply that does not match or that
  // ends before the field.
  bool getSerialNumber(const Data& reply, std::string& serialNumber) const;
};
