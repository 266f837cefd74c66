// The fax task against the scan core's and the task dialogs' scripted
// doubles and a printer of the layer's spooler whose driver is the fax
// driver the user chose: the colour of the job, legal paper for a page
// whose content runs past letter, the driver choice when no printer uses
// the chosen driver, the fax resolution option, and a fax set-up that is
// being started.
#include "center/tasks/FaxTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskTest.h"
#include "platform/files/files.h"
#include "platform/testing/TempRoot.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fax_task_test {


constexpr AIO_SCAN_AREA kWholeBed{-1, -1, -1, -1, 0};
constexpr const char* kDriver = "Office Fax";
constexpr const char* kPrinter = "Office Fax Printer";

// The length passed includes the terminating null, as a REG_SZ value needs: "Office Fax" is
// written as 11 bytes. A second call replaces the stored driver, which the driver-choice test
// relies on.
void storeFaxDriver(const char* driver) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  registry.Write("FaxDriver", reinterpret_cast<const BYTE*>(driver), static_cast<DWORD>(strlen(driver) + 1), REG_SZ);
}

// A program double that stays up until released.
class HeldProgram {
 public:
  // Order matters here: the hold setting, the manual-reset event and the semaphore all exist
  // before the program starts, so it finds them in place. The constructor then waits up to 20
  // seconds on the semaphore, so that a test goes on with a program already running. started()
  // reports CreateProcessA alone, not the outcome of that wait.
  explicit HeldProgram(const char* name) {
    platform::setRootSetting("programs.hold", "1");
    release_ = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
    ran_ = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
    // CreateProcessA takes a writable command line, hence the copy of the constant name.
    std::string line = name;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    started_ = CreateProcessA(name, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    if (started_) {
      CloseHandle(process.hThread);
      process_ = process.hProcess;
      WaitForSingleObject(ran_, 20000);
    }
  }
  // Sets the event before waiting, since a held program would otherwise use up the whole 20
  // seconds. The handles are closed only after the wait, and the hold setting goes back to 0 so
  // that programs started later are not held. A failed start leaves process_ null, and only the
  // event, the semaphore and the setting are dealt with.
  ~HeldProgram() {
    SetEvent(release_);
    if (process_) {
      WaitForSingleObject(process_, 20000);
      CloseHandle(process_);
    }
    CloseHandle(ran_);
    CloseHandle(release_);
    platform::setRootSetting("programs.hold", "0");
  }
  // A copy would close the same three handles a second time.
  HeldProgram(const HeldProgram&) = delete;
  HeldProgram& operator=(const HeldProgram&) = delete;
  bool started() const { return started_; }

 private:
  HANDLE release_ = nullptr;
  HANDLE ran_ = nullptr;
  HANDLE process_ = nullptr;
  BOOL started_ = FALSE;
};

// Sets up two printers with different drivers, so a job that reaches kPrinter shows that the
// printer was found by its driver and not just taken as the first one.
class FaxTaskTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so it has to be asked
    // about here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(center::testing::addPrinter("Office Printer", "Office Laser"));
    ASSERT_TRUE(center::testing::addPrinter(kPrinter, kDriver));
    storeFaxDriver(kDriver);
  }
  // Runs one whole fax scan and returns the task's code, or -1 when the handle holds no task. The
  // handle and the result record are gone on return, so callers see the state after the task's
  // clean-up. A test that needs the HRESULT must build its own handle.
  int scanToFax(int intent, int use) {
    CAIOTask handle(AIO_TASK_FAX);
    if (!handle.operator->()) return -1;
    handle->SetTaskParams(intent, use, kWholeBed, AIO_PROMPT_SINGLE_PAGE, "USB001");
    CAIOReturn result;
    return handle->DoTask(&result);
  }
};

