// The task progress against the job-status host's double registered in
// the root: the status program started once with the device's name as one
// argument, the status messages and their seconds left, the finish, and
// the host's cancel request turned into the callback's -25 in a process
// without a main window.
#include "center/tasks/TaskProgress.h"

#include "center/testing/TaskDoubles.h"
#include "platform/base/base.h"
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

}  // namespace
