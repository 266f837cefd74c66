/*
 * Checks the settings readers against the stored values themselves: which reads create an entry,
 * how a read size of 0 is replaced, and that a changed value is seen by the next call.
 */
#include "transports/usb1/core/Usb1Settings.h"

#include <gtest/gtest.h>

#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

class Usb1SettingsTest : public PrintFixture {};

TEST_F(Usb1SettingsTest, FirstReadsCreateEveryNumericDefault) {
  const struct {
    const char* name;
    DWORD defaultValue;
  } cases[] = {
      {Usb1Settings::kEscWriteTimeout, 1000}, {Usb1Settings::kEscDataProtocolDiscardScanData, 0},
      {Usb1Settings::kNpaWrapping, 1},        {Usb1Settings::kUseNonoverlappedWrites, 0},
      {Usb1Settings::kMutexWait, 4000},       {Usb1Settings::kTerminateThreadWait, 7000},
      {Usb1Settings::kNpaWriteTimeout, 4000}, {Usb1Settings::kWriteSize, 4096},
      {Usb1Settings::kReadSize, 512},
  };
  for (const auto& c : cases) {
    // 12345 matches no default, so the comparison after the read can pass only if getSetting
    // really fetched the created value.
    DWORD stored = 12345;
    EXPECT_FALSE(getSetting(c.name, stored)) << c.name;
    EXPECT_EQ(Usb1Settings::getLong(c.name, c.defaultValue), c.defaultValue) << c.name;
    ASSERT_TRUE(getSetting(c.name, stored)) << c.name;
    EXPECT_EQ(stored, c.defaultValue) << c.name;
  }
  // The text reader gives an empty string for a missing value, and the multiplier stays absent
  // because none of the reads above names it.
  EXPECT_EQ(Usb1Settings::getString(Usb1Settings::kDevelopmentCpdSerialNumber), "");
  DWORD multiplier = 0;
  EXPECT_FALSE(getSetting(Usb1Settings::kBpdScanTimeoutMultiplier, multiplier));
}

// Covers the three cases in turn: missing gives 512, stored 0 gives 512, and stored 64 comes back
// unchanged.
TEST_F(Usb1SettingsTest, ReadSizeIsNeverZero) {
  EXPECT_EQ(Usb1Settings::readSize(), Usb1Settings::kDefaultReadSize);
  setSetting(Usb1Settings::kReadSize, 0);
  EXPECT_EQ(Usb1Settings::readSize(), Usb1Settings::kDefaultReadSize);
  setSetting(Usb1Settings::kReadSize, 64);
  EXPECT_EQ(Usb1Settings::readSize(), 64u);
}

TEST_F(Usb1SettingsTest, ChangedValuesTakeEffectAtTheNextRead) {
  EXPECT_EQ(Usb1Settings::writeSize(), 4096u);
  setSetting(Usb1Settings::kWriteSize, 512);
  EXPECT_EQ(Usb1Settings::writeSize(), 512u);
}

}  // namespace
