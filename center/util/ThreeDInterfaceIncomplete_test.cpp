// The 3D effects binding beside a library that lacks "TDI3DCalcBndRect":
// nothing of it is used, every operation answers 2.
#include "center/util/ThreeDInterface.h"

#include "center/testing/ThreeDDouble.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

namespace {

// The seven entries stand or fall together: one missing entry is enough to make the object
// useless, even for operations that would not need that entry.
TEST(ThreeDInterfaceIncompleteTest, ALibraryWithoutOneEntryIsNotUsedAtAll) {
  CThreeDInterface threeD;
  EXPECT_EQ(threeD.GetErrorCode(), CThreeDInterface::kUnusable);
  // The object is still alive here, so the module is gone because the constructor let go of it,
  // not because of the destructor.
  EXPECT_EQ(GetModuleHandleA("3D.dll"), nullptr) << "freed at once";
  CString first("C:\\a.jpg");
  CString second("C:\\b.jpg");
  CString out("C:\\out.bmp");
  CStringList files;
  files.AddTail("C:\\a.jpg");
  int made = 0;
  // Bounds other than zero need no computing, so the 3D operations would not call the missing
  // entry with them, yet they must fail too.
  RECT bounds{1, 2, 3, 4};
  EXPECT_EQ(threeD.DoMotionPreview(files, out, &made, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMotionPrint(files, out, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMorphPreview(first, second, out, &made, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMorphPrint(first, second, out, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.Do3DPreview(first, second, out, &made, 100, 75, 75, bounds, RECT{}), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DO3DPrint(first, second, out, 100, 75, 75, bounds, RECT{}), AIO_TASK_FAILURE);
  // The text stands for a log file that does not exist (Windows error 2).
  EXPECT_EQ(platform::testing::readText(center::testing::kThreeDLog), "<error 2>") << "no entry was called";
}

}  // namespace
