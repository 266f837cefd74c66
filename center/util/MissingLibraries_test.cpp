// The library interfaces where their libraries are missing or incomplete:
// a 3D effects library that lacks "TDI3DCalcBndRect", and no imaging
// toolkit at all.
#include "center/testing/Pictures.h"
#include "center/testing/ThreeDDouble.h"
#include "center/util/IPTKInterface.h"
#include "center/util/ThreeDInterface.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ThreeDInterfaceIncompleteTest, ALibraryWithoutOneEntryIsNotUsedAtAll) {
  CThreeDInterface threeD;
  EXPECT_EQ(threeD.GetErrorCode(), CThreeDInterface::kUnusable);
  EXPECT_EQ(GetModuleHandleA("3D.dll"), nullptr) << "freed at once";
  CString first("C:\\a.jpg");
  CString second("C:\\b.jpg");
  CString out("C:\\out.bmp");
  CStringList files;
  files.AddTail("C:\\a.jpg");
  int made = 0;
  RECT bounds{1, 2, 3, 4};
  EXPECT_EQ(threeD.DoMotionPreview(files, out, &made, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMotionPrint(files, out, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMorphPreview(first, second, out, &made, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMorphPrint(first, second, out, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.Do3DPreview(first, second, out, &made, 100, 75, 75, bounds, RECT{}), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DO3DPrint(first, second, out, 100, 75, 75, bounds, RECT{}), AIO_TASK_FAILURE);
  EXPECT_EQ(platform::testing::readText(center::testing::kThreeDLog), "<error 2>") << "no entry was called";
}

TEST(MissingToolkitTest, EveryOperationFailsWithoutThrowingAndLeavesTheImage) {
  CIPTKInterface toolkit;
  EXPECT_EQ(toolkit.GetIPTK(), nullptr);
  EXPECT_EQ(toolkit.GetErrorCode(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  void* dib = center::testing::makeDib(4, 4, 300);
  const std::vector<BYTE> before = center::testing::dibBytes(static_cast<HGLOBAL>(dib));
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", static_cast<HGLOBAL>(dib)));
  EXPECT_EQ(toolkit.LoadDIBFromFile(CString("C:\\photo.bmp")), nullptr);
  EXPECT_EQ(toolkit.SaveDIBToFile(dib, CString("C:\\out.bmp"), 0, 125), 0);
  EXPECT_EQ(toolkit.TrimImage(dib, CRect(0, 0, 2, 2)), 0);
  EXPECT_EQ(toolkit.ChangeResolution(dib, 150, 150), 0);
  EXPECT_EQ(toolkit.RotateImage(dib, 90), 0);
  EXPECT_EQ(toolkit.ResizeImage(dib, 2, 2), 0);
  float width = -1, height = -1;
  int x = -1, y = -1;
  char path[] = "C:\\photo.bmp";
  EXPECT_EQ(toolkit.GetImageFileDimensions(path, width, height, x, y), 0);
  EXPECT_EQ(width, -1);
  CString file("C:\\photo.bmp");
  EXPECT_EQ(toolkit.IsValidImageFile(file), 0);
  EXPECT_EQ(center::testing::dibBytes(static_cast<HGLOBAL>(dib)), before);
  GlobalFree(static_cast<HGLOBAL>(dib));
}

}  // namespace
