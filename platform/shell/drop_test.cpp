// Dropped files reach only windows that accept them, with their point, and
// are read as the shell's calls read them.
#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DroppedFiles, AWindowThatAcceptsFilesReadsThemAndTheirPoint) {
  HWND window =
      CreateWindowExA(0, "STATIC", "Target", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(platform::shell::dropFiles(window, POINT{5, 6}, {"C:\\a.txt"}));
  DragAcceptFiles(window, TRUE);
  ASSERT_TRUE(platform::shell::dropFiles(window, POINT{5, 6}, {"C:\\a.txt", "C:\\Long name.doc"}));
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, window, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  auto drop = reinterpret_cast<HDROP>(message.wParam);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 16u);
  char name[8] = {};
  EXPECT_EQ(DragQueryFileA(drop, 1, name, sizeof name), 7u);  // cut and terminated
  EXPECT_STREQ(name, "C:\\Long");
  EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u);
  POINT point{};
  EXPECT_TRUE(DragQueryPoint(drop, &point));
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 6);
  DragFinish(drop);
  DragAcceptFiles(window, FALSE);
  EXPECT_FALSE(platform::shell::dropFiles(window, POINT{5, 6}, {"C:\\a.txt"}));
  DestroyWindow(window);
}

}  // namespace
