// The library interfaces where their libraries are missing or incomplete:
// a 3D effects library that lacks "TDI3DCalcBndRect", and no imaging
// toolkit at all; and no application list "QCTR_APP.INI" beside the
// program.
#include "center/testing/Pictures.h"
#include "center/testing/ThreeDDouble.h"
#include "center/util/AppMgr.h"
#include "center/util/IPTKInterface.h"
#include "center/util/ThreeDInterface.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads one number from the center's settings key. A key that does not open and a read that throws
// both give 0xFFFFFFFF, so a test that expects 0 cannot pass merely because the value is absent.
DWORD centerNumber(const char* name) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof value;
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return value;
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, name);
  } catch (CRegistryException* error) {
    // The exception is caught as a pointer, so the handler has to release it through its own
    // Delete.
    error->Delete();
    return 0xFFFFFFFF;
  }
  return value;
}

TEST(AppListWithoutIniTest, NoApplicationsAreListedAndTheButtonSettingIsStillWritten) {
  ASSERT_TRUE(platform::testing::writeText("C:\\notepad.exe", "MZ"));
  CAppMgr manager;
  EXPECT_EQ(manager.CreateAppList(0), 0);
  EXPECT_EQ(centerNumber("AppListSize"), 0u);
  EXPECT_EQ(centerNumber("ShowGUIOnButtonPress"), 1u);
  tagVIEWAPPINFO record{};
  EXPECT_EQ(manager.GetDefaultAppInfo(&record), 0);
  EXPECT_EQ(manager.GetAppListCount(1), 4);
  // The file is named only beside the program: the demo's list one folder
  // up is not reached.
  tagVIEWAPPINFO* list = &record;
  char climbing[] = "..\\QCTR_APP.INI";
  EXPECT_EQ(manager.FindINIApp(&list, climbing, nullptr), 0);
  // The pointer started out at the record, so null here shows that the call itself cleared it.
  EXPECT_EQ(list, nullptr);
}

// One failed lookup makes the constructor free the library, clear the entry pointers and set
// kUnusable. Each operation below then returns at its first check of the error code, before it
// converts a path or calls through a pointer.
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
  // Bounds that are not all zero need no computing, so the 3D calls below would not have used the
  // absent entry anyway; they fail because of the error code.
  RECT bounds{1, 2, 3, 4};
  EXPECT_EQ(threeD.DoMotionPreview(files, out, &made, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMotionPrint(files, out, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMorphPreview(first, second, out, &made, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMorphPrint(first, second, out, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.Do3DPreview(first, second, out, &made, 100, 75, 75, bounds, RECT{}), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DO3DPrint(first, second, out, 100, 75, 75, bounds, RECT{}), AIO_TASK_FAILURE);
  // The number 2 is the system's code for a file not found: the log does not exist.
  EXPECT_EQ(platform::testing::readText(center::testing::kThreeDLog), "<error 2>") << "no entry was called";
}

TEST(MissingToolkitTest, EveryOperationFailsWithoutThrowingAndLeavesTheImage) {
  CIPTKInterface toolkit;
  EXPECT_EQ(toolkit.GetIPTK(), nullptr);
  EXPECT_EQ(toolkit.GetErrorCode(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  void* dib = center::testing::makeDib(4, 4, 300);
  // Taken before the calls, so that the comparison at the end shows any change made to the image
  // in place.
  const std::vector<BYTE> before = center::testing::dibBytes(static_cast<HGLOBAL>(dib));
  // The picture really exists on disk, so the load and the checks on this path cannot fail for
  // want of a file.
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", static_cast<HGLOBAL>(dib)));
  EXPECT_EQ(toolkit.LoadDIBFromFile(CString("C:\\photo.bmp")), nullptr);
  EXPECT_EQ(toolkit.SaveDIBToFile(dib, CString("C:\\out.bmp"), 0, 125), 0);
  EXPECT_EQ(toolkit.TrimImage(dib, CRect(0, 0, 2, 2)), 0);
  EXPECT_EQ(toolkit.ChangeResolution(dib, 150, 150), 0);
  EXPECT_EQ(toolkit.RotateImage(dib, 90), 0);
  EXPECT_EQ(toolkit.ResizeImage(dib, 2, 2), 0);
  // The value -1 is no possible dimension, so finding it again afterwards shows that the failed
  // call did not write a width.
  float width = -1, height = -1;
  int x = -1, y = -1;
  char path[] = "C:\\photo.bmp";
  EXPECT_EQ(toolkit.GetImageFileDimensions(path, width, height, x, y), 0);
  EXPECT_EQ(width, -1);
  CString file("C:\\photo.bmp");
  EXPECT_EQ(toolkit.IsValidImageFile(file), 0);
  EXPECT_EQ(center::testing::dibBytes(static_cast<HGLOBAL>(dib)), before);
  // The failed operations have not taken over the image, so the test still owns it and frees it.
  GlobalFree(static_cast<HGLOBAL>(dib));
}

}  // namespace
