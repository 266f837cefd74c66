// The packet that puts a Bpd printer into NPA mode (A5 00 10 80 A4 and its
// parameter block), written before the Bpd serial-number request. The
// printer does not answer it.
#pragma once

#include "protocols/NpaCommands.h"

class UsbNpaModeCommand : public StartNpaModeCommand {
 public:
  UsbNpaModeCommand();
};
