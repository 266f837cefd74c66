// The task handle: types without a task give empty handles, and so do the
// other constructors.
#include "center/tasks/AIOTask.h"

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

}  // namespace
