/*
 * Checks the five registration commands through their base class with two tables. The first
 * encodes a mask and compares the whole packet, so a change to a byte outside the mask bytes shows
 * as well, along with the returned pointer. The second gives every command the same pair of masks
 * and expects an answer from each, which also catches a command reacting to another's bits.
 */
#include "protocols/RegisterForAlertsCommands.h"

#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

#include <memory>

using protocols_testing::hexOf;

namespace {

// Gives every command class a plain function of one signature, since a constructor's address
// cannot be taken for the table.
template <class Command>
std::unique_ptr<RegisterForAlertsCommand> makeDefault() {
  return std::make_unique<Command>();
}

struct EncodeCase {
  // A function rather than an object, so each row starts with a new command and no row depends on
  // the one before.
  std::unique_ptr<RegisterForAlertsCommand> (*make)();
  unsigned long mask;
  const char* packet;
  int lastByteWritten;
};

TEST(RegisterForAlertsCommandsTest, MaskIsEncodedIntoItsBytes) {
  // In the first row 0x100 and 0x200 give 0x40 | 0x80 = C0, and the eight lower bits fill 0F in
  // bytes 7 and 8. For the extension command 0x1FC00 holds the seven bits below the shared one,
  // hence 7F.
  const EncodeCase cases[] = {
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x3FF, "A5 00 06 50 03 03 C0 0F 0F", 8},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x1, "A5 00 06 50 03 03 00 08 00", 8},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x8, "A5 00 06 50 03 03 00 01 00", 8},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x80, "A5 00 06 50 03 03 00 00 01", 8},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x20, "A5 00 06 50 03 03 00 00 02", 8},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x40, "A5 00 06 50 03 03 00 00 04", 8},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x10, "A5 00 06 50 03 03 00 00 08", 8},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0x200, "A5 00 06 50 03 03 80 00 00", 8},
      // Bits of other commands leave it alone.
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, 0xFFFFFC00, "A5 00 06 50 03 03 00 00 00", 8},
      {makeDefault<RegisterForCorvexaExtensionAlertsCommand>, 0x60000, "A5 00 04 50 E0 03 80", 6},
      {makeDefault<RegisterForCorvexaExtensionAlertsCommand>, 0x20000, "A5 00 04 50 E0 03 80", 6},
      {makeDefault<RegisterForCorvexaExtensionAlertsCommand>, 0x1FC00, "A5 00 04 50 E0 03 7F", 6},
      {makeDefault<RegisterForCorvexaExtensionAlertsCommand>, 0x3FF, "A5 00 04 50 E0 03 00", 6},
      {makeDefault<RegisterForPanelAlertsCommand>, 0x80000, "A5 00 05 50 E0 E1 03 01", 7},
      {makeDefault<RegisterForPanelAlertsCommand>, 0x7FFFF, "A5 00 05 50 E0 E1 03 00", 7},
      {makeDefault<RegisterForCorvexaExtendedAlertsCommand>, 0x100000, "A5 00 06 50 E0 73 01 01 10", 8},
      {makeDefault<RegisterForCorvexaExtendedAlertsCommand>, 0xEFFFF, "A5 00 06 50 E0 73 01 01 00", 8},
      {makeDefault<RegisterForCorvexaExtendedAlertsWithLanguageIdCommand>, 0x3E00000,
       "A5 00 0F 50 E0 73 07 08 00 11 07 00 00 00 00 00 01 00", 10},
      {makeDefault<RegisterForCorvexaExtendedAlertsWithLanguageIdCommand>, 0x400000,
       "A5 00 0F 50 E0 73 07 08 00 00 01 00 00 00 00 00 01 00", 10},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.packet);
    const std::unique_ptr<RegisterForAlertsCommand> command = c.make();
    // Encode everything first: each byte is cleared before it is written.
    command->encodeMask(0xFFFFFFFF);
    // If earlier bits were kept, device status with mask 0x1 would still show C0 0F 0F here
    // instead of 00 08 00.
    const unsigned char* last = command->encodeMask(c.mask);
    EXPECT_EQ(hexOf(command->getPacket()), c.packet);
    // Addresses are compared, not contents, so this holds only while getPacket gives access to the
    // command's own buffer and not to a copy.
    EXPECT_EQ(last, command->getPacket().getBuffer() + c.lastByteWritten);
  }
}

TEST(RegisterForAlertsCommandsTest, BidiIsRequiredWhenABitOfItsGroupsChanged) {
  const std::unique_ptr<RegisterForAlertsCommand> commands[] = {
      makeDefault<RegisterForDeviceStatusAlertsCommand>(),
      makeDefault<RegisterForCorvexaExtensionAlertsCommand>(),
      makeDefault<RegisterForPanelAlertsCommand>(),
      makeDefault<RegisterForCorvexaExtendedAlertsCommand>(),
      makeDefault<RegisterForCorvexaExtendedAlertsWithLanguageIdCommand>(),
  };
  // Old mask, new mask, and for each command whether it must be re-sent.
  const struct {
    unsigned long oldMask, newMask;
    // Indexed like the commands array above; a new command needs its place in both and a larger
    // bound in the loop below.
    bool required[5];
  } cases[] = {
      {0x1, 0x3, {true, false, false, false, false}},
      {0x3, 0x3, {false, false, false, false, false}},
      {0x0, 0x40000, {false, true, false, false, false}},
      {0x80000, 0x0, {false, false, true, false, false}},
      {0x0, 0x100000, {false, false, false, true, false}},
      {0x2000000, 0x0, {false, false, false, false, true}},
      {0x0, 0x3FFFFFF, {true, true, true, true, true}},
      {0x4000000, 0x0, {false, false, false, false, false}},
  };
  // One set of commands serves all rows because bidiRequired is const and works from its two
  // arguments. The last row uses 0x4000000, one bit above the highest group, so no command answers
  // true.
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << std::hex << c.oldMask << " -> " << c.newMask << ", command " << i);
      EXPECT_EQ(commands[i]->bidiRequired(c.oldMask, c.newMask), c.required[i]);
    }
  }
}

}  // namespace
