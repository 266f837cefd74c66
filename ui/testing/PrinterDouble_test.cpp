// The layer's printer contexts on a printer whose driver is the double.
#include "ui/testing/PrinterDouble.h"

#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

namespace {

using ui::testing::InstallDoublePrinter;
using ui::testing::SetPrinterNumber;

constexpr const char* kPrinter = "Default Paper Printer";

// A context asked for without settings (as a program that prints on a
// printer by name alone asks) prints with the printer's own, which the
// driver's interface library gives: here the double's first paper.
TEST(PrinterDoubleTest, AContextAskedForWithoutSettingsTakesThePrintersOwn) {
  ASSERT_TRUE(InstallDoublePrinter(
      kPrinter, {{9, 0, 2480, 3508, 50, 60, 2380, 3388}, {1, 0, 2550, 3300, 75, 75, 2400, 3150}}, 300, 300));
  HDC dc = CreateDCA(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2480);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 3508);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 50);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 60);
  EXPECT_TRUE(DeleteDC(dc));
}

// When the interface library gives no settings, the driver is enabled
// without any and decides: the double refuses, and there is no context.
TEST(PrinterDoubleTest, APrinterWhoseInterfaceGivesNoSettingsGivesNoContext) {
  ASSERT_TRUE(InstallDoublePrinter(kPrinter, {{1, 0, 2550, 3300, 75, 75, 2400, 3150}}, 300, 300));
  ASSERT_TRUE(SetPrinterNumber(kPrinter, ui::testing::kDoubleRefuseSettings, 1));
  SetLastError(0);
  EXPECT_EQ(CreateDCA(nullptr, kPrinter, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
