// The e-mail task against the scan core's and the task dialogs' scripted
// doubles: a device that cannot e-mail, photos attached as scanned or
// converted, a flatbed document joined into one attachment, the page
// prompts, the files of the send-files entry, and the task's own folder:
// names from the attachment dialog stay in it, nothing else is touched,
// and all of it is gone when the task ends.
#include "center/tasks/EmailTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TaskTest.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace email_task_test {

using center::testing::fileExists;
using center::testing::temporaryEntries;
using center::testing::temporaryFolder;
using center::testing::writeFile;

constexpr AIO_SCAN_AREA kWholeBed{-1, -1, -1, -1, 0};

// Each test starts with a user file already in the temporary folder and compares the folder's
// entries with that state after the task is gone.
class EmailTaskTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // here.
    if (HasFatalFailure()) return;
    // The user's own picture of the name the scan once went to.
    ASSERT_TRUE(writeFile(temporaryFolder() + "Image.jpg", "the user's picture"));
    // Taken after the picture is written, so the picture is part of what must remain.
    before = temporaryEntries();
  }
  void setAttachment(const char* name, int rotation) {
    // The lock guards the scripted answers while both fields change together.
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->attachmentName = name;
    dialogs->rotation = rotation;
  }
  std::vector<std::string> before;
};

TEST_F(EmailTaskTest, ADeviceThatCannotEmailAsksAndTheAnswerDecides) {
  const struct {
    bool scanAsked;
    int answer;
    // Answer 6 turns the result into 1, the others leave 13, in both forms of the task.
    int result;
  } cases[] = {{true, 5, 13}, {true, 6, 1}, {true, 2, 13}, {false, 5, 13}, {false, 6, 1}};
  for (const auto& c : cases) {
    // The doubles keep their records between cases; without the resets the call counts below would
    // add up.
    scan->reset();
    scan->canEmail = FALSE;
    dialogs->clear();
    dialogs->answer(AIO_DLG_NO_EMAIL, {c.answer});
    CAIOTask handle(AIO_TASK_EMAIL);
    ASSERT_NE(handle.operator->(), nullptr);
    // The send-files overload takes a non-const reference, so a named string is needed.
    CString files("C:\\Pictures\\a.jpg");
    if (c.scanAsked) handle->SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, 1, "USB001");
    else handle->SetTaskParams(files, 100, "USB001");
    CAIOReturn result;
    EXPECT_EQ(handle->DoTask(&result), c.result);
    const auto calls = dialogs->recorded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, 19u);
    // The dialog's argument tells the forms apart: 1 when a scan was asked for, 0 when files were
    // given.
    EXPECT_EQ(calls[0].argument, c.scanAsked ? 1 : 0);
    EXPECT_TRUE(scan->sends.empty());
  }
}

TEST_F(EmailTaskTest, AJpegNameWithoutRotationIsAttachedAsScanned) {
  setAttachment("Image.jpg", 0);
  // Declared outside the block, so the path can still be checked after the task's destructor has
  // run.
  std::string attachment;
  {
    CEmailTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, AIO_PROMPT_SINGLE_PAGE, "USB001");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{3});  // prompt mode 1 asks nothing more
    // One scan and one mail; a conversion would show up as a third send.
    ASSERT_EQ(scan->sends.size(), 2u);
    const std::string scanned = scan->sends[0].outFile;
    EXPECT_GT(scan->sends[0].xDpi, 0);
    EXPECT_NE(scanned, temporaryFolder() + "Image.jpg");  // a name of its own
    attachment = std::string(task.Folder()) + "Image.jpg";
    EXPECT_NE(attachment, temporaryFolder() + "Image.jpg");
    // Moved, not converted: the next send is the mail.
    EXPECT_EQ(scan->sends[1].destination, DDS_EMAIL);
    EXPECT_EQ(scan->sends[1].inFile, attachment);
    EXPECT_EQ(scan->sends[1].outFile, "");
    EXPECT_FALSE(fileExists(scanned));
    EXPECT_TRUE(fileExists(attachment));
  }
  EXPECT_FALSE(fileExists(attachment));
  EXPECT_EQ(temporaryEntries(), before);  // the user's picture stays, the task's folder is gone
}

TEST_F(EmailTaskTest, ABmpNameOrARotationConvertsAndDeletesTheScannedJpeg) {
  const struct {
    const char* name;
    int rotation;
    int outFileType;
  } cases[] = {{"Photo.bmp", 0, 1}, {"Photo.jpg", 90, SC_FILETYPE_JPG}, {"Photo.png", 270, 5}};
  for (const auto& c : cases) {
    scan->reset();
    dialogs->clear();
    setAttachment(c.name, c.rotation);
    CEmailTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, AIO_PROMPT_SINGLE_PAGE, "USB001");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << c.name;
    // Scan, conversion and mail, in that order.
    ASSERT_EQ(scan->sends.size(), 3u);
    const std::string scanned = scan->sends[0].outFile;
    const std::string attachment = std::string(task.Folder()) + c.name;
    EXPECT_EQ(scan->sends[1].inFile, scanned);
    EXPECT_EQ(scan->sends[1].outFile, attachment);
    EXPECT_EQ(scan->sends[1].outFileType, c.outFileType);
    EXPECT_EQ(scan->sends[1].xDpi, 0);  // nothing scanned
    EXPECT_FALSE(fileExists(scanned));
    EXPECT_EQ(scan->sends[2].destination, DDS_EMAIL);
  }
  // Each task was destroyed at the end of its pass, so no folder from any of the three cases may
  // be left.
  EXPECT_EQ(temporaryEntries(), before);
}

