// The resource brackets and the skin texts the panel reads, on their own:
// a library that cannot be loaded is told once per call and leaves nothing
// to free; a bracket around a library the process holds leaves it loaded.
#include "ui/jobstatus/JswResourceDll.h"

#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/jobstatus/JSWSkinPanel.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::user::testing::UiDriver;

TEST(JswResourceDllTest, ALibraryThatCannotBeLoadedIsToldOncePerCallAndTheReleaseFreesNothing) {
  UiDriver ui;
  const HINSTANCE before = AfxGetResourceHandle();
  for (int call = 0; call < 2; ++call) {
    std::thread answer([&] {
      HWND box = ui.waitForMessageBox();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(ui.text(box), "JSWRESDLL not loaded");
      EXPECT_EQ(ui.messageBoxText(box), "C:\\nowhere\\pnqtjswr.dll");
      ui.answerMessageBox(box, IDOK);
    });
    JswUseResourceDll("C:\\nowhere\\pnqtjswr.dll");
    answer.join();
    EXPECT_EQ(g_hUsedResDll, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), before);
    JswReleaseResourceDll();
  }
}

TEST(JswResourceDllTest, ABracketAroundALibraryTheProcessHoldsLeavesItLoaded) {
  HMODULE held = LoadLibraryA("skin1.skn");
  ASSERT_NE(held, nullptr);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(held, path, sizeof path);
  JswUseResourceDll(path);
  EXPECT_EQ(g_hUsedResDll, held);
  EXPECT_EQ(AfxGetResourceHandle(), held);
  CString text;
  EXPECT_TRUE(text.LoadString(9005));
  EXPECT_EQ(text, "No");
  JswReleaseResourceDll();
  EXPECT_EQ(GetModuleHandleA("skin1.skn"), held);
  FreeLibrary(held);
  EXPECT_EQ(GetModuleHandleA("skin1.skn"), nullptr);
}

// A skin's text 9000 -> the progress bar's fill direction.
TEST(JswResourceDllTest, TheSkinsFillDirectionWordsAndAnythingElseMeanHorizontal) {
  const struct {
    const char* word;
    int direction;
  } cases[] = {{"Vertical", CBitmapProgressCtrl::BottomUp},
               {"ReverseVertical", CBitmapProgressCtrl::TopDown},
               {"ReverseHorizontal", CBitmapProgressCtrl::RightToLeft},
               {"Horizontal", CBitmapProgressCtrl::LeftToRight},
               {"", CBitmapProgressCtrl::LeftToRight},
               {"vertical", CBitmapProgressCtrl::LeftToRight}};
  for (const auto& c : cases) EXPECT_EQ(FillDirectionOf(c.word), c.direction) << c.word;
}

}  // namespace
