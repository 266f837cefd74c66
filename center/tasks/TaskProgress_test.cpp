// The task progress against the job-status host's double registered in
// the root: the status program started once from the folder of the
// system's family with the device's name as one argument, the status
// messages and their seconds left, the finish, the host's cancel request
// turned into the callback's -25 in a process with and without a main
// window, and the preview's wait cursor.
#include "center/tasks/TaskProgress.h"

#include "center/testing/TaskDoubles.h"
#include "platform/base/base.h"
#include "platform/classlib/classlib.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

using center::testing::jobStatusHostLog;

long now() { return static_cast<long>(std::time(nullptr)); }

std::vector<std::string> starts() {
  std::vector<std::string> all;
  for (const std::string& line : jobStatusHostLog())
    if (line.rfind("start", 0) == 0) all.push_back(line);
  return all;
}

// The program named by the command line of each start.
std::vector<std::string> programs() {
  std::vector<std::string> all;
  for (const std::string& line : jobStatusHostLog())
    if (line.rfind("program\t", 0) == 0) all.push_back(line.substr(8));
  return all;
}

std::vector<std::string> data() {
  std::vector<std::string> all;
  for (const std::string& line : jobStatusHostLog())
    if (line.rfind("data", 0) == 0) all.push_back(line);
  return all;
}

// The fifth field of a data line.
int secondsLeft(const std::string& line) {
  std::size_t at = 0;
  for (int field = 0; field < 5 && at != std::string::npos; ++field) at = line.find('\t', at + 1);
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 1);
}

class TaskProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(center::testing::registerJobStatusHost()); }
  // Waits (bounded) until the host's window is gone, so that its process
  // ends before the test's root does.
  static void waitUntilHostEnds(HWND window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (window && IsWindow(window) && std::chrono::steady_clock::now() < deadline)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
};

TEST_F(TaskProgressTest, TheFirstPercentStartsTheHostWhichHearsInitUpdatesAndTheFinish) {
  CTaskProgress progress;
  progress.SetFriendlyName("Office Scanner 1");
  progress.SetTotalPages(3);
  progress.GeneralTaskProgress(1);
  HWND status = progress.GetStatusWindow();
  ASSERT_NE(status, nullptr);
  // Explicit program path; the name is one argument, however many blanks it holds.
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0], "start\t/F=Office Scanner 1\t/C=0");
  // Without a main window the framework's hidden window hears the host.
  EXPECT_NE(progress.GetNotifyWindow(), nullptr);
  progress.SetStartTime(now() - 30);
  progress.GeneralTaskProgress(50);
  progress.SetStartTime(now() - 3700);  // an hour and more counts modulo 3600
  progress.GeneralTaskProgress(50);
  progress.GeneralTaskProgress(100);
  EXPECT_EQ(progress.GetStatusWindow(), nullptr);
  const std::vector<std::string> seen = data();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], "data\t1424\t0\t3\t1\t0\twindow");
  // Seconds left: elapsed x (100 - percent) / percent; the clock may tick
  // once between setting the start and the update.
  EXPECT_EQ(seen[1].rfind("data\t1425\t50\t3\t1\t", 0), 0u) << seen[1];
  EXPECT_TRUE(secondsLeft(seen[1]) == 30 || secondsLeft(seen[1]) == 31) << seen[1];
  EXPECT_TRUE(secondsLeft(seen[2]) == 100 || secondsLeft(seen[2]) == 101) << seen[2];
  EXPECT_EQ(seen[3].rfind("data\t1425\t100\t3\t1\t0", 0), 0u) << seen[3];
  EXPECT_EQ(seen[4].rfind("data\t1426\t100", 0), 0u) << seen[4];
  waitUntilHostEnds(status);
}

TEST_F(TaskProgressTest, NoPercentOrALoneHundredStartsNothing) {
  CTaskProgress progress;
  progress.SetFriendlyName("Office Scanner 1");
  for (int percent : {0, 100, -1, 101}) progress.GeneralTaskProgress(percent);
  EXPECT_EQ(progress.GetStatusWindow(), nullptr);
  EXPECT_TRUE(jobStatusHostLog().empty());
}

// The host starts but shows no window: it is started once per task, and
// later percents only look for its window.
TEST_F(TaskProgressTest, AHostWithoutItsWindowIsStartedOncePerTask) {
  platform::setRootSetting("jobstatus.window", "none");
  CTaskProgress progress;
  progress.SetFriendlyName("Office Scanner 1");
  for (int percent = 1; percent <= 99; ++percent) progress.GeneralTaskProgress(percent);
  EXPECT_EQ(starts().size(), 1u);
  EXPECT_EQ(progress.GetStatusWindow(), nullptr);
  CTaskProgress nextTask;
  nextTask.SetFriendlyName("Office Scanner 1");
  nextTask.GeneralTaskProgress(5);
  EXPECT_EQ(starts().size(), 2u);
}

