#include "export/Common/Application.h"

#include "export/Common/Event.h"
#include "export/Common/Win32Exception.h"
#include "export/Common/testing/CommonTesting.h"

#include <gtest/gtest.h>

namespace {

using common_testing::kBound;

TEST(ApplicationTest, RunsAProgramAndWatchesIt) {
  Event release(true, false, "CommonTestRelease", true);
  Application peer("common_test_peer wait CommonTestRelease");
  peer.run();
  EXPECT_TRUE(peer.isRunning());
  EXPECT_FALSE(peer.wait(0));
  EXPECT_TRUE(peer.setPriority(HIGH_PRIORITY_CLASS));
  EXPECT_EQ(GetPriorityClass(peer.getProcessHandle()), HIGH_PRIORITY_CLASS);
  release.set();
  EXPECT_TRUE(peer.wait(kBound));
  EXPECT_FALSE(peer.isRunning());
  DWORD code = 99;
  EXPECT_TRUE(peer.getExitCode(code));
  EXPECT_EQ(code, 0u);
}

TEST(ApplicationTest, StartAndWaitAndExitCode) {
  Application peer("common_test_peer exit 3");
  EXPECT_TRUE(peer.setPriority(NORMAL_PRIORITY_CLASS));  // not running: kept for the launch
  EXPECT_EQ(peer.startAndWait(), 0);
  DWORD code = 0;
  EXPECT_TRUE(peer.getExitCode(code));
  EXPECT_EQ(code, 3u);
}

TEST(ApplicationTest, AnUnknownProgramFailsToLaunch) {
  Application missing("no_such_program_anywhere");
  try {
    missing.launch();
    FAIL() << "launched a missing program";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "Application::launch()");
    EXPECT_EQ(e.getCode(), ERROR_FILE_NOT_FOUND);
  }
}

TEST(ApplicationTest, StartGivesUpQuietlyOnAProgramThatEndedAtOnce) {
  Application peer("common_test_peer exit 0");
  peer.launch();
  ASSERT_TRUE(peer.wait(kBound));
  const DWORD before = GetTickCount();
  EXPECT_NO_THROW(peer.start());  // 100 polls, 50 ms apart
  EXPECT_GE(GetTickCount() - before, 4500u);
}

}  // namespace
