// The dialog handler against the task dialogs' scripted double beside the
// framework: the device-status dialogs in order with the last answer
// counting, the lamp warm-up callback, the progress bar and its cancel,
// and the library's loads balanced by its releases.
#include "center/tasks/TaskDlgHandler.h"

#include "center/tasks/TaskTexts.h"
#include "center/tasks/TasksModule.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TestScanTask.h"
#include "platform/modules/modules.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using center::testing::TestScanTask;

TEST(TaskDlgHandlerTest, StatusBitsShowTheirDialogsInOrderAndTheLastAnswerCounts) {
  center::testing::ScanCoreScript* scan = center::testing::scanCoreScript();
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_TRUE(scan && dialogs);
  const struct {
    DWORD bits, timeLeft;
    std::vector<int> answers;  // of the dialogs shown, in order
    std::vector<unsigned> kinds;
    int result;
  } cases[] = {
      {0, 0, {}, {}, 1},
      {0x04, 0, {2}, {1}, 1},
      {0x10, 0, {3}, {1}, 2},
      {0x20, 0, {2}, {1}, 1},
      {0x02, 0, {2}, {12}, 1},
      {0x100, 0, {3}, {10}, 2},
      {0x08, 0, {}, {}, 1},  // warming up without a time left: no dialog
      {0x04 | 0x08, 20, {3, 2}, {1, 2}, 1},
      {0x04 | 0x08, 20, {2, 3}, {1, 2}, 2},
      {0x04 | 0x02 | 0x100 | 0x08, 5, {3, 3, 3, 2}, {1, 12, 10, 2}, 1},
      {0x04 | 0x02 | 0x100 | 0x08, 5, {2, 2, 2, 1}, {1, 12, 10, 2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("bits " + std::to_string(c.bits));
    scan->reset();
    dialogs->clear();
    // Each dialog answers its own kind's script in turn.
    for (std::size_t i = 0; i < c.kinds.size(); ++i) dialogs->answer(c.kinds[i], {c.answers[i]});
    scan->statuses = {{c.bits, c.timeLeft}, {SC_STATUS_LAMP_WARMING, 12}};
    TestScanTask task;
    ASSERT_TRUE(task.CreateScanObjects(AIO_CREATE_SCAN_INFO));
    EXPECT_EQ(task.DialogHandler().CheckDeviceStatus(task.ScanCore(), task.ScanInfo(), 7), c.result);
    EXPECT_EQ(dialogs->kinds(), c.kinds);
    for (const center::testing::TaskDialogCall& call : dialogs->recorded()) {
      if (call.kind == 12) {
        EXPECT_EQ(call.argument, 7);
      }
      // The lamp dialog polls the device through the callback: 12 seconds left.
      if (call.kind == 2) {
        EXPECT_TRUE(call.callback);
        EXPECT_EQ(call.secondsLeft, 12);
      }
    }
  }
}

TEST(TaskDlgHandlerTest, WithoutScanCoreOrScanRecordTheStatusCheckStops) {
  CTaskDlgHandler handler;
  EXPECT_EQ(handler.CheckDeviceStatus(nullptr, nullptr, 1), 2);
  int seconds = 99;
  CTaskDlgHandler::LampWarmingCallback(seconds);
  EXPECT_EQ(seconds, 0);
}

TEST(TaskDlgHandlerTest, TheProgressBarAnswersUntilItClosesAndItsCancelStopsTheSend) {
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  dialogs->answerProgress({2, 2, 3});
  CTaskDlgHandler handler;
  EXPECT_EQ(CTaskDlgHandler::SendStatusCallback(10, nullptr), 1);
  EXPECT_EQ(handler.UpdateProgress(101), 2);  // out of range: not shown
  EXPECT_EQ(handler.UpdateProgress(-1), 2);
  EXPECT_EQ(CTaskDlgHandler::SendStatusCallback(10, &handler), 1);
  EXPECT_EQ(CTaskDlgHandler::SendStatusCallback(20, &handler), 1);
  EXPECT_FALSE(handler.IsClosed());
  // The person pressed Cancel: the send is asked to stop.
  EXPECT_EQ(CTaskDlgHandler::SendStatusCallback(30, &handler), SC_CANCEL_ANSWER);
  EXPECT_TRUE(handler.IsClosed());
  // Closed: nothing more is shown, the wait cursor is.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(CTaskDlgHandler::SendStatusCallback(40, &handler), 1);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  std::vector<int> shown;
  for (const center::testing::TaskDialogCall& call : dialogs->recorded())
    if (call.kind == 0) shown.push_back(call.argument);
  EXPECT_EQ(shown, (std::vector<int>{10, 20, 30}));
}

TEST(TaskDlgHandlerTest, TheThreeDProgressShowsAndHides) {
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  CTaskDlgHandler handler;
  handler.ShowThreeDProgress(1);
  handler.ShowThreeDProgress(0);
  const auto calls = dialogs->recorded();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, 1000u);
  EXPECT_EQ(calls[0].argument, 1);
  EXPECT_EQ(calls[1].argument, 0);
  EXPECT_FALSE(handler.IsClosed());
}

// No other load is held in this test: once the handler has ended, the
// library is unloaded only when every load was released.
TEST(TaskDlgHandlerTest, EveryLoadOfTheDialogsLibraryIsReleasedOnce) {
  const CString path = center::tasks::companionPath(center::tasks::kDialogsSuffix);
  ASSERT_FALSE(path.IsEmpty());
  ASSERT_EQ(GetModuleHandleA(path), nullptr);
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof before, before);
  {
    CTaskDlgHandler handler;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(handler.DisplayTaskDlg(AIO_DLG_NEXT_PAGE, 0), 2);
    // A dialog's load is released at once.
    EXPECT_EQ(GetModuleHandleA(path), nullptr);
    for (int percent = 0; percent <= 50; percent += 10) handler.UpdateProgress(percent);
    handler.ShowThreeDProgress(1);
    handler.ShowThreeDProgress(0);
    EXPECT_EQ(handler.DisplayTaskDlg(AIO_DLG_NEXT_PAGE, 0), 2);
    // The progress entries keep one load while the handler lives.
    EXPECT_NE(GetModuleHandleA(path), nullptr);
  }
  EXPECT_EQ(GetModuleHandleA(path), nullptr);
  // Loaded by full path: the process's current folder stays where it was.
  char after[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof after, after);
  EXPECT_STREQ(after, before);
}

}  // namespace