TEST_F(TaskProgressTest, ANameHoldingAQuoteStartsNoProgram) {
  CTaskProgress progress;
  progress.SetFriendlyName("Scanner\" /C=5 \"x");
  EXPECT_EQ(progress.LaunchDORA(), 0);
  progress.GeneralTaskProgress(10);
  EXPECT_TRUE(jobStatusHostLog().empty());
  // A negative style drops " Scan" from the title the host shows.
  CTaskProgress plain;
  plain.SetFriendlyName("Office Scanner 1");
  plain.SetJSWStyle(-1);
  plain.GeneralTaskProgress(10);
  ASSERT_NE(plain.GetStatusWindow(), nullptr);
  HWND status = plain.GetStatusWindow();
  EXPECT_EQ(starts()[0], "start\t/F=Office Scanner 1\t/C=-1");
  plain.GeneralTaskProgress(100);
  waitUntilHostEnds(status);
}

TEST_F(TaskProgressTest, TheHostsCancelMakesTheNextCallbackAnswerMinus25AndStopsTheWindow) {
  platform::setRootSetting("jobstatus.cancelat", "40");
  CTaskProgress progress;
  progress.SetFriendlyName("Office Scanner 1");
  EXPECT_EQ(CTaskProgress::WrapperCallback(10, nullptr), 0);
  EXPECT_EQ(CTaskProgress::WrapperCallback(10, &progress), 0);
  HWND status = progress.GetStatusWindow();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(CTaskProgress::WrapperCallback(20, &progress), 0);
  // The host asks at 40; its request is posted, so it may come with a
  // later callback: each one pumps, none sleeps.
  int answer = CTaskProgress::WrapperCallback(40, &progress);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answer != AIO_PROGRESS_CANCELLED && std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    answer = CTaskProgress::WrapperCallback(41, &progress);
  }
  EXPECT_EQ(answer, AIO_PROGRESS_CANCELLED);
  // The scan core stops; its negative percent tells the host.
  progress.GeneralTaskProgress(-1);
  EXPECT_EQ(progress.GetStatusWindow(), nullptr);
  const std::vector<std::string> log = jobStatusHostLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "asked to cancel"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "cancelled"), log.end());
  waitUntilHostEnds(status);
}

// The status program lies in the system folder on the 9x line, in the
// printer drivers' folder of the NT line otherwise: version 2 on NT 4,
// version 3 later.
TEST_F(TaskProgressTest, TheStatusProgramIsStartedFromTheFolderOfTheSystemsFamily) {
  platform::setRootSetting("jobstatus.window", "none");
  const std::string drivers = "\\spool\\drivers\\w32x86\\";
  const struct {
    const char* os;
    std::string below;  // the system folder's part of the path
  } cases[] = {
      {"95", "\\"},
      {"98", "\\"},
      {"ME", "\\"},
      {"nt4", drivers + "2\\"},
      {"2000", drivers + "3\\"},
      {"xp", drivers + "3\\"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    platform::setRootSetting("os", c.os);
    char system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(system, sizeof system), 0u);
    CTaskProgress progress;
    progress.SetFriendlyName("Office Scanner 1");
    EXPECT_EQ(progress.LaunchDORA(), 1) << c.os;
    expected.push_back(system + c.below + "pnqtjswx.exe");
  }
  EXPECT_EQ(programs(), expected);
}

// A main window in the process: it is the notification window, and the
// host's request reaches the callback through its queue, then goes on to
// the window as any other message.
class RequestWindow : public CWnd {
 public:
  int cancelRequests = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == JSW_MSG_CANCEL_REQUEST) ++cancelRequests;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(TaskProgressTest, WithAMainWindowTheHostsCancelComesThroughItsQueue) {
  platform::setRootSetting("jobstatus.cancelat", "40");
  CWinApp program("Center");
  RequestWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Center", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  program.m_pMainWnd = &window;
  CTaskProgress progress;
  progress.SetFriendlyName("Office Scanner 1");
  EXPECT_EQ(CTaskProgress::WrapperCallback(10, &progress), 0);
  HWND status = progress.GetStatusWindow();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(progress.GetNotifyWindow(), window.GetSafeHwnd());
  int answer = CTaskProgress::WrapperCallback(40, &progress);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answer != AIO_PROGRESS_CANCELLED && std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    answer = CTaskProgress::WrapperCallback(41, &progress);
  }
  EXPECT_EQ(answer, AIO_PROGRESS_CANCELLED);
  EXPECT_EQ(window.cancelRequests, 1);
  progress.GeneralTaskProgress(-1);
  EXPECT_EQ(progress.GetStatusWindow(), nullptr);
  waitUntilHostEnds(status);
  program.m_pMainWnd = nullptr;
  window.DestroyWindow();
}

// The preview's progress shows the wait cursor even when no wait was open,
// shows it again after a dialog changed it, and the task's end gives the
// cursor before back; a copy of the progress does not end it.
TEST_F(TaskProgressTest, ThePreviewsProgressShowsTheWaitCursorUntilTheTaskEnds) {
  const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  SetCursor(cross);
  {
    CTaskProgress progress;
    progress.PreviewTaskProgress(10);
    EXPECT_EQ(GetCursor(), wait);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    progress.PreviewTaskProgress(20);
    EXPECT_EQ(GetCursor(), wait);
    { CTaskProgress copy(progress); }
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), cross);
  EXPECT_TRUE(jobStatusHostLog().empty());
}

}  // namespace
