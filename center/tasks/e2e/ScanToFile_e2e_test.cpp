// Scan to file end to end, as a person meets it: the task runs in
// PNQTafcn, which loads the real scan core beside it; the core scans the
// simulator's glass on USB and the data director writes the file the
// person named in the save dialog. A JPEG of the glass, a TIFF of three
// pages, a PDF, a text page to a text file that holds its words; a file
// that is there replaced only when the person agrees; a device lost
// mid-scan leaves no file, no temporary file, and never success.
#include "center/tasks/ScanToFileTask.h"

#include "center/testing/FilePictures.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace scan_to_file_e2e {

using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::fileText;
using center::testing::readPicture;
using center::testing::SaveDialogSeen;
using center::testing::temporaryEntries;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

// Inches from the glass's corner: left 1.0, top 2.5, width 4.0, height 3.0. The tests derive their
// pixel and mil figures from these numbers, so a change here moves those too.
constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};

// Gives -1 when the bytes can't be counted as an image, so a missing or broken file fails the
// comparison with a page count instead of passing as zero pages.
int imagePages(const std::string& windowsPath) {
  const std::string bytes = fileText(windowsPath);
  int pages = -1;
  if (platform::countImagePages(bytes.data(), bytes.size(), &pages) != 0) return -1;
  return pages;
}

std::string lowered(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class ScanToFileRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_EQ(rig.start(), "");
    // A folder that is already there is accepted, but the tests compare its whole listing, so it
    // must hold no other files when a test begins.
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    dialogs = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs, nullptr);
    // Taken last, once the rig runs, so that what the start itself puts among the temporary files
    // isn't counted against the task.
    temporaryBefore = temporaryEntries();
  }
  // Runs the task with the save dialog answered with `name`.
  int run(ScanToFileTask& task, const std::string& name, CAIOReturn& result) {
    SaveDialogSeen seen;
    const int done = center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, name, seen);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // int can't do.
    EXPECT_TRUE(seen.shown);
    return done;
  }
  ScanRig rig{Road::Usb};
  center::testing::TaskDialogsScript* dialogs = nullptr;
  std::vector<std::string> temporaryBefore;
};

TEST_F(ScanToFileRoadTest, AJpegFileHoldsTheGlassUnderTheWindow) {
  ScanToFileTask task;
  task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWindow, rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
  CAIOReturn result;
  ASSERT_EQ(run(task, "C:\\Scans\\glass.jpg", result), AIO_TASK_SUCCESS);
  EXPECT_STREQ(result.GetFilePath(), "C:\\Scans\\glass.jpg");
  Picture written;
  ASSERT_EQ(readPicture("C:\\Scans\\glass.jpg", written), "");
  // The window at 150 dpi: 4.0 x 150 = 600 wide, 3.0 x 150 = 450 high.
  EXPECT_EQ(written.width, 600);
  EXPECT_EQ(written.height, 450);
  // JPEG is lossy, so the picture is held to be close to the glass, not equal to it.
  const scan::testing::Difference difference =
      scan::testing::compare(written, scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top,
                                                               kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
  // Lists the whole folder, so a partial or second file under another name fails as well.
  EXPECT_EQ(filesLike("C:\\Scans\\*"), std::vector<std::string>{"glass.jpg"});
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

TEST_F(ScanToFileRoadTest, ThreePagesBecomeOneTiffAndTwoPagesOnePdf) {
  // The question comes after each page: the first page plus two Yes answers makes three, and No
  // ends the collecting.
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_YES, AIO_DLG_YES, AIO_DLG_NO});
  {
    ScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 5, kWindow, rig.deviceName().c_str(), AIO_PROMPT_YES_NO);
    CAIOReturn result;
    ASSERT_EQ(run(task, "C:\\Scans\\three.tif", result), AIO_TASK_SUCCESS);
  }
  EXPECT_EQ(imagePages("C:\\Scans\\three.tif"), 3);
  EXPECT_EQ(rig.device().flatbedScans().size(), 3u);
  // A fresh script for the second task: one Yes, then No, for two pages.
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_YES, AIO_DLG_NO});
  {
    ScanToFileTask task;
    // This overload takes no prompt mode, yet it too asks for the next page, as the two pages
    // below show.
    task.SetTaskParams(kWindow, 1, rig.deviceName().c_str());
    CAIOReturn result;
    ASSERT_EQ(run(task, "C:\\Scans\\two.pdf", result), AIO_TASK_SUCCESS);
  }
  const std::string pdf = fileText("C:\\Scans\\two.pdf");
  // rfind from position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // The page tree's count is sought as plain text, so this holds only while the PDF writes that
  // object uncompressed.
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  const auto scans = rig.device().flatbedScans();
  // The rig's list runs on over both tasks: 3 + 2 = 5. It must be fatal, since scans[4], the PDF's
  // second page, is read next; its left edge of 1.0 inch is 1000 mils.
  ASSERT_EQ(scans.size(), 5u);
  EXPECT_EQ(scans[4].xMils, 1000);
  EXPECT_EQ(scans[4].widthMils, 4000);
  EXPECT_EQ(filesLike("C:\\Scans\\*").size(), 2u);
  EXPECT_EQ(temporaryEntries(), temporaryBefore);  // the collecting TIFFs are gone
}

