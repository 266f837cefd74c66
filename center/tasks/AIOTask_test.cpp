// The task handle: types without a task give empty handles, and so do the
// other constructors.
#include "center/tasks/AIOTask.h"

#include "center/tasks/EmailTask.h"
#include "center/tasks/FaxTask.h"
#include "center/tasks/LaunchAppTask.h"
#include "center/tasks/NetworkScanToFileTask.h"
#include "center/tasks/OpPanelScanToAppTask.h"
#include "center/tasks/OpPanelScanToEmailTask.h"
#include "center/tasks/OpPanelScanToFaxTask.h"
#include "center/tasks/OpenDocMGRTask.h"
#include "center/tasks/ScanSessionMgrTask.h"
#include "center/tasks/ScanToAppTask.h"
#include "center/tasks/ScanToFileTask.h"
#include "center/testing/TestScanTask.h"

#include <gtest/gtest.h>

namespace {

// The numbers cover both sides of the valid range (0 and 38), reserved values from 15 to 23, the
// "none" type 27, and values far outside. Calling operator-> by name reads the pointer without
// following it.
TEST(AIOTaskTest, TypesWithoutATaskGiveEmptyHandles) {
  for (int type : {0, 15, 16, 19, 23, 27, 38, -1, 1000}) {
    CAIOTask handle(static_cast<AIO_TASK_TYPE>(type));
    EXPECT_EQ(handle.operator->(), nullptr) << type;
  }
}

// The destination tasks by their types, each made whole.
TEST(AIOTaskTest, TheDestinationTypesMakeTheirTasks) {
  const struct {
    AIO_TASK_TYPE type;
    // Captureless lambdas convert to plain function pointers, so each row carries its own class
    // check. The cast must be dynamic, since a static_cast cannot go down from a virtual base.
    bool (*is)(CAIOBaseTask*);
  } cases[] = {
      {AIO_TASK_SCAN_TO_APP, [](CAIOBaseTask* t) { return dynamic_cast<ScanToAppTask*>(t) != nullptr; }},
      {AIO_TASK_SCAN_TO_FILE, [](CAIOBaseTask* t) { return dynamic_cast<ScanToFileTask*>(t) != nullptr; }},
      {AIO_TASK_FAX, [](CAIOBaseTask* t) { return dynamic_cast<FaxTask*>(t) != nullptr; }},
      {AIO_TASK_EMAIL, [](CAIOBaseTask* t) { return dynamic_cast<CEmailTask*>(t) != nullptr; }},
      {AIO_TASK_LAUNCH_APP, [](CAIOBaseTask* t) { return dynamic_cast<LaunchAppTask*>(t) != nullptr; }},
      {AIO_TASK_SCAN_SESSION_MGR, [](CAIOBaseTask* t) { return dynamic_cast<CScanSessionMgrTask*>(t) != nullptr; }},
      {AIO_TASK_OPEN_DOC_MGR, [](CAIOBaseTask* t) { return dynamic_cast<OpenDocMGRTask*>(t) != nullptr; }},
      {AIO_TASK_OPPANEL_SCAN_TO_FILE,
       [](CAIOBaseTask* t) {
         // A successful cast does not tell a class from one derived from it, so the second
         // condition makes sure this type does not yield the network task.
         return dynamic_cast<OpPanelScanToFileTask*>(t) != nullptr && dynamic_cast<CNetworkScanToFileTask*>(t) == nullptr;
       }},
      {AIO_TASK_NETWORK_SCAN_TO_FILE, [](CAIOBaseTask* t) { return dynamic_cast<CNetworkScanToFileTask*>(t) != nullptr; }},
      {AIO_TASK_OPPANEL_SCAN_TO_APP, [](CAIOBaseTask* t) { return dynamic_cast<COpPanelScanToAppTask*>(t) != nullptr; }},
      {AIO_TASK_OPPANEL_SCAN_TO_EMAIL, [](CAIOBaseTask* t) { return dynamic_cast<OpPanelScanToEmailTask*>(t) != nullptr; }},
      {AIO_TASK_OPPANEL_SCAN_TO_FAX, [](CAIOBaseTask* t) { return dynamic_cast<COpPanelScanToFaxTask*>(t) != nullptr; }},
  };
  for (const auto& c : cases) {
    CAIOTask handle(c.type);
    // A missing task ends the whole test here, leaving later rows unchecked; a task of the wrong
    // class fails only its own row and the loop goes on.
    ASSERT_NE(handle.operator->(), nullptr) << c.type;
    EXPECT_TRUE(c.is(handle.operator->())) << c.type;
  }
}

TEST(AIOTaskTest, TheOtherConstructorsGiveEmptyHandles) {
  CAIOTask empty;
  EXPECT_EQ(empty.operator->(), nullptr);
  // The path need not exist, because this constructor ignores its argument.
  CAIOTask fromFile("C:\\Tasks\\scan.task");
  EXPECT_EQ(fromFile.operator->(), nullptr);
  fromFile.CreateTask(AIO_TASK_SCAN_TO_FILE);  // does nothing
  EXPECT_EQ(fromFile.operator->(), nullptr);
}

// What the handle relies on: a task of the scan family, whose task base
// is a virtual base, deleted through that base part is destroyed whole.
TEST(AIOTaskTest, ATaskDeletedThroughItsBasePartIsDestroyedWhole) {
  // The counter is static and so shared by all tests in the program; it is reset to count this
  // deletion alone.
  center::testing::TestScanTask::destroyed = 0;
  CAIOBaseTask* task = new center::testing::TestScanTask;
  ASSERT_TRUE(task->CreateScanObjects(AIO_CREATE_SCAN_INFO | AIO_CREATE_PROGRESS));
  // Both sides are cast to void* because comparing the typed pointers would convert the derived
  // one to its base and find them equal. Different addresses show that the base part does not sit
  // at the start of the object, the case in which deletion depends on the virtual destructor.
  EXPECT_NE(static_cast<void*>(task), static_cast<void*>(dynamic_cast<center::testing::TestScanTask*>(task)));
  delete task;
  // Exactly 1 is expected: 0 would mean that the derived destructor was skipped.
  EXPECT_EQ(center::testing::TestScanTask::destroyed, 1);
}

}  // namespace
