// The center's settings holder and GUI log as the pages use them: the
// window title from the center's resources, the device record start-up
// writes, image copies, and log entries appended to one file.
#include "center/app/shell/DevModeHolder.h"

#include "center/app/shell/AIOGuiLog.h"
#include "center/testing/CenterTesting.h"
#include "driver/testing/InterfacePrinter.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "ui/testing/PrinterDouble.h"
#include "ui/util/CPrinterData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

// A printer of the double's driver whose DEVMODE carries `paper`.
bool installPaperPrinter(const std::string& name, WORD paper) {
  const ui::testing::DoublePaper sheet{paper, 0, 2550, 3300, 75, 75, 2400, 3150};
  return ui::testing::InstallDoublePrinter(name, {sheet}, 300, 300);
}

std::string deviceNameOf(const DEVMODEA* devmode) { return reinterpret_cast<const char*>(devmode->dmDeviceName); }

// The printer of the system's driver (interface and rendering library),
// with its own settings in landscape, three copies.
class PrinterDevModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kPrinter, "LPT1:"));
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr));
    const LONG size = DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(size, static_cast<LONG>(sizeof(driver::DriverDevmode)));
    driver::DriverDevmode own{};
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, &own, nullptr, DM_OUT_BUFFER), 1);
    ClosePrinter(printer);
    own.pub.dmOrientation = own.tz.dmOrientation = 2;
    own.pub.dmCopies = own.tz.dmCopies = 3;
    ASSERT_TRUE(driver::testing::SetPrintersOwnSettings(kPrinter, own));
    paper = own.pub.dmPaperSize;
    media = static_cast<int>(own.pub.dmMediaType);
  }
  void TearDown() override { platform::spooler::stopSpooler(60000); }

  static constexpr const char* kPrinter = "Center Printer";
  int paper = 0;
  int media = 0;
};

TEST_F(PrinterDevModeTest, ThePrintersDevModeIsItsNarrowRecordInOneCopyPortrait) {
  // The printer hands out its own settings as they were set.
  HGLOBAL own = nullptr;
  ASSERT_TRUE(CPrinterData().GetPrinterDevMode(const_cast<char*>(kPrinter), &own, nullptr));
  const auto* ownRecord = static_cast<const DEVMODEA*>(GlobalLock(own));
  ASSERT_NE(ownRecord, nullptr);
  EXPECT_EQ(ownRecord->dmCopies, 3);
  EXPECT_EQ(ownRecord->dmOrientation, 2);
  GlobalUnlock(own);
  GlobalFree(own);

  CDevModeHolder holder;
  ASSERT_TRUE(holder.LoadPrinterDevMode(kPrinter));
  DEVMODEA* devmode = holder.GetDevMode(TRUE);
  ASSERT_NE(devmode, nullptr);
  EXPECT_EQ(devmode->dmSize, sizeof(DEVMODEA));
  EXPECT_EQ(devmode->dmDriverExtra, driver::kPrivateSize);
  EXPECT_EQ(deviceNameOf(devmode), kPrinter);
  EXPECT_EQ(devmode->dmCopies, 1);
  EXPECT_EQ(devmode->dmOrientation, 1);
  EXPECT_EQ(devmode->dmPaperSize, paper);
  EXPECT_EQ(holder.GetPaperSize(), paper);
  EXPECT_EQ(holder.GetMediaType(), media);
  // The driver's private part follows the narrow record.
  const auto* whole = reinterpret_cast<const driver::NarrowDriverDevmode*>(devmode);
  EXPECT_EQ(whole->dmPrivateSignature, driver::kPrivateSignature);

  // The working copy is made from it the first time, and stays.
  DEVMODEA* working = holder.GetDevMode(FALSE);
  ASSERT_NE(working, nullptr);
  EXPECT_NE(working, devmode);
  EXPECT_EQ(holder.GetWorkingDevModeSize(), sizeof(driver::NarrowDriverDevmode));
  EXPECT_EQ(std::memcmp(working, devmode, sizeof(driver::NarrowDriverDevmode)), 0);
  working->dmCopies = 4;
  EXPECT_EQ(holder.GetDevMode(FALSE), working);
  EXPECT_EQ(holder.GetDevMode(FALSE)->dmCopies, 4);
  EXPECT_EQ(holder.GetDevMode(TRUE)->dmCopies, 1);
}

