/*
 * Turns a client alert mask into the bytes of five registration packets and tells whether a mask
 * change concerns each of them. Every class pairs a list of groups, which bidiRequired compares
 * through anyGroupChanged, with mapping tables, which encodeMask feeds to encodeByte. The two must
 * stay in step: a bit only in the groups asks for a registration whose packet does not show it,
 * and a bit only in the tables never asks for one. bidiRequired leaves the packet alone, so
 * encodeMask has to be called for the new mask to reach it.
 */
#include "protocols/RegisterForAlertsCommands.h"

#include "protocols/ProtocolLog.h"

#include <iterator>

namespace {

// Starting packets, with zeros where encodeMask writes, here bytes 6 to 8. Its offsets count from
// the start of these arrays, so a byte inserted ahead of them would shift the target.
const unsigned char kDeviceStatus[] = {0xA5, 0x00, 0x06, 0x50, 0x03, 0x03, 0x00, 0x00, 0x00};
const unsigned char kExtension[] = {0xA5, 0x00, 0x04, 0x50, 0xE0, 0x03, 0x00};
const unsigned char kPanel[] = {0xA5, 0x00, 0x05, 0x50, 0xE0, 0xE1, 0x03, 0x00};
const unsigned char kExtended[] = {0xA5, 0x00, 0x06, 0x50, 0xE0, 0x73, 0x01, 0x01, 0x00};
const unsigned char kExtendedWithLanguageId[] = {0xA5, 0x00, 0x0F, 0x50, 0xE0, 0x73, 0x07, 0x08, 0x00,
                                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};

}  // namespace

// Inside std::move the name groups means the parameter, which hides the member being initialized.
RegisterForAlertsCommand::RegisterForAlertsCommand(const unsigned char* bytes, int length,
                                                   std::vector<std::uint32_t> groups)
    : NpaCommand(bytes, length), groups(std::move(groups)) {}

namespace {

// The line a registration writes when it must be sent again.
bool reportRequired(unsigned level, const char* className) {
  // The level is asked before the text is joined, and the result is true either way, so logging
  // cannot alter the answer. Callers reach this through &&, hence no line when nothing changed.
  if (protocolLogEnabled(level)) protocolLog(level, std::string(className) + "::bidiRequired() rc=true");
  return true;
}

}  // namespace

bool RegisterForAlertsCommand::anyGroupChanged(unsigned long oldMask, unsigned long newMask) const {
  for (const std::uint32_t group : groups) {
    // Setting and clearing both count, and bits outside the groups are ignored. For device status,
    // 0x1 to 0x3 passes group 0x1 as equal and stops at group 0x2, where 0 differs from 2.
    if ((oldMask & group) != (newMask & group)) return true;
  }
  return false;
}

const unsigned char* RegisterForAlertsCommand::encodeByte(int offset, unsigned long mask, const BitMapping* mappings,
                                                          int count) {
  // Building from zero, not from the byte now in the packet, drops bits of an earlier mask; OR
  // lets several mask bits share one byte bit.
  unsigned char value = 0;
  for (int i = 0; i < count; ++i) {
    if ((mask & mappings[i].maskBit) != 0) value |= mappings[i].byteBit;
  }
  writeByte(offset, value);
  // Points into the command's own packet, so it must not be used after the command is gone.
  return packet.getBuffer() + offset;
}

// ------------------------------------------------------------- device status

RegisterForDeviceStatusAlertsCommand::RegisterForDeviceStatusAlertsCommand()
    : RegisterForAlertsCommand(kDeviceStatus, sizeof kDeviceStatus,
                               {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200}) {}

bool RegisterForDeviceStatusAlertsCommand::bidiRequired(unsigned long oldMask, unsigned long newMask) const {
  return anyGroupChanged(oldMask, newMask) && reportRequired(8, "RegisterForDeviceStatusAlertsCommand");
}

const unsigned char* RegisterForDeviceStatusAlertsCommand::encodeMask(unsigned long mask) {
  // The tables do not follow the mask's bit order: byte 7 runs backwards, and in byte 8 the bits
  // 0x20 and 0x40 trade places against that pattern, so one shift cannot replace them. Mask 0x105
  // gives 0x40 in byte 6, 0x02 | 0x08 = 0x0A in byte 7 and 0 in byte 8.
  static const BitMapping byte6[] = {{0x100, 0x40}, {0x200, 0x80}};
  static const BitMapping byte7[] = {{0x8, 0x01}, {0x4, 0x02}, {0x2, 0x04}, {0x1, 0x08}};
  static const BitMapping byte8[] = {{0x80, 0x01}, {0x20, 0x02}, {0x40, 0x04}, {0x10, 0x08}};
  encodeByte(6, mask, byte6, static_cast<int>(std::size(byte6)));
  encodeByte(7, mask, byte7, static_cast<int>(std::size(byte7)));
  return encodeByte(8, mask, byte8, static_cast<int>(std::size(byte8)));
}