namespace {

// What the tasks read back from the dialogs that the double stands in for.
TEST(TaskDialogsDoubleTest, TheAttachmentFaxDriverAndDeviceDialogsLeaveWhatTheTasksRead) {
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  CTaskDlgHandler handler;
  center::testing::AttachmentRecord attachment{};
  std::strcpy(attachment.attachmentName, "C:\\Scans\\Photo 1.jpg");
  attachment.pageNumber = 1;
  EXPECT_EQ(handler.DisplayTaskDlg(AIO_DLG_ATTACHMENT, 1, nullptr, &attachment), 2);
  EXPECT_STREQ(attachment.attachmentName, "Chosen.jpg");
  EXPECT_EQ(attachment.rotation, 90);
  EXPECT_EQ(handler.DisplayTaskDlg(AIO_DLG_ATTACHMENT, 1), 1);  // no record

  ASSERT_TRUE(center::testing::installConfigLibrary());
  EXPECT_EQ(handler.DisplayTaskDlg(AIO_DLG_FAX_DRIVER, 0), 1);
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  ASSERT_TRUE(registry.Open(nullptr, "AIO", 0, KEY_READ));
  char driver[MAX_PATH] = {};
  DWORD size = sizeof driver - 1;
  registry.Read(reinterpret_cast<BYTE*>(driver), &size, nullptr, "FaxDriver");
  EXPECT_STREQ(driver, "Office Fax");

  CStringList names;
  names.AddTail("Office Scanner");
  names.AddTail("Hall Scanner");
  dialogs->answer(17, {5});
  EXPECT_EQ(handler.DisplayTaskDlg(17, 1, nullptr, &names), 5);
  EXPECT_EQ(std::string(names.GetHead()), "Hall Scanner");
  EXPECT_EQ(dialogs->kinds(), (std::vector<unsigned>{3, 3, 7, 17}));
}

}  // namespace
