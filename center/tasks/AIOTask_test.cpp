// The task handle: types without a task give empty handles, and so do the
// other constructors.
#include "center/tasks/AIOTask.h"

#include "center/testing/TestScanTask.h"

#include <gtest/gtest.h>

namespace {

TEST(AIOTaskTest, TypesWithoutATaskGiveEmptyHandles) {
  for (int type : {0, 15, 16, 19, 23, 27, 38, -1, 1000}) {
    CAIOTask handle(static_cast<AIO_TASK_TYPE>(type));
    EXPECT_EQ(handle.operator->(), nullptr) << type;
  }
}

TEST(AIOTaskTest, TheOtherConstructorsGiveEmptyHandles) {
  CAIOTask empty;
  EXPECT_EQ(empty.operator->(), nullptr);
  CAIOTask fromFile("C:\\Tasks\\scan.task");
  EXPECT_EQ(fromFile.operator->(), nullptr);
  fromFile.CreateTask(AIO_TASK_SCAN_TO_FILE);  // does nothing
  EXPECT_EQ(fromFile.operator->(), nullptr);
}

// What the handle relies on: a task of the scan family, whose task base
// is a virtual base, deleted through that base part is destroyed whole.
TEST(AIOTaskTest, ATaskDeletedThroughItsBasePartIsDestroyedWhole) {
  center::testing::TestScanTask::destroyed = 0;
  CAIOBaseTask* task = new center::testing::TestScanTask;
  ASSERT_TRUE(task->CreateScanObjects(AIO_CREATE_SCAN_INFO | AIO_CREATE_PROGRESS));
  EXPECT_NE(static_cast<void*>(task), static_cast<void*>(dynamic_cast<center::testing::TestScanTask*>(task)));
  delete task;
  EXPECT_EQ(center::testing::TestScanTask::destroyed, 1);
}

}  // namespace