// ----------------------------------------------------------------- extension

RegisterForCorvexaExtensionAlertsCommand::RegisterForCorvexaExtensionAlertsCommand()
    : RegisterForAlertsCommand(kExtension, sizeof kExtension,
                               {0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000}) {}

bool RegisterForCorvexaExtensionAlertsCommand::bidiRequired(unsigned long oldMask, unsigned long newMask) const {
  return anyGroupChanged(oldMask, newMask) && reportRequired(2, "RegisterForCorvexaExtensionAlertsCommand");
}

const unsigned char* RegisterForCorvexaExtensionAlertsCommand::encodeMask(unsigned long mask) {
  // Two alert types share the top bit.
  static const BitMapping byte6[] = {{0x400, 0x01},  {0x800, 0x02},   {0x1000, 0x04},  {0x2000, 0x08}, {0x4000, 0x10},
                                     {0x8000, 0x20}, {0x10000, 0x40}, {0x20000, 0x80}, {0x40000, 0x80}};
  // Up to 0x20000 each pair equals a shift right by 10; 0x40000 would land on 0x100, outside the
  // byte, and goes to 0x80 instead. A change from 0x20000 to 0x60000 still makes bidiRequired
  // true, though the byte stays 0x80.
  return encodeByte(6, mask, byte6, static_cast<int>(std::size(byte6)));
}

// --------------------------------------------------------------------- panel

RegisterForPanelAlertsCommand::RegisterForPanelAlertsCommand()
    : RegisterForAlertsCommand(kPanel, sizeof kPanel, {0x80000}) {}

bool RegisterForPanelAlertsCommand::bidiRequired(unsigned long oldMask, unsigned long newMask) const {
  return anyGroupChanged(oldMask, newMask) && reportRequired(2, "RegisterForPanelAlertsCommand");
}

const unsigned char* RegisterForPanelAlertsCommand::encodeMask(unsigned long mask) {
  static const BitMapping byte7[] = {{0x80000, 0x01}};
  return encodeByte(7, mask, byte7, 1);
}

// ------------------------------------------------------------------ extended

RegisterForCorvexaExtendedAlertsCommand::RegisterForCorvexaExtendedAlertsCommand()
    : RegisterForAlertsCommand(kExtended, sizeof kExtended, {0x100000}) {}

bool RegisterForCorvexaExtendedAlertsCommand::bidiRequired(unsigned long oldMask, unsigned long newMask) const {
  // Reported at level 8, as for device status; the other three classes use level 2.
  return anyGroupChanged(oldMask, newMask) && reportRequired(8, "RegisterForCorvexaExtendedAlertsCommand");
}

const unsigned char* RegisterForCorvexaExtendedAlertsCommand::encodeMask(unsigned long mask) {
  static const BitMapping byte8[] = {{0x100000, 0x10}};
  return encodeByte(8, mask, byte8, 1);
}

// ------------------------------------------------- extended with language id

RegisterForCorvexaExtendedAlertsWithLanguageIdCommand::RegisterForCorvexaExtendedAlertsWithLanguageIdCommand()
    : RegisterForAlertsCommand(kExtendedWithLanguageId, sizeof kExtendedWithLanguageId,
                               {0x200000, 0x400000, 0x800000, 0x1000000, 0x2000000}) {}

bool RegisterForCorvexaExtendedAlertsWithLanguageIdCommand::bidiRequired(unsigned long oldMask,
                                                                         unsigned long newMask) const {
  return anyGroupChanged(oldMask, newMask) &&
         reportRequired(2, "RegisterForCorvexaExtendedAlertsWithLanguageIdCommand");
}

const unsigned char* RegisterForCorvexaExtendedAlertsWithLanguageIdCommand::encodeMask(unsigned long mask) {
  static const BitMapping byte9[] = {{0x200000, 0x01}, {0x2000000, 0x10}};
  static const BitMapping byte10[] = {{0x400000, 0x01}, {0x800000, 0x02}, {0x1000000, 0x04}};
  // Byte 9 takes the lowest and highest of the five bits, byte 10 the three between: 0x3E00000
  // gives 0x11 and 0x07. Byte 10 comes last because its pointer is the one returned.
  encodeByte(9, mask, byte9, static_cast<int>(std::size(byte9)));
  return encodeByte(10, mask, byte10, static_cast<int>(std::size(byte10)));
}
