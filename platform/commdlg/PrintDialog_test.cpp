// The print dialog: the default printer without a dialog, and the dialog
// driven as a person would (choose a printer, OK or Cancel).
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

// Runs PrintDlgA against printers registered in the spooler and reads the answer back out of the
// returned memory blocks. The fixture installs two printers and owns the record, whose blocks it
// frees after each test. Tests that show the dialog pass two callbacks, one making the blocking
// call and one working the controls. The fault test stands outside the fixture because it needs a
// spooler without printers.
void addPrinter(const char* name) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>(name);
  info.pPortName = const_cast<LPSTR>("USB001");
  info.pDriverName = const_cast<LPSTR>("Office Driver");
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
}

struct Chosen {
  std::string driver, device, port;
  WORD isDefault = 0;
};

// Finds each text by its offset from the start of the block and copies it before unlocking. A null
// or unlockable handle gives empty texts and isDefault 0.
Chosen chosenOf(const PRINTDLGA& record) {
  Chosen chosen;
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(record.hDevNames));
  if (!names) return chosen;
  const char* base = reinterpret_cast<const char*>(names);
  chosen = {base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, names->wDefault};
  GlobalUnlock(record.hDevNames);
  return chosen;
}

class PrintDialogTest : public ::testing::Test {
 protected:
  // The default printer is the second one added, so a preselected index of 1 can't be mistaken for
  // the fallback to the first entry.
  void SetUp() override {
    addPrinter("Hall Printer");
    addPrinter("Office Printer");
    ASSERT_TRUE(SetDefaultPrinterA("Office Printer"));
    record.lStructSize = sizeof record;
  }
  // The blocks belong to the caller once PrintDlgA returns, so the fixture frees whichever ones a
  // test received.
  void TearDown() override {
    if (record.hDevNames) GlobalFree(record.hDevNames);
    if (record.hDevMode) GlobalFree(record.hDevMode);
  }
  PRINTDLGA record{};
};

TEST_F(PrintDialogTest, DefaultsGiveTheDefaultPrinterWithoutADialog) {
  record.Flags = PD_RETURNDEFAULT | PD_NOSELECTION;
  ASSERT_TRUE(PrintDlgA(&record));
  const Chosen chosen = chosenOf(record);
  EXPECT_EQ(chosen.device, "Office Printer");
  EXPECT_EQ(chosen.driver, "Office Driver");
  EXPECT_EQ(chosen.port, "USB001");
  EXPECT_EQ(chosen.isDefault, 1);
  // Neither PD_RETURNDC nor PD_RETURNIC was asked for.
  EXPECT_EQ(record.hDC, nullptr);
}

TEST_F(PrintDialogTest, TheShownDialogOffersThePrintersAndGivesThePersonsChoiceOnOk) {
  record.Flags = PD_PAGENUMS | PD_NOSELECTION | PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE;
  const BOOL chosen = platform::user::testing::shownWhileDriven<BOOL>(
      [&] { return PrintDlgA(&record); },
      [](UiDriver& ui) {
        HWND dialog = ui.waitFor(Query::ofText("Print"));
        // A failed ASSERT leaves only this callback, not the whole test.
        ASSERT_NE(dialog, nullptr);
        HWND list = ui.child(dialog, cmb4);
        EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Hall Printer", "Office Printer"}));
        EXPECT_EQ(ui.selection(list), 1);  // the default one
        ui.selectText(list, "Hall Printer");
        ui.click(ui.child(dialog, IDOK));
      });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosenOf(record).device, "Hall Printer");
  // Picking a printer other than the default must clear the mark in the device names.
  EXPECT_EQ(chosenOf(record).isDefault, 0);
}

TEST_F(PrintDialogTest, CancelGivesNothingAndNoError) {
  const BOOL chosen = platform::user::testing::shownWhileDriven<BOOL>([&] { return PrintDlgA(&record); },
                                                                      [](UiDriver& ui) {
                                                                        HWND dialog =
                                                                            ui.waitFor(Query::ofText("Print"));
                                                                        ASSERT_NE(dialog, nullptr);
                                                                        ui.click(ui.child(dialog, IDCANCEL));
                                                                      });
  EXPECT_FALSE(chosen);
  // Error 0 is what tells a cancel from a failure, as both answer FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(record.hDevNames, nullptr);
}

// Needs no driver callback, since each call fails before a dialog is made. A plain TEST skips the
// fixture's SetUp, so it adds no printers.
TEST(PrintDialogFaultTest, RecordsThatCannotBeAnsweredFailWithTheirError) {
  PRINTDLGA record{};
  // One byte short is enough to be refused, before the flags are looked at.
  record.lStructSize = sizeof record - 1;
  EXPECT_FALSE(PrintDlgA(&record));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  record.lStructSize = sizeof record;
  record.Flags = PD_RETURNDEFAULT;
  EXPECT_FALSE(PrintDlgA(&record));  // no printer at all
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
  // Without PD_RETURNDEFAULT the same empty spooler gives the other error, from the dialog path.
  record.Flags = 0;
  EXPECT_FALSE(PrintDlgA(&record));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEVICES);
}

}  // namespace
