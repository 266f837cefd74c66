// The scan preview against the scan core's double: the band height from the
// registry within its bounds, the window pixels a band takes, the bands put
// together into the result's image with its display bitmap and crop
// rectangle, and the end of data that is no end.
#include "center/tasks/PreviewTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/PathRules.h"
#include "platform/files/files.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using center::testing::ScanCoreScript;

CString scanKey() { return CString(center::util::kCenterKeyName) + "\\Scan"; }

void writeBandHeight(DWORD value) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, scanKey(), 0, KEY_ALL_ACCESS);
  registry.Write("BandHeight", reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  registry.Close();
}

std::optional<DWORD> readBandHeight() {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD value = 0;
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, scanKey(), 0, KEY_ALL_ACCESS);
    DWORD size = sizeof value;
    DWORD type = 0;
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "BandHeight");
  } catch (CRegistryException* error) {
    error->Delete();
    return std::nullopt;
  }
  return value;
}

class PreviewTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
    window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 200, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    scan->reset();
  }
  ScanCoreScript* scan = nullptr;
  HWND window = nullptr;
};

TEST_F(PreviewTaskTest, TheBandHeightIsKeptWithinOneAndTheBedsLines) {
  const struct {
    std::optional<DWORD> stored;
    int used;
  } cases[] = {{std::nullopt, 20}, {40, 40}, {1, 1}, {877, 877}, {0, 20}, {878, 20}, {0xFFFFFFFF, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? static_cast<long long>(*c.stored) : -1);
    if (c.stored) writeBandHeight(*c.stored);
    PreviewTask task;  // a bed of 11.7 inches at 75: 877 lines
    EXPECT_EQ(task.ReadBandHeight(), c.used);
    EXPECT_EQ(readBandHeight(), std::optional<DWORD>(static_cast<DWORD>(c.used)));
  }
}

TEST_F(PreviewTaskTest, ABandTakesItsShareOfTheWindowAndAtLeastOnePixel) {
  PreviewTask task;
  EXPECT_EQ(task.ReadBandHeight(), 20);
  EXPECT_EQ(task.BandDisplayHeight(300), 6);  // 300 x 20 / 877.5
  EXPECT_EQ(task.BandDisplayHeight(20), 1);   // 0.46: one pixel
  EXPECT_EQ(task.BandDisplayHeight(0), 1);
}

// Three bands become the result's image; its display bitmap is the
// record's own, and the crop rectangle of the whole is kept.
TEST_F(PreviewTaskTest, TheBandsBecomeTheResultsImageBitmapAndCropRectangle) {
  scan->bands = 3;
  scan->processCopies = true;
  scan->cropCode = 0;
  scan->cropRect = RECT{2, 3, 30, 50};
  CAIOReturn result;
  {
    CAIOTask handle(AIO_TASK_PREVIEW);
    ASSERT_NE(dynamic_cast<PreviewTask*>(handle.operator->()), nullptr);
    handle->SetTaskParams(CWnd::FromHandle(window), 2, 0, 60, "USB001");
    EXPECT_EQ(handle->DoTask(&result), AIO_TASK_SUCCESS);
  }
  EXPECT_EQ(scan->bandHeights, (std::vector<int>{20, 20, 20, 20}));
  EXPECT_EQ(scan->cropTolerances, std::vector<int>{60});
  EXPECT_EQ(result.GetAutoCropRect(), CRect(2, 3, 30, 50));
  ASSERT_NE(result.GetDIB(), nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(static_cast<HGLOBAL>(result.GetDIB())));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biWidth, 40);
  EXPECT_EQ(header->biHeight, 60);
  GlobalUnlock(static_cast<HGLOBAL>(result.GetDIB()));
  BITMAP shown{};
  ASSERT_NE(GetObjectA(result.GetHBmp(), sizeof shown, &shown), 0);
  EXPECT_GT(shown.bmWidth, 0);
}

// The center's main window, counting the messages it was handed.
class CenterWindow : public CWnd {
 public:
  static constexpr UINT kKnock = WM_USER + 77;
  int knocks = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kKnock) ++knocks;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Each band is drawn, and the center's pending messages handled, only while
// a window of the application is in front; in the background the bands
// are still scanned and put together, and nothing is drawn.
TEST_F(PreviewTaskTest, BandsAreDrawnOnlyWhileAWindowIsInFront) {
  for (const bool inFront : {false, true}) {
    SCOPED_TRACE(inFront ? "in front" : "in the background");
    scan->reset();
    scan->bands = 3;
    scan->processCopies = true;
    CWinApp program("Center");
    CenterWindow main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Center", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    program.m_pMainWnd = &main;
    if (inFront) {
      ASSERT_TRUE(SetForegroundWindow(main.GetSafeHwnd()));
    } else {
      // The window that was in front is gone: none is.
      HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      SetForegroundWindow(other);
      DestroyWindow(other);
      ASSERT_EQ(GetForegroundWindow(), nullptr);
    }
    for (int i = 0; i < 10; ++i) PostMessageA(main.GetSafeHwnd(), CenterWindow::kKnock, 0, 0);
    CAIOReturn result;
    {
      PreviewTask task;
      task.SetTaskParams(CWnd::FromHandle(window), 2, 0, 60, "USB001");
      EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    }
    EXPECT_EQ(main.knocks, inFront ? 3 : 0);
    ASSERT_NE(result.GetDIB(), nullptr);
    EXPECT_EQ(static_cast<const BITMAPINFOHEADER*>(GlobalLock(static_cast<HGLOBAL>(result.GetDIB())))->biHeight, 60);
    GlobalUnlock(static_cast<HGLOBAL>(result.GetDIB()));
    program.m_pMainWnd = nullptr;
    main.DestroyWindow();
  }
}

TEST_F(PreviewTaskTest, TheEndOfDataWithMoreDataPendingIsAnError) {
  scan->bands = 2;
  scan->moreAtEnd = true;
  scan->processCopies = true;
  PreviewTask task;
  task.SetTaskParams(CWnd::FromHandle(window), 2, 0, 60, "USB001");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_END_OF_DATA);
  EXPECT_EQ(result.GetDIB(), nullptr);
}

}  // namespace
