// The launch-application and open-document tasks against the scan core's
// scripted double: an image to the clipboard or an application, text
// recognition by the application's types, a document where a program
// should be, and the document manager at its fixed path.
#include "center/tasks/LaunchAppTask.h"

#include "center/tasks/AIOTask.h"
#include "center/tasks/OpenDocMGRTask.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace launch_app_test {

using center::testing::applicationRecord;
using center::testing::ScanCoreScript;
using center::testing::writeFile;

constexpr const char* kImage = "C:\\Pictures\\photo.bmp";

// Gives each test a real bitmap, because the task has the imaging toolkit check the file before
// sending. The directories are asserted to be new, so a test must start on a disk without them.
class LaunchAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
    ASSERT_TRUE(CreateDirectoryA("C:\\Pictures", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Apps", nullptr));
    HGLOBAL dib = center::testing::makeDib(16, 8, 96);
    ASSERT_TRUE(center::testing::writeBmp(kImage, dib));
    GlobalFree(dib);
  }
  // Runs one launch and returns the task's code, or -1 when the handle holds no task. The task
  // borrows the application record, so it has to live until DoTask returns; the result record is
  // dropped here.
  int launch(tagVIEWAPPINFO* app, const char* image, int ocr) {
    CAIOTask handle(AIO_TASK_LAUNCH_APP);
    if (!handle.operator->()) return -1;
    CString path(image);
    handle->SetTaskParams(app, path, ocr);
    CAIOReturn result;
    return handle->DoTask(&result);
  }
  ScanCoreScript* scan = nullptr;
};

