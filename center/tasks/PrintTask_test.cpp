// The print task against the scan core's double: a file or a DIB with the
// layout settings, the colour class into the image record, the landscape
// swap of the output size by the picture's size, and the failures: nothing
// to print, no printer, a print error.
#include "center/tasks/PrintTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

namespace {

using center::testing::ScanCoreScript;

driver::DriverDevmode printDevmode() {
  driver::DriverDevmode devmode{};
  devmode.pub.dmSize = sizeof(DEVMODEW);
  devmode.pub.dmDriverExtra = driver::kPrivateSize;
  devmode.pub.dmPaperSize = 1;
  devmode.pub.dmCopies = 1;
  devmode.dmPrivateSignature = driver::kPrivateSignature;
  return devmode;
}

DEVMODEA* givenDevmode(driver::DriverDevmode& devmode) { return reinterpret_cast<DEVMODEA*>(&devmode); }

void printFile(PrintTask& task, int colorClass, int layoutKind, float outputWidth, const char* path,
               driver::DriverDevmode& devmode, const char* printer = "Office Printer") {
  task.SetTaskParams(colorClass, layoutKind, 2, 50, outputWidth, 6, 8.5f, 11, 0, 0, 0, 0, 0, 0, 1, CString(path), 10,
                     givenDevmode(devmode), printer);
}

class PrintTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
  }
  void TearDown() override { scan->reset(); }
  ScanCoreScript* scan = nullptr;
};

TEST_F(PrintTaskTest, TheFactoryMakesAPrintTaskThatPrintsInColour) {
  CAIOTask handle(AIO_TASK_PRINT);
  auto* task = dynamic_cast<PrintTask*>(handle.operator->());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->ColorClass(), 2);
}

TEST_F(PrintTaskTest, AFileIsPrintedWithTheLayoutAndTheColourClass) {
  const struct {
    int colorClass, mode;
  } cases[] = {{0, SC_COLOR_THRESHOLD}, {1, SC_COLOR_GRAYSCALE}, {2, SC_COLOR_RGB}, {7, SC_COLOR_RGB}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colorClass);
    scan->reset();
    driver::DriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, c.colorClass, AIO_LAYOUT_PERCENTAGE, 4, "C:\\photo.bmp", devmode);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->sends.size(), 1u);
    const auto& sent = scan->sends[0];
    EXPECT_EQ(sent.destination, DDS_PRINTER);
    EXPECT_EQ(sent.printer, "Office Printer");
    EXPECT_EQ(sent.printSizeMode, SC_PRINT_PERCENTAGE);
    EXPECT_EQ(sent.printPercent, 50);
    EXPECT_EQ(sent.position, SC_PRINT_CENTER_CENTER);
    EXPECT_EQ(sent.colorMode, c.mode);
    EXPECT_TRUE(sent.devmode);
    EXPECT_STREQ(task.SendInfo()->GetInFile(), "C:\\photo.bmp");
    EXPECT_EQ(task.ImageInfo()->GetBrightness(), 10);
    if (c.colorClass == 0) EXPECT_EQ(sent.threshold, 120);  // the device's
  }
}

TEST_F(PrintTaskTest, ADibIsPrintedAndFreedWithTheTask) {
  driver::DriverDevmode devmode = printDevmode();
  CAIOReturn result;
  {
    PrintTask task;
    task.SetTaskParams(2, AIO_LAYOUT_FIT_TO_PAGE, 1, 100, 0, 0, 8.5f, 11, 0, 0, 0, 0, 0, 0, 1, 0, givenDevmode(devmode),
                       center::testing::makeDib(20, 10, 100), "Office Printer");
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_TRUE(scan->sends[0].image);
  EXPECT_EQ(scan->sends[0].position, SC_PRINT_TOP_LEFT);
}

// The output size is turned for a landscape picture larger than the paper
// both ways when the output is not as wide as the paper (paper 8.5 x 11).
TEST_F(PrintTaskTest, ALandscapePictureLargerThanThePaperTurnsTheOutputSize) {
  ASSERT_TRUE(center::testing::writeBmp("C:\\wide.bmp", center::testing::makeDib(120, 90, 10)));    // 12 x 9
  ASSERT_TRUE(center::testing::writeBmp("C:\\narrow.bmp", center::testing::makeDib(100, 80, 10)));  // 10 x 8
  const struct {
    const char* path;
    float outputWidth;
    int swapped;
  } cases[] = {{"C:\\wide.bmp", 8, 1}, {"C:\\narrow.bmp", 8, 0}, {"C:\\wide.bmp", 8.5f, 0}, {"C:\\none.bmp", 8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.outputWidth));
    driver::DriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, 2, AIO_LAYOUT_FIT_TO_SIZE_CLIP, c.outputWidth, c.path, devmode);
    EXPECT_EQ(task.CheckFitToSizeDimensionsSwap(), c.swapped);
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.SendInfo()->GetPrintSizeMode(), SC_PRINT_CUSTOMSIZE_CLIP);
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomWidth(), c.swapped ? 6 : c.outputWidth);
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomHeight(), c.swapped ? c.outputWidth : 6);
  }
}

TEST_F(PrintTaskTest, NothingToPrintOrNoPrinterFailsTheSettingsAndAPrintErrorFailsTheRun) {
  {
    driver::DriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, 2, 1, 4, "", devmode);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  }
  {
    driver::DriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, 2, 1, 4, "C:\\photo.bmp", devmode, "");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  }
  EXPECT_TRUE(scan->sends.empty());
  scan->sendCodes = {SC_ERROR_SEND};
  driver::DriverDevmode devmode = printDevmode();
  PrintTask task;
  printFile(task, 2, 1, 4, "C:\\photo.bmp", devmode);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_SEND);
}

}  // namespace