TEST_F(PrinterDevModeTest, AnEmptyNameReadsTheCurrentDevicesPrinterThenTheProductsPrinter) {
  CDevModeHolder holder;
  holder.SetScanDeviceName(kPrinter);
  EXPECT_TRUE(holder.LoadPrinterDevMode(""));
  EXPECT_EQ(deviceNameOf(holder.GetDevMode(TRUE)), kPrinter);

  // No device: the printer named as the edition's product.
  ASSERT_TRUE(center::testing::installConfigLibrary());
  ASSERT_TRUE(driver::testing::InstallInterfacePrinter(center::testing::kProductName, "LPT1:"));
  CDevModeHolder fresh;
  EXPECT_TRUE(fresh.LoadPrinterDevMode(""));
  EXPECT_EQ(deviceNameOf(fresh.GetDevMode(TRUE)), center::testing::kProductName);
}

// Loading again (the device changed) replaces the printer DEVMODE and drops
// the working copy of the earlier printer.
TEST_F(PrinterDevModeTest, ALaterLoadMakesTheNextWorkingCopyFromTheNewPrinter) {
  ASSERT_TRUE(installPaperPrinter("Second Printer", 9));
  CDevModeHolder holder;
  ASSERT_TRUE(holder.LoadPrinterDevMode(kPrinter));
  ASSERT_NE(holder.GetDevMode(FALSE), nullptr);
  ASSERT_TRUE(holder.LoadPrinterDevMode("Second Printer"));
  EXPECT_EQ(holder.GetWorkingDevModeSize(), 0u);
  DEVMODEA* working = holder.GetDevMode(FALSE);
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(deviceNameOf(working), "Second Printer");
  EXPECT_EQ(working->dmPaperSize, 9);
}

// A paper the center does not print on keeps its code in the DEVMODE; the
// holder takes the locale's paper. The center's papers stay as they are.
TEST(DevModeHolder, APaperOutsideTheCentersListGivesLetterOrA4ByTheLocale) {
  const struct {
    WORD paper;
    const char* locale;
    int held;
  } cases[] = {
      {70, "00000409", 1},     // English, United States: inches, Letter
      {70, "00000809", 9},     // English, United Kingdom: metric, A4
      {70, "00000411", 9},     // Japanese
      {9, "00000409", 9},      // A4 stays A4 in an inch locale
      {258, "00000809", 258},  // and a photo paper of the list stays
      {1, "00000809", 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.paper) + " " + c.locale);
    const std::string printer = "Paper Printer " + std::to_string(++n);
    ASSERT_TRUE(installPaperPrinter(printer, c.paper));
    setUserLocale(c.locale);
    CDevModeHolder holder;
    ASSERT_TRUE(holder.LoadPrinterDevMode(printer.c_str()));
    EXPECT_EQ(holder.GetPaperSize(), c.held);
    EXPECT_EQ(holder.GetDevMode(TRUE)->dmPaperSize, static_cast<SHORT>(c.paper));
  }
}

