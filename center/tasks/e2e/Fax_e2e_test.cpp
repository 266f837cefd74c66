// Fax end to end: the fax task in PNQTafcn scans the simulator's glass
// (USB) with the real scan core and prints the pages as one job to the
// printer whose driver is the fax driver the user chose, a printer of the
// layer's spooler on the driver double, which keeps each page it receives.
// A device lost mid-scan prints nothing and leaves no page file behind.
#include "center/tasks/FaxTask.h"

#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"
#include "scan/testing/ScanRig.h"
#include "ui/testing/PrinterDouble.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fax_e2e {

using center::testing::temporaryEntries;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kDriver = "Office Fax";
constexpr const char* kPrinter = "Office Fax Printer";
constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};

// The jobs waiting at a printer.
DWORD jobsAt(const char* printer) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<char*>(printer), &handle, nullptr)) return static_cast<DWORD>(-1);
  DWORD needed = 0;
  DWORD count = 0;
  EnumJobsA(handle, 0, 100, 1, nullptr, 0, &needed, &count);
  ClosePrinter(handle);
  return count;
}

// The pages the fax printer received, each its tab-separated fields.
std::vector<std::vector<std::string>> pagesReceived() {
  std::vector<std::vector<std::string>> pages;
  std::ifstream log(platform::rootPath() + "/" + ui::testing::kDoublePagesLog);
  for (std::string line; std::getline(log, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    pages.push_back(fields);
  }
  return pages;
}

class FaxRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_EQ(rig.start(), "");
    ASSERT_TRUE(center::testing::addPrinter(kPrinter, kDriver));
    // Letter and legal at 100 dots per inch.
    ASSERT_TRUE(ui::testing::SetDoublePapers(
        kPrinter, {{1, 0, 850, 1100, 25, 25, 800, 1050}, {5, 0, 850, 1400, 25, 25, 800, 1350}}, 100, 100));
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("FaxDriver", reinterpret_cast<const BYTE*>(kDriver), static_cast<DWORD>(strlen(kDriver) + 1),
                   REG_SZ);
    dialogs = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs, nullptr);
  }
  ScanRig rig{Road::Usb};
  center::testing::TaskDialogsScript* dialogs = nullptr;
};

TEST_F(FaxRoadTest, TwoPagesOfTheGlassReachTheFaxPrinterInBlackAndWhite) {
  dialogs->answer(AIO_DLG_NEXT_PAGE_EMAIL_FAX, {AIO_DLG_YES, AIO_DLG_NO});
  {
    FaxTask task;
    task.SetTaskParams(AIO_SCAN_BW_DOCUMENT, 2, kWindow, AIO_PROMPT_EMAIL_FAX, rig.deviceName().c_str());
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_EQ(result.GetHResult(), 0);
  }
  EXPECT_EQ(rig.device().flatbedScans().size(), 2u);
  const auto pages = pagesReceived();
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    ASSERT_EQ(page.size(), 7u);
    EXPECT_EQ(page[0], kPrinter);
    EXPECT_EQ(page[1], "1");  // letter
    EXPECT_EQ(page[2], "1");  // black and white
  }
}

TEST_F(FaxRoadTest, AFileWhoseContentRunsPastLetterIsFaxedOnLegalPaper) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Faxes", nullptr));
  // 14 inches of picture at 20 dots per inch, no white margin.
  HGLOBAL dib = center::testing::makeDib(170, 280, 20);
  ASSERT_TRUE(center::testing::writeBmp("C:\\Faxes\\long.bmp", dib));
  GlobalFree(dib);
  CString files("C:\\Faxes\\long.bmp");
  {
    FaxTask task;
    task.SetTaskParams(files, rig.deviceName().c_str());
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  const auto pages = pagesReceived();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 7u);
  EXPECT_EQ(pages[0][1], "5");  // legal
  EXPECT_EQ(pages[0][2], "2");  // colour class of a file job: colour
  EXPECT_NE(GetFileAttributesA("C:\\Faxes\\long.bmp"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FaxRoadTest, ADeviceLostMidScanPrintsNothingAndLeavesNoPageFile) {
  const std::vector<std::string> before = temporaryEntries();
  rig.usbDevice()->disconnectAfterScanBytes(60000);
  {
    FaxTask task;
    task.SetTaskParams(AIO_SCAN_BW_DOCUMENT, 2, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, AIO_PROMPT_EMAIL_FAX,
                       rig.deviceName().c_str());
    CAIOReturn result;
    EXPECT_NE(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE_LOST);
  }
  EXPECT_TRUE(pagesReceived().empty());
  EXPECT_EQ(jobsAt(kPrinter), 0u);
  EXPECT_EQ(temporaryEntries(), before);
  // The person was not asked for a next page of a scan that failed.
  const std::vector<unsigned> kinds = dialogs->kinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), static_cast<unsigned>(AIO_DLG_NEXT_PAGE_EMAIL_FAX)), 0);
}

}  // namespace fax_e2e