TEST_F(EmailTaskTest, ThreeFlatbedPagesAreJoinedIntoOneAttachment) {
  setAttachment("Letter.pdf", 0);
  // The question comes after each page, so Yes, Yes, No gives three pages.
  dialogs->answer(AIO_DLG_NEXT_PAGE_EMAIL_FAX, {AIO_DLG_YES, AIO_DLG_YES, AIO_DLG_NO});
  {
    CEmailTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, 1, kWholeBed, AIO_PROMPT_EMAIL_FAX, "USB001");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    // One attachment dialog for the whole document, then one page question per page; photos would
    // bring the attachment dialog each time.
    EXPECT_EQ(dialogs->kinds(), (std::vector<unsigned>{3, 4, 4, 4}));
    // Three page scans, the join and the mail make five.
    ASSERT_EQ(scan->sends.size(), 5u);
    const std::string attachment = std::string(task.Folder()) + "Letter.pdf";
    std::vector<std::string> pages;
    for (int page = 0; page < 3; ++page) {
      pages.push_back(scan->sends[page].outFile);
      EXPECT_NE(pages.back().find(".tif"), std::string::npos);
      EXPECT_GT(scan->sends[page].xDpi, 0);
    }
    EXPECT_NE(pages[0], pages[1]);
    EXPECT_NE(pages[1], pages[2]);
    EXPECT_EQ(scan->sends[3].outFile, attachment);  // the join
    EXPECT_EQ(scan->sends[3].xDpi, 0);
    EXPECT_EQ(scan->sends[4].destination, DDS_EMAIL);
    EXPECT_EQ(scan->sends[4].inFile, attachment);
    // The joined pages stay on disk while the task lives; the check after the block shows that its
    // destructor removes them.
    for (const std::string& page : pages) EXPECT_TRUE(fileExists(page));
  }
  EXPECT_EQ(temporaryEntries(), before);
}

TEST_F(EmailTaskTest, ANameThatLeavesTheTasksFolderIsRefused) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Pictures", nullptr));
  ASSERT_TRUE(writeFile("C:\\Pictures\\keep.jpg", "the user's picture"));
  // The first three names and "C:keep.jpg" contain a separator or colon, ".." is caught by its own
  // comparison, and the last by the test for an empty name.
  for (const char* name : {"..\\keep.jpg", "C:\\Pictures\\keep.jpg", "sub/keep.jpg", "..", "C:keep.jpg", ""}) {
    scan->reset();
    setAttachment(name, 0);
    CEmailTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, AIO_PROMPT_SINGLE_PAGE, "USB001");
    CAIOReturn result;
    // The refusal itself ends the photo loop with success; the empty file list is what
    // ScanForEmail turns into this failure.
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE) << name;  // no attachment collected
    ASSERT_EQ(scan->sends.size(), 1u) << name;  // the scan, no move, no mail
  }
  // The scan had already been made when the name was refused, so this also shows that the leftover
  // scan file is deleted.
  EXPECT_EQ(temporaryEntries(), before);
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\Pictures\\keep.jpg", host), 0);
  EXPECT_TRUE(fileExists("C:\\Pictures\\keep.jpg"));
}

TEST_F(EmailTaskTest, TheSendFilesEntryMailsTheFilesAndLeavesThem) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Pictures", nullptr));
  ASSERT_TRUE(writeFile("C:\\Pictures\\one.jpg", "1"));
  ASSERT_TRUE(writeFile("C:\\Pictures\\two.jpg", "2"));
  // The two values take both branches of SendEmail's image argument: 50 passes the image record,
  // 100 passes null.
  for (int percent : {50, 100}) {
    scan->reset();
    CString files("C:\\Pictures\\one.jpg");
    // The separator is added as a single character, because a literal containing it would end
    // there when read as a C string.
    files += '\0';
    files += "C:\\Pictures\\two.jpg";
    {
      // The inner block destroys the task before the files are checked, so its cleanup is covered
      // too.
      CEmailTask task;
      task.SetTaskParams(files, percent, "USB001");
      CAIOReturn result;
      EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    }
    // A single send means both files go out in one mail, with no scan or conversion before it.
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_EQ(scan->sends[0].destination, DDS_EMAIL);
    EXPECT_EQ(scan->sends[0].inFile, "C:\\Pictures\\one.jpg");
    EXPECT_EQ(scan->sends[0].xDpi, 0);
    EXPECT_TRUE(fileExists("C:\\Pictures\\one.jpg"));
    EXPECT_TRUE(fileExists("C:\\Pictures\\two.jpg"));
  }
}

TEST_F(EmailTaskTest, ASettingsFailureEndsTheRunBeforeAnyScan) {
  CEmailTask task;
  // Unlike the other photo runs, this one passes an explicit area, and the settings step rejects
  // it. DoTask returns that code at its first check, so no dialog or send follows.
  task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, AIO_SCAN_AREA{1, 8, 4, 4, 0}, AIO_PROMPT_SINGLE_PAGE, "USB001");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  EXPECT_TRUE(scan->sends.empty());
}

}  // namespace email_task_test
