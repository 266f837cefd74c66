#include "export/Common/Event.h"

#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

namespace {

TEST(EventTest, WaitOutcomes) {
  struct Case {
    const char* name;
    bool manualReset;
    bool initiallySignalled;
    bool firstWait;
    bool secondWait;
  } cases[] = {
      {"unsignalled", false, false, false, false},
      {"auto-reset signalled once satisfies one wait", false, true, true, false},
      {"manual-reset stays signalled", true, true, true, true},
  };
  for (const auto& c : cases) {
    Event event(c.manualReset, c.initiallySignalled);
    EXPECT_EQ(event.wait(0), c.firstWait) << c.name;
    EXPECT_EQ(event.wait(0), c.secondWait) << c.name;
  }
}

TEST(EventTest, FailureSignalWakesWithFalseAndKeepsTheCode) {
  Event event(true, false);
  event.set(ERROR_OPERATION_ABORTED);
  EXPECT_FALSE(event.wait(0));  // the mark is read and cleared
  EXPECT_EQ(event.getResult(), ERROR_OPERATION_ABORTED);
  EXPECT_TRUE(event.wait(0));  // still signalled, no mark now
  event.set();
  EXPECT_EQ(event.getResult(), 0u);
  EXPECT_TRUE(event.wait(0));
  event.set(1460);
  event.reset();
  EXPECT_EQ(event.getResult(), 0u);
  EXPECT_FALSE(event.wait(0));
}

TEST(EventTest, TimeOutSetsNoLastError) {
  Event event(true, false);
  SetLastError(0);
  EXPECT_FALSE(event.wait(1));
  EXPECT_EQ(GetLastError(), 0u);
}

TEST(EventTest, NamedEventsAreSharedAndOpenable) {
  Event created(true, false, "CommonTestEvent", true);
  Event opened("CommonTestEvent");
  created.set();
  EXPECT_TRUE(opened.wait(0));
  EXPECT_EQ(opened.getName(), "CommonTestEvent");
  try {
    Event missing(std::string("NoSuchEvent"));
    FAIL() << "opened a missing event";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "Event::openEvent() failed");
    EXPECT_EQ(e.getCode(), ERROR_FILE_NOT_FOUND);
  }
}

TEST(EventTest, FailuresThrowWithTheirMessages) {
  // A name that another kind of object holds cannot become an event.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "CommonTestTaken");
  ASSERT_NE(mutex, nullptr);
  try {
    Event clash(true, false, "CommonTestTaken");
    FAIL() << "made an event over a mutex";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "Event::createEvent() failed");
    EXPECT_EQ(e.getSourceFile(), "");
    EXPECT_EQ(e.getLine(), 0);
    EXPECT_NE(e.getCode(), 0);
  }
  CloseHandle(mutex);
}

}  // namespace
