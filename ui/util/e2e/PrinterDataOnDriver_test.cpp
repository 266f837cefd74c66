// The printer data of a printer of the system's own driver, installed in the
// layer's spooler: the settings record is the interface library's, public
// part and the driver's own part together.
#include "driver/testing/InterfacePrinter.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "ui/util/CPrinterData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

char kPrinter[] = "Photo Layout Printer";

class PrinterDataOnDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kPrinter, "LPT1:")); }
  void TearDown() override { platform::spooler::stopSpooler(60000); }
};

TEST_F(PrinterDataOnDriverTest, TheSettingsRecordIsTheDriversWholeRecord) {
  CPrinterData data;
  HGLOBAL block = nullptr;
  ASSERT_TRUE(data.GetPrinterDevMode(kPrinter, &block, nullptr));
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(kPrinter, &printer, nullptr));
  const LONG size = DocumentPropertiesA(nullptr, printer, kPrinter, nullptr, nullptr, 0);
  ClosePrinter(printer);
  EXPECT_GT(size, static_cast<LONG>(sizeof(DEVMODEA)));
  EXPECT_EQ(GlobalSize(block), static_cast<SIZE_T>(size));
  const auto* record = static_cast<const DEVMODEA*>(GlobalLock(block));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->dmSize + record->dmDriverExtra, size);
  EXPECT_STREQ(reinterpret_cast<const char*>(record->dmDeviceName), "Photo Layout Printer");
  GlobalUnlock(block);
  GlobalFree(block);
}

}  // namespace