TEST_F(ScanToFileRoadTest, ATextPageToATextFileHoldsItsWords) {
  ScanToFileTask task;
  // The strip runs from 0.5 to 8.0 inches across and 0.4 to 2.3 down; it has to cover every line
  // the loop below looks for.
  task.SetTaskParams(AIO_SCAN_BW_DOCUMENT, 6, AIO_SCAN_AREA{0.5f, 0.4f, 7.5f, 1.9f, 0}, rig.deviceName().c_str(),
                     AIO_PROMPT_SINGLE_PAGE);
  CAIOReturn result;
  ASSERT_EQ(run(task, "C:\\Scans\\page.txt", result), AIO_TASK_SUCCESS);
  const std::string text = lowered(fileText("C:\\Scans\\page.txt"));
  for (const std::string& line : sim::DefaultPage::textLines()) {
    std::istringstream words(lowered(line));
    // Words are sought one at a time, in lower case on both sides, so line breaks, spacing and
    // capitals in the recognised text don't matter.
    for (std::string word; words >> word;) EXPECT_NE(text.find(word), std::string::npos) << word << " in:\n" << text;
  }
}

// The save dialog asks before a file that is there is replaced: Yes goes
// on and the scan replaces it, No scans nothing and keeps it.
TEST_F(ScanToFileRoadTest, AFileThatIsThereIsReplacedOnlyWhenThePersonAgrees) {
  platform::setRootSetting("messagebox", "");  // the person answers
  const struct {
    int answer;
    int done;
    bool replaced;
  } cases[] = {{IDNO, AIO_TASK_FAILURE, false}, {IDYES, AIO_TASK_SUCCESS, true}};
  for (const auto& c : cases) {
    // Not a picture, so a readable image afterwards proves the replacement, and the same text
    // proves the file was kept.
    const std::string old = "an older scan of the same name";
    // CREATE_ALWAYS empties what the round before left, so each case starts from the same old
    // file.
    HANDLE file = CreateFileA("C:\\Scans\\glass.jpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, old.data(), static_cast<DWORD>(old.size()), &written, nullptr));
    // Opened with no sharing, the file couldn't be opened by the task while this handle lives.
    CloseHandle(file);
    // Scans add up over both cases, so each is judged by the difference.
    const std::size_t scansBefore = rig.device().flatbedScans().size();
    ScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWindow, rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
    CAIOReturn result;
    SaveDialogSeen seen;
    // Calls the driver directly because run() has no way to pass the answer to the replace
    // question.
    EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "C:\\Scans\\glass.jpg",
                                                      seen, nullptr, c.answer),
              c.done)
        << c.answer;
    EXPECT_EQ(seen.question, "glass.jpg already exists.\nDo you want to replace it?") << c.answer;
    // No returns the person to the save dialog and doesn't close it; the task then ends as a
    // failure without a scan.
    EXPECT_EQ(seen.stayedAfterNo, c.answer == IDNO);
    EXPECT_EQ(rig.device().flatbedScans().size() - scansBefore, c.replaced ? 1u : 0u) << c.answer;
    Picture picture;
    if (c.replaced) {
      EXPECT_STREQ(result.GetFilePath(), "C:\\Scans\\glass.jpg");
      ASSERT_EQ(readPicture("C:\\Scans\\glass.jpg", picture), "");
      EXPECT_EQ(picture.width, 600);
      EXPECT_EQ(picture.height, 450);
    } else {
      EXPECT_EQ(fileText("C:\\Scans\\glass.jpg"), old);
    }
    EXPECT_EQ(filesLike("C:\\Scans\\*"), std::vector<std::string>{"glass.jpg"});
    EXPECT_EQ(temporaryEntries(), temporaryBefore);
  }
}

TEST_F(ScanToFileRoadTest, ADeviceLostMidScanLeavesNoFileNoTemporaryFileAndNeverSucceeds) {
  // Set before the task runs. The area scanned must yield more than 60000 bytes, or the loss would
  // never come.
  rig.usbDevice()->disconnectAfterScanBytes(60000);
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_YES, AIO_DLG_NO});
  ScanToFileTask task;
  task.SetTaskParams(AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, 1, rig.deviceName().c_str());
  CAIOReturn result;
  // Any result but success will do here; the cause is pinned by the HRESULT on the next line.
  EXPECT_NE(run(task, "C:\\Scans\\lost.pdf", result), AIO_TASK_SUCCESS);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE_LOST);
  EXPECT_STREQ(result.GetFilePath(), "");
  EXPECT_FALSE(fileExists("C:\\Scans\\lost.pdf"));
  EXPECT_TRUE(filesLike("C:\\Scans\\*").empty());
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

}  // namespace scan_to_file_e2e
