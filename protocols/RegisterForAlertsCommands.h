// The NPA requests that register the host for the printer's alerts. Each
// covers some alert types (bits of the client alert mask, in groups); the
// printer alert task re-sends a registration exactly when a bit of its own
// groups changed in the combined mask of the registered clients
// (bidiRequired), after writing that mask into the packet (encodeMask).
#pragma once

#include "protocols/NpaCommand.h"

#include <cstdint>
#include <vector>

class RegisterForAlertsCommand : public NpaCommand {
 public:
  // Did a bit of one of this command's groups change between the masks.
  virtual bool bidiRequired(unsigned long oldMask, unsigned long newMask) const = 0;
  // Writes the mask into the packet, each byte written cleared first, so
  // that the packet reflects exactly this mask; points at the last byte
  // written.
  virtual const unsigned char* encodeMask(unsigned long mask) = 0;

  const std::vector<std::uint32_t>& getGroups() const { return groups; }

 protected:
  RegisterForAlertsCommand(const unsigned char* bytes, int length, std::vector<std::uint32_t> groups);

  // True when the masks differ in a bit of one of the groups.
  bool anyGroupChanged(unsigned long oldMask, unsigned long newMask) const;
  // The byte at offset, rebuilt from mask: for each pair of (mask bit, byte
  // bit) the byte bit is set when the mask bit is.
  struct BitMapping {
    std::uint32_t maskBit;
    unsigned char byteBit;
  };
  const unsigned char* encodeByte(int offset, unsigned long mask, const BitMapping* mappings, int count);

  std::vector<std::uint32_t> groups;
};

// A5 00 06 50 03 03 00 00 00: the device status alerts, bytes 6-8.
class RegisterForDeviceStatusAlertsCommand : public RegisterForAlertsCommand {
 public:
  RegisterForDeviceStatusAlertsCommand();
  bool bidiRequired(unsigned long oldMask, unsigned long newMask) const override;
  const unsigned char* encodeMask(unsigned long mask) override;
};

// A5 00 04 50 E0 03 00: the extension alerts, byte 6.
class RegisterForCorvexaExtensionAlertsCommand : public RegisterForAlertsCommand {
 public:
  RegisterForCorvexaExtensionAlertsCommand();
  bool bidiRequired(unsigned long oldMask, unsigned long newMask) const override;
  const unsigned char* encodeMask(unsigned long mask) override;
};

// A5 00 05 50 E0 E1 03 00: the operator-panel alerts, byte 7.
class RegisterForPanelAlertsCommand : public RegisterForAlertsCommand {
 public:
  RegisterForPanelAlertsCommand();
  bool bidiRequired(unsigned long oldMask, unsigned long newMask) const override;
  const unsigned char* encodeMask(unsigned long mask) override;
};

// A5 00 06 50 E0 73 01 01 00: the extended alerts, byte 8.
class RegisterForCorvexaExtendedAlertsCommand : public RegisterForAlertsCommand {
 public:
  RegisterForCorvexaExtendedAlertsCommand();
  bool bidiRequired(unsigned long oldMask, unsigned long newMask) const override;
  const unsigned char* encodeMask(unsigned long mask) override;
};

// A5 00 0F 50 E0 73 07 08, eight zero bytes, 01 00: the extended alerts with
// a language id, bytes 9-10.
class RegisterForCorvexaExtendedAlertsWithLanguageIdCommand : public RegisterForAlertsCommand {
 public:
  RegisterForCorvexaExtendedAlertsWithLanguageIdCommand();
  bool bidiRequired(unsigned long oldMask, unsigned long newMask) const override;
  const unsigned char* encodeMask(unsigned long mask) override;
};