// The text-recognition flag is passed as 1 on purpose: without an application SetSendInfo still
// turns recognition off.
TEST_F(LaunchAppTest, WithoutAnApplicationTheImageGoesToTheClipboard) {
  EXPECT_EQ(launch(nullptr, kImage, 1), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_EQ(scan->sends[0].destination, DDS_CLIPBOARD);
  EXPECT_EQ(scan->sends[0].inFile, kImage);
  EXPECT_EQ(scan->sends[0].images, 1);
  EXPECT_FALSE(scan->sends[0].doOcr);
  EXPECT_EQ(scan->sends[0].xDpi, 0);  // nothing scanned
}

// Recognition needs both the flag and a text type in the application's list. "JPG,RTF" with the
// flag gives output type 13 and "BMP,TXT" gives 12. The same RTF application without the flag, and
// "PNG" with it, both fall back to type 0 and no recognition.
TEST_F(LaunchAppTest, TextRecognitionAndTheOutputTypeFollowTheApplication) {
  tagVIEWAPPINFO withRtf = applicationRecord("C:\\Apps\\office.exe", "JPG,RTF");
  tagVIEWAPPINFO withTxt = applicationRecord("C:\\Apps\\notes.exe", "BMP,TXT");
  tagVIEWAPPINFO imageOnly = applicationRecord("C:\\Apps\\paint.exe", "PNG");
  const struct {
    tagVIEWAPPINFO* app;
    int ocr;
    BOOL doOcr;
    int outFileType;
  } cases[] = {
      {&withRtf, 1, TRUE, 13}, {&withTxt, 1, TRUE, 12}, {&withRtf, 0, FALSE, 0}, {&imageOnly, 1, FALSE, 0},
  };
  for (const auto& c : cases) {
    // Clears the previous case's send, so that the count of one and sends[0] belong to this case.
    scan->reset();
    EXPECT_EQ(launch(c.app, kImage, c.ocr), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_EQ(scan->sends[0].destination, DDS_APPLICATION);
    EXPECT_EQ(scan->sends[0].appName, c.app->szAppPath);
    EXPECT_EQ(scan->sends[0].doOcr, c.doOcr) << c.app->szFileTypes << c.ocr;
    EXPECT_EQ(scan->sends[0].outFileType, c.outFileType) << c.app->szFileTypes << c.ocr;
  }
}

// The files written here are empty, so readme.txt is refused and viewer.exe accepted with no
// content to tell them apart.
TEST_F(LaunchAppTest, ADocumentWhereTheProgramShouldBeOrAFileThatIsNoImageGives12) {
  ASSERT_TRUE(writeFile("C:\\Apps\\readme.txt", ""));
  ASSERT_TRUE(writeFile("C:\\Apps\\viewer.exe", ""));
  ASSERT_TRUE(writeFile("C:\\Pictures\\notes.txt", ""));
  tagVIEWAPPINFO document = applicationRecord("C:\\Apps\\readme.txt", "JPG");
  tagVIEWAPPINFO program = applicationRecord("C:\\Apps\\viewer.exe", "JPG");
  tagVIEWAPPINFO command = applicationRecord("viewer", "JPG");  // resolved by the system: let through
  EXPECT_EQ(launch(&document, kImage, 0), AIO_TASK_NOT_IMAGE_OR_PROGRAM);
  // With no application the program check is skipped, so this refusal and the next come from the
  // image check alone.
  EXPECT_EQ(launch(nullptr, "C:\\Pictures\\notes.txt", 0), AIO_TASK_NOT_IMAGE_OR_PROGRAM);
  EXPECT_EQ(launch(nullptr, "C:\\Pictures\\missing.bmp", 0), AIO_TASK_NOT_IMAGE_OR_PROGRAM);
  EXPECT_TRUE(scan->sends.empty());
  EXPECT_EQ(launch(&program, kImage, 0), AIO_TASK_SUCCESS);
  EXPECT_EQ(launch(&command, kImage, 0), AIO_TASK_SUCCESS);
  // The list was empty after the three refusals and is not reset, so the two sends are those of
  // the program and the bare command.
  EXPECT_EQ(scan->sends.size(), 2u);
}

// Takes the conditions one at a time: first the document without the manager, then the manager
// without the document, and last both together. Only the last may produce a send.
TEST_F(LaunchAppTest, TheDocumentManagerOpensTheDocumentOnlyWhenBothAreThere) {
  const char* document = "C:\\Pictures\\scan.pdf";
  ASSERT_TRUE(writeFile(document, ""));
  CString path(document);
  {
    CAIOTask handle(AIO_TASK_OPEN_DOC_MGR);
    ASSERT_NE(handle.operator->(), nullptr);
    handle->SetTaskParams(path);
    CAIOReturn result;
    EXPECT_EQ(handle->DoTask(&result), AIO_TASK_FAILURE);  // not installed
  }
  EXPECT_TRUE(scan->sends.empty());
  // CreateDirectoryA makes one level per call, so the parents come first. "Program Files" may
  // already be there and that is accepted; the two folders below it must be new.
  ASSERT_TRUE(CreateDirectoryA("C:\\Program Files", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CreateDirectoryA("C:\\Program Files\\Nuvela K470", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\Program Files\\Nuvela K470\\PageManager", nullptr));
  ASSERT_TRUE(writeFile(kDocumentManagerPath, ""));
  {
    OpenDocMGRTask task;
    CString missing("C:\\Pictures\\gone.pdf");
    task.SetTaskParams(missing);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  }
  EXPECT_TRUE(scan->sends.empty());
  // Runs once with a send that succeeds and once with one that fails. Both times the send is made
  // and its code ends up in the result's HRESULT; the task's return value only tells success from
  // failure.
  for (int code : {0, static_cast<int>(SC_ERROR_DEVICE)}) {
    scan->reset();
    scan->sendCodes = {code};
    OpenDocMGRTask task;
    task.SetTaskParams(path);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), code == 0 ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE);
    EXPECT_EQ(result.GetHResult(), code);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_EQ(scan->sends[0].destination, DDS_APPLICATION);
    EXPECT_EQ(scan->sends[0].appName, kDocumentManagerPath);
    EXPECT_EQ(scan->sends[0].inFile, document);
    EXPECT_EQ(scan->sends[0].images, 1);
    EXPECT_FALSE(scan->sends[0].doOcr);
  }
}

}  // namespace launch_app_test
