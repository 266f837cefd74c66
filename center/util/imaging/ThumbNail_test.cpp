#include "center/util/imaging/ThumbNail.h"

#include "center/testing/Pictures.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ThumbNailTest, PicturesAreFittedIntoTheBoxKeepingTheirProportions) {
  const struct {
    int w, h;
    CSize box, thumb;
  } cases[] = {{1600, 1200, {100, 100}, {100, 75}}, {50, 40, {100, 100}, {100, 80}}, {300, 600, {120, 90}, {45, 90}}};
  HDC screen = GetDC(nullptr);
  CDC dc;
  dc.Attach(screen);
  for (const auto& c : cases) {
    const std::string path = "C:\\thumb" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".bmp";
    HGLOBAL dib = center::testing::makeDib(c.w, c.h, 96);
    ASSERT_TRUE(center::testing::writeBmp(path, dib));
    GlobalFree(dib);
    CThumbNail thumbnail;
    CSize size(0, 0);
    HBITMAP bitmap = thumbnail.GetBitmap(CString(path.c_str()), size, c.box, &dc);
    ASSERT_NE(bitmap, nullptr) << path;
    EXPECT_EQ(size.cx, c.thumb.cx) << path;
    EXPECT_EQ(size.cy, c.thumb.cy) << path;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.thumb.cx) << path;
    EXPECT_EQ(info.bmHeight, c.thumb.cy) << path;
    DeleteObject(bitmap);
  }
  dc.Detach();
  ReleaseDC(nullptr, screen);
}

TEST(ThumbNailTest, AFileThatIsNoPictureGivesNothing) {
  HANDLE file = CreateFileA("C:\\notes.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "not a picture", 13, &written, nullptr);
  CloseHandle(file);
  CThumbNail thumbnail;
  CSize size(0, 0);
  EXPECT_EQ(thumbnail.GetBitmap("C:\\notes.bmp", size, CSize(100, 100)), nullptr);
  EXPECT_EQ(thumbnail.GetBitmap("C:\\missing.bmp", size, CSize(100, 100)), nullptr);
}

}  // namespace
