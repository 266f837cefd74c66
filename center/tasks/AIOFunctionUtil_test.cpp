// The framework's shared functions: a pixel area in inches, the bounded
// copy of a device's name, a printer's scan device, and a GDI object
// deleted with its failure logged.
#include "center/tasks/AIOFunctionUtil.h"

#include "center/testing/CenterTesting.h"
#include "center/testing/PanelTesting.h"
#include "center/testing/TaskDoubles.h"
#include "platform/gdi/gdi.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>

namespace function_util_test {

TEST(AIOFunctionUtilTest, AreaToInchesDividesWithoutTruncationAndRefusesWhatIsNoArea) {
  const struct {
    LONG area[4];
    LONG dpiX, dpiY;
    BOOL ok;
    // Tells the two refusals apart: a resolution that is not positive leaves the output alone,
    // while a negative coordinate still has all four values written.
    bool filled;
    float inches[4];
  } cases[] = {
      {{0, 0, 2550, 3300}, 300, 300, TRUE, true, {0.0f, 0.0f, 8.5f, 11.0f}},
      {{75, 150, 100, 1}, 150, 300, TRUE, true, {0.5f, 0.5f, 100.0f / 150.0f, 1.0f / 300.0f}},
      {{0, 0, 2550, 3300}, 0, 300, FALSE, false, {}},
      {{0, 0, 2550, 3300}, 300, -1, FALSE, false, {}},
      {{-1, 0, 2550, 3300}, 300, 300, FALSE, true, {-1.0f / 300.0f, 0.0f, 8.5f, 11.0f}},
  };
  for (const auto& c : cases) {
    // No expected result equals 7, so an element that was left untouched can be recognised.
    float out[4] = {7, 7, 7, 7};
    EXPECT_EQ(AreaToInches(out, c.area, c.dpiX, c.dpiY), c.ok) << c.area[0] << " at " << c.dpiX << "x" << c.dpiY;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], c.filled ? c.inches[i] : 7.0f) << i;
  }
}

TEST(AIOFunctionUtilTest, ANameIsCutToItsRoomTerminatedAndNeverSplitsADoubleByteCharacter) {
  char field[260];
  for (char& each : field) each = 'N';  // no terminator
  char name[260] = {'x'};
  CopyBoundedName(name, sizeof name, field, sizeof field);
  EXPECT_EQ(std::string(name), std::string(259, 'N'));
  // The next copies need 0xB4 to count as a lead byte, which depends on the code page.
  platform::setRootSetting("codepage", "936");
  const char wide[] = {'A', 'B', '\xB4', '\xF2', '\xB4', '\xF2', '\0'};
  // Five bytes hold A, B, one double-byte character and the terminator; the second character finds
  // no room.
  char room[5] = {};
  CopyBoundedName(room, sizeof room, wide, sizeof wide);
  EXPECT_EQ(std::string(room), std::string("AB\xB4\xF2"));
  char small[4] = {};
  CopyBoundedName(small, sizeof small, wide, sizeof wide);
  EXPECT_EQ(std::string(small), "AB");  // the lead byte alone would make no character
  // `small` still holds AB from the copy before, so an empty result shows that a null source
  // clears the target.
  CopyBoundedName(small, sizeof small, nullptr, 0);
  EXPECT_EQ(std::string(small), "");
}

TEST(AIOFunctionUtilTest, AnObjectThatCannotBeDeletedIsLogged) {
  platform::setRootSetting("messagebox", "ok");
  center::testing::logRecordsInMessageBoxes();
  SafeDeleteObject(nullptr);
  // Neither null nor a live brush may produce a record; the check below would see a message box
  // for either.
  SafeDeleteObject(CreateSolidBrush(RGB(1, 2, 3)));
  EXPECT_TRUE(center::testing::messageBoxes().empty());
  // A handle value that no call handed out, so that DeleteObject fails and the logging branch is
  // reached.
  SafeDeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x7FFF1234)));
  const auto boxes = center::testing::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("::DeleteObject failed"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("AIOFunctionUtil"), std::string::npos) << boxes[0];
}

TEST(AIOFunctionUtilTest, APrintersScanDeviceIsItsPortAndAnyOtherNameStandsAsItIs) {
  ASSERT_TRUE(center::testing::addPrinter("Nuvela K470 USB", "Nuvela K470 Driver"));
  // The installed printer reports LPT1: as its port. USB001 is not the name of an installed
  // printer, so opening it fails and the name itself comes back.
  EXPECT_STREQ(ScanDeviceOfPrinter("Nuvela K470 USB"), "LPT1:");
  EXPECT_STREQ(ScanDeviceOfPrinter("USB001"), "USB001");
  EXPECT_STREQ(ScanDeviceOfPrinter(""), "");
  EXPECT_STREQ(ScanDeviceOfPrinter(nullptr), "");
}

}  // namespace function_util_test