// A printer whose settings cannot be read (its driver refuses them, or it
// has no driver's library, or there is no such printer) leaves a zeroed
// record of one copy, portrait, and the locale's paper.
TEST(DevModeHolder, AnUnreadablePrinterLeavesAZeroedRecordAndTheLocalesPaper) {
  ASSERT_TRUE(installPaperPrinter("Refusing Printer", 9));
  ASSERT_TRUE(ui::testing::SetPrinterNumber("Refusing Printer", ui::testing::kDoubleRefuseSettings, 1));
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>("Bare Printer");
  info.pPortName = const_cast<LPSTR>("LPT1:");
  info.pDriverName = const_cast<LPSTR>("No Such Driver");
  HANDLE bare = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(bare, nullptr);
  ClosePrinter(bare);
  const struct {
    const char* printer;
    const char* locale;
    int paper;
  } cases[] = {{"Refusing Printer", "00000409", 1}, {"Bare Printer", "00000809", 9}, {"Nowhere", "00000409", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    setUserLocale(c.locale);
    CDevModeHolder holder;
    EXPECT_FALSE(holder.LoadPrinterDevMode(c.printer));
    EXPECT_EQ(GlobalSize(holder.GetDevModeHandle(TRUE)), sizeof(DEVMODEA));
    DEVMODEA expected{};
    expected.dmCopies = 1;
    expected.dmOrientation = 1;
    const DEVMODEA* devmode = holder.GetDevMode(TRUE);
    ASSERT_NE(devmode, nullptr);
    EXPECT_EQ(std::memcmp(devmode, &expected, sizeof expected), 0);
    EXPECT_EQ(holder.GetPaperSize(), c.paper);
    EXPECT_EQ(holder.GetMediaType(), 0);
  }
}

// A printer DEVMODE shorter than the public record gives a working copy of
// the whole record: its bytes, then zeros, never what lies past its end.
TEST(DevModeHolder, AShortPrinterBlockGivesAWorkingCopyOfTheWholeRecordWithZerosAfterIt) {
  CDevModeHolder holder;
  EXPECT_EQ(holder.GetDevMode(TRUE), nullptr);
  EXPECT_EQ(holder.GetDevMode(FALSE), nullptr);
  EXPECT_EQ(holder.RenewWorkingDevMode(), nullptr);
  HGLOBAL shortBlock = GlobalAlloc(GMEM_MOVEABLE, 100);
  auto* bytes = static_cast<BYTE*>(GlobalLock(shortBlock));
  std::memset(bytes, 0x5A, 100);
  GlobalUnlock(shortBlock);
  holder.SetPrinterDevMode(shortBlock);
  DEVMODEA* working = holder.RenewWorkingDevMode();
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(holder.GetWorkingDevModeSize(), sizeof(DEVMODEA));
  const auto* copied = reinterpret_cast<const BYTE*>(working);
  EXPECT_EQ(std::vector<BYTE>(copied, copied + 100), std::vector<BYTE>(100, 0x5A));
  EXPECT_EQ(std::vector<BYTE>(copied + 100, copied + sizeof(DEVMODEA)), std::vector<BYTE>(sizeof(DEVMODEA) - 100, 0));
  // A fresh copy replaces a changed one.
  working->dmCopies = 7;
  DEVMODEA* again = holder.RenewWorkingDevMode();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->dmCopies, 7);
}

TEST(DevModeHolder, APreviewResultIsKeptWithItsAreaSizesAndResolution) {
  CDevModeHolder holder;
  float width = 0;
  float height = 0;
  holder.GetPreviewSize(width, height);
  EXPECT_FLOAT_EQ(width, 8.5f);
  EXPECT_FLOAT_EQ(height, 11.7f);
  EXPECT_EQ(holder.GetPreviewResolution(), 75);

  const struct {
    float width, height;
    bool image;
    BOOL answer;
  } cases[] = {{8.5f, 11.0f, true, TRUE}, {0, 11.0f, true, FALSE}, {8.5f, -1, true, FALSE}, {4, 6, false, FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    CAIOReturn result;
    if (c.image) {
      HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, 32);
      std::memset(GlobalLock(image), 0x33, 32);
      GlobalUnlock(image);
      result.SetDIB(image);
    }
    result.SetAutoCropRect(CRect(10, 20, 300, 400));
    result.SetImageDimensions(c.width, c.height);
    result.SetPreviewResolution(100);
    EXPECT_EQ(holder.SetPreviewResult(result), c.answer);
    EXPECT_EQ(holder.GetPreviewArea(), CRect(10, 20, 300, 400));
    holder.GetPreviewSize(width, height);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(height, c.height);
    EXPECT_EQ(holder.GetPreviewResolution(), 100);
    HGLOBAL kept = holder.GetPreviewImage();
    if (!c.image) {
      EXPECT_EQ(kept, nullptr);
      continue;
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, static_cast<HGLOBAL>(result.GetDIB()));
    EXPECT_EQ(GlobalSize(kept), 32u);
    EXPECT_EQ(static_cast<const BYTE*>(GlobalLock(kept))[31], 0x33);
    GlobalUnlock(kept);
  }
}

// The center's resource library of the program's folder made the resource
// module, as start-up does.
HMODULE useCenterResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  file = file.substr(0, file.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
  HMODULE resources = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (resources) AfxSetResourceHandle(resources);
  return resources;
}