// Each run makes two sends: the scan into a .bmp file, then the print of that same file. In
// DEVMODE terms colour 1 is monochrome and 2 is colour, so a black-and-white photo is expected to
// print as colour, and only the document intent as monochrome.
TEST_F(FaxTaskTest, TheScannedPageIsPrintedToTheFaxPrinterInTheJobsColour) {
  const struct {
    int intent;
    short color;
  } cases[] = {{AIO_SCAN_BW_DOCUMENT, 1}, {AIO_SCAN_BW_PHOTO, 2}, {AIO_SCAN_COLOR_PHOTO, 2}};
  for (const auto& c : cases) {
    scan->reset();
    EXPECT_EQ(scanToFax(c.intent, 2), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->sends.size(), 2u);
    const std::string page = scan->sends[0].outFile;
    EXPECT_NE(page.find(".bmp"), std::string::npos);
    EXPECT_EQ(scan->sends[0].destination, DDS_FILE);
    EXPECT_EQ(scan->sends[1].destination, DDS_PRINTER);
    EXPECT_EQ(scan->sends[1].printer, kPrinter);
    EXPECT_EQ(scan->sends[1].inFiles, std::vector<std::string>{page});
    EXPECT_EQ(scan->sends[1].printSizeMode, 1);
    EXPECT_EQ(scan->sends[1].printPercent, 100);
    ASSERT_TRUE(scan->sends[1].devmode);
    EXPECT_EQ(scan->sends[1].devColor, c.color) << c.intent;
    // The page files go with the task.
    EXPECT_EQ(GetFileAttributesA(page.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// At 20 dots per inch letter's 11 inches are 220 pixels, and the 170 pixel width is 8.5 inches.
// Content ending at 240 (12 inches) calls for legal, while content ending exactly at 220 does not:
// the limit itself still counts as letter.
TEST_F(FaxTaskTest, APageWhoseContentRunsPastLetterGoesOnLegalPaper) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Faxes", nullptr));
  const struct {
    const char* file;
    int heightPixels;  // at 20 dots per inch
    LONG contentBottom;
    bool legal;
    bool asked;
  } cases[] = {
      {"C:\\Faxes\\long.bmp", 280, 240, true, true},     // 14 inches, content to 12
      {"C:\\Faxes\\short.bmp", 280, 220, false, true},   // content ends at 11
      {"C:\\Faxes\\letter.bmp", 220, 220, false, false},  // no taller than letter: not looked into
  };
  for (const auto& c : cases) {
    HGLOBAL dib = center::testing::makeDib(170, c.heightPixels, 20);
    ASSERT_TRUE(center::testing::writeBmp(c.file, dib));
    GlobalFree(dib);
    scan->reset();
    scan->cropCode = 0;
    scan->cropRect = RECT{10, 10, 160, c.contentBottom};
    CString files(c.file);
    {
      // The inner block ends the task before the checks, so the last one proves that the task's
      // destructor leaves a file handed in by the caller on disk.
      FaxTask task;
      task.SetTaskParams(files, "USB001");
      CAIOReturn result;
      EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << c.file;
    }
    ASSERT_EQ(scan->sends.size(), 1u);
    ASSERT_TRUE(scan->sends[0].devmode);
    // Paper 5 is DMPAPER_LEGAL. For the other pages the test only says that the paper is not
    // legal.
    EXPECT_EQ(scan->sends[0].devPaper == 5, c.legal) << c.file;
    const auto calls = scan->recorded();
    // The crop rectangle is asked for once on a page taller than letter and is not asked for on
    // the 220 pixel page.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetCropRect") == 1, c.asked) << c.file;
    EXPECT_NE(GetFileAttributesA(c.file), INVALID_FILE_ATTRIBUTES);  // the caller's file stays
  }
}

TEST_F(FaxTaskTest, ADriverNoPrinterUsesAsksForTheDriver) {
  storeFaxDriver("Vanished Fax");
  {
    // The block gives the lock back before the task runs, so it is not held while the dialog
    // double is at work.
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->faxDriver = kDriver;
  }
  dialogs->answer(AIO_DLG_FAX_DRIVER, {1});
  EXPECT_EQ(scanToFax(AIO_SCAN_BW_DOCUMENT, 2), AIO_TASK_SUCCESS);
  // The list is compared whole: one dialog was shown and no other notice came before or after it.
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{7});
  ASSERT_EQ(scan->sends.size(), 2u);
  EXPECT_EQ(scan->sends[1].printer, kPrinter);

  // A choice that no printer uses either: -17 and 2, nothing scanned.
  storeFaxDriver("Vanished Fax");
  {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->faxDriver = "Vanished Fax";
  }
  // The first run left two sends and one dialog in the doubles; without the reset the check for no
  // sends below would fail.
  scan->reset();
  dialogs->clear();
  CAIOTask handle(AIO_TASK_FAX);
  handle->SetTaskParams(AIO_SCAN_BW_DOCUMENT, 2, kWholeBed, AIO_PROMPT_SINGLE_PAGE, "USB001");
  CAIOReturn result;
  EXPECT_EQ(handle->DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), -17);
  EXPECT_TRUE(scan->sends.empty());
}

TEST_F(FaxTaskTest, ThePrintToFaxOptionScansAt200) {
  {
    // The block unloads this option library before the second one of the same name is made, so the
    // two values, 0 and then 1, don't overlap.
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PRINTTOFAX", 0)});
    EXPECT_EQ(scanToFax(AIO_SCAN_BW_DOCUMENT, 6), AIO_TASK_SUCCESS);
  }
  ASSERT_FALSE(scan->sends.empty());
  EXPECT_EQ(scan->sends[0].xDpi, 300);
  // Without this reset sends[0] would still be the 300 dpi scan of the first run.
  scan->reset();
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PRINTTOFAX", 1)});
  EXPECT_EQ(scanToFax(AIO_SCAN_BW_DOCUMENT, 6), AIO_TASK_SUCCESS);
  ASSERT_FALSE(scan->sends.empty());
  EXPECT_EQ(scan->sends[0].xDpi, 200);
  EXPECT_EQ(scan->sends[0].yDpi, 200);
}

TEST_F(FaxTaskTest, AFaxSetUpThatIsBeingStartedEndsTheRunAfterItsNotice) {
  // The name is registered before HeldProgram uses it, so that starting "FaxCtr.exe" runs the
  // double. `running` lives to the end of the test body, so the program is up during the whole fax
  // run and let go before TearDown.
  ASSERT_TRUE(platform::registerProgram("FaxCtr.exe", platform::testing::programFolder() + "/../postinstall_program_double"));
  HeldProgram running("FaxCtr.exe");
  ASSERT_TRUE(running.started());
  EXPECT_EQ(scanToFax(AIO_SCAN_BW_DOCUMENT, 2), AIO_TASK_FAILURE);
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{21});
  EXPECT_TRUE(scan->sends.empty());
}

}  // namespace fax_task_test