// The demo edition scans on the network: the title names the device, so
// that one center runs per device.
TEST(DevModeHolder, OnANetworkScanningEditionTheTitleNamesTheDevice) {
  HMODULE resources = useCenterResources();
  ASSERT_NE(resources, nullptr);
  CDevModeHolder holder;
  holder.SetScanDeviceName("Office Scanner");
  CString title;
  holder.FormatTitle(title, TRUE);
  EXPECT_STREQ(title, "Scanner Center - <Office Scanner>");
  holder.FormatTitle(title, FALSE);
  EXPECT_STREQ(title, "Scanner Center");
  EXPECT_EQ(holder.IsNetworkDevice(), FALSE);
  AIO_SCAN_DEVICE_INFO network{};
  network.bNetwork = 1;
  std::strcpy(network.szDisplayName, "Hall Scanner");
  holder.SetScanDeviceInfo(network);
  EXPECT_EQ(holder.IsNetworkDevice(), TRUE);
  AfxSetResourceHandle(AfxGetInstanceHandle());
  FreeLibrary(resources);
}

TEST(DevModeHolder, AnEmptyTitleStringGetsNoDeviceName) {
  // The program's own module holds no string 65.
  AfxSetResourceHandle(AfxGetInstanceHandle());
  CDevModeHolder holder;
  AIO_SCAN_DEVICE_INFO network{};
  network.bNetwork = 1;
  std::strcpy(network.szDisplayName, "Hall Scanner");
  holder.SetScanDeviceInfo(network);
  CString title = "old";
  holder.FormatTitle(title, TRUE);
  EXPECT_STREQ(title, "");
}

TEST(DevModeHolder, ADeviceNameMakesALocalRecordAndALongOneIsCut) {
  CDevModeHolder holder;
  AIO_SCAN_DEVICE_INFO network{};
  network.bNetwork = 1;
  std::memset(network.szSecondName, 'x', sizeof network.szSecondName - 1);
  holder.SetScanDeviceInfo(network);
  holder.SetScanDeviceName("Office Scanner");
  const AIO_SCAN_DEVICE_INFO& record = holder.GetScanDeviceInfo();
  EXPECT_EQ(record.bNetwork, 0);
  EXPECT_STREQ(record.szDisplayName, "Office Scanner");
  EXPECT_EQ(record.szSecondName[0], '\0');

  holder.SetScanDeviceName(CString(std::string(400, 'n').c_str()));
  EXPECT_EQ(std::strlen(holder.GetScanDeviceInfo().szDisplayName), 259u);
}

TEST(DevModeHolder, AnImageIsCopiedWholeAndNothingReplacesItWithNothing) {
  HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, 64);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(image));
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<unsigned char>(i);
  GlobalUnlock(image);

  CDevModeHolder holder;
  ASSERT_TRUE(holder.SetFilePreviewImage(image));
  HGLOBAL copy = holder.GetFilePreviewImage();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, image);
  EXPECT_EQ(GlobalSize(copy), 64u);
  EXPECT_EQ(std::memcmp(GlobalLock(copy), GlobalLock(image), 64), 0);
  GlobalUnlock(copy);
  GlobalUnlock(image);

  EXPECT_FALSE(holder.SetFilePreviewImage(nullptr));
  EXPECT_EQ(holder.GetFilePreviewImage(), nullptr);
  HGLOBAL target = image;
  EXPECT_EQ(CopyHGlobal(nullptr, &target), 0);
  EXPECT_EQ(target, image);
  GlobalFree(image);
}

TEST(AIOGuiLog, TwoWritesAppendTwoStampedTextsWithoutALineBetween) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
  DeleteFileA("C:\\pnqtgui.log");
  {
    CAIOGuiLog log;
    log.Write("Device Install IS in progress!");
    log.Write("No device install in progress.");
  }
  const std::string text = platform::testing::readText("C:\\pnqtgui.log");
  static const std::regex entries(
      "[0-9]{2}:[0-9]{2}:[0-9]{2} <[A-Z][a-z]+ [0-9]{2}, [0-9]{4}>  Device Install IS in progress!"
      "[0-9]{2}:[0-9]{2}:[0-9]{2} <[A-Z][a-z]+ [0-9]{2}, [0-9]{4}>  No device install in progress\\.");
  EXPECT_TRUE(std::regex_match(text, entries)) << text;
}

}  // namespace
