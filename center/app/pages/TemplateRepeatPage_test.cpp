// The template repeat page as a person uses it in a right-side sheet of the
// program's main window, on the center's resources, with the left sheet's
// album view page beside it: the repeat sizes of the size file by paper,
// the repeat layouts of the test's template file shown on the album view,
// the screen test's scripted choice, and the template copy, which hands
// the task a scaled copy of the album's page and leaves the album's own.
#include "center/app/pages/TemplateRepeatPage.h"

#include "center/app/pages/AlbumViewPage.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/app/panels/testing/WindowOnThread.h"
#include "center/app/testing/PageLayouts.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/templates/QZVTemplate.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace template_repeat_page_test {
namespace {

using center::pages::testing::Sent;
using center::pages::testing::SheetDouble;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr char kLayouts[] = "C:\\RepeatLayouts";
constexpr UINT kGetLeftPage = 1541, kShowLeftPage = 1542, kTaskResult = 1540, kGetScanArea = 1526;

// The program's main window: hands out the album view page (1541 with 1),
// keeps the page's requests to show it and its task results.
class RepeatMainWindow : public CWnd, public center::panels::testing::MessageLog<Sent> {
 public:
  CPropertyPage* albumView = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kGetLeftPage:
        return wParam == 1 ? reinterpret_cast<LRESULT>(albumView) : 0;
      case kShowLeftPage:
      case kTaskResult:
        sent.push_back({message, wParam, 0});
        return 0;
      case kGetScanArea:
        sent.push_back({message, wParam, 0});
        return 0;
      case AIO_MSG_IS_FILE_VIEW:
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

class TemplateRepeatPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources.module(), nullptr);
    ASSERT_TRUE(center::panels::testing::setUserLocale("00000409"));
    ASSERT_TRUE(CreateDirectoryA(kLayouts, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // Two repeat layouts of kind 2 and ten sizes; the center reads them
    // from its own folder, a program without it (this test) from the
    // current one.
    {
      std::vector<QZVTemplate> layouts;
      std::vector<std::vector<TemplateItem>> items;
      center::app::testing::addFramesLayout(layouts, items, 41, 2, 4, "Four of a kind");
      center::app::testing::addFramesLayout(layouts, items, 42, 2, 8, "Eight wallets");
      ASSERT_NO_FATAL_FAILURE(center::app::testing::writeLayoutFile("C:\\RepeatLayouts\\Repeat.sdf", layouts, items));
    }
    {
      std::vector<QZVTemplate> sizes;
      std::vector<std::vector<TemplateItem>> items;
      for (int i = 0; i < 10; ++i) center::app::testing::addFramesLayout(sizes, items, 60 + i, 5, 1 + i % 4, "A size");
      ASSERT_NO_FATAL_FAILURE(center::app::testing::writeLayoutFile("C:\\RepeatLayouts\\pnqtrpt.gdf", sizes, items));
    }
    ASSERT_TRUE(SetCurrentDirectoryA(kLayouts));
    if (auto* dialogs = center::testing::taskDialogsScript()) dialogs->reset();
    thread = std::make_unique<WindowThread>([&] {
      InitControlsDLL();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 640), nullptr, 0);
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &main;
      left.AddPage(&albumView);
      left.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = left.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      main.albumView = &albumView;
      sheet.AddPage(&mainPage);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      sheet.SetWindowPos(nullptr, 440, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      sheet.SetActivePage(&page);
    });
    ASSERT_NE(page.m_hWnd, nullptr);
  }
  void TearDown() override {
    if (main.m_hWnd)
      OnThread([&] {
        if (sheet.m_hWnd) sheet.DestroyWindow();
        if (left.m_hWnd) left.DestroyWindow();
        main.DestroyWindow();
        program.reset();
      });
    thread.reset();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
  }
  void OnThread(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 120000));
  }
  template <typename T>
  T Read(const std::function<T()>& read) {
    T value{};
    OnThread([&] { value = read(); });
    return value;
  }
  std::vector<Sent> SentOf(UINT message) {
    return Read<std::vector<Sent>>([&] { return main.of(message); });
  }
  HWND Control(int id) { return ui.child(page.m_hWnd, id); }
  // The album's frame rectangles of its current page.
  std::vector<FRECT> AlbumFrames() {
    return Read<std::vector<FRECT>>([&] {
      std::vector<FRECT> frames;
      if (QZVTemplate* filled = albumView.GetAlbum().GetFilledQZVTemplate())
        for (int i = 0; i < filled->iNumTemplateItems; ++i) frames.push_back(filled->lpTemplateItemArray[i].outFRect);
      return frames;
    });
  }

  center::testing::CenterResources resources;
  RepeatMainWindow main;
  std::unique_ptr<CWinThread> program;
  CPropertySheet left;
  AlbumViewPage albumView;
  SheetDouble sheet;
  MainRightSidePage mainPage;
  TemplateRepeatPage page;
  std::unique_ptr<WindowThread> thread;
  UiDriver ui{120000};
};

TEST(TemplateRepeatSizes, TheSizeEntriesPickTheirSizeTemplatesByPaperEvenOnesAtTheOriginalSize) {
  const int letter[] = {2, 2, 3, 3, 0, 0, 1, 1, 8, 8};
  const int a4[] = {4, 4, 5, 5, 6, 6, 7, 7, 9, 9};
  for (int entry = 0; entry < TemplateRepeatPage::kSizeEntries; ++entry) {
    SCOPED_TRACE(entry);
    int index = -1;
    EXPECT_EQ(TemplateRepeatPage::SizeTemplateOf(entry, true, index), entry % 2 == 0);
    EXPECT_EQ(index, letter[entry]);
    EXPECT_EQ(TemplateRepeatPage::SizeTemplateOf(entry, false, index), entry % 2 == 0);
    EXPECT_EQ(index, a4[entry]);
  }
  for (int outside : {-1, 10, 99}) {
    int index = -1;
    EXPECT_FALSE(TemplateRepeatPage::SizeTemplateOf(outside, true, index)) << outside;
    EXPECT_EQ(index, 0) << outside;
  }
}

TEST_F(TemplateRepeatPageTest, WithoutAPreviewTheChoicesWaitAndAPreviewOffersBothUnchosen) {
  EXPECT_EQ(page.m_nHelpId, 11);
  EXPECT_EQ(page.m_nPageKind, 2);
  for (int off : {TemplateRepeatPage::kRepeatSize, TemplateRepeatPage::kUseTemplate, TemplateRepeatPage::kSizeList,
                  TemplateRepeatPage::kTemplateList, TemplateRepeatPage::kAction})
    EXPECT_FALSE(ui.isEnabled(Control(off))) << off;
  // The ten sizes, the layouts of kind 2 of Letter paper.
  EXPECT_EQ(ui.items(Control(TemplateRepeatPage::kSizeList)).size(), 10u);
  EXPECT_EQ(Read<int>([&] { return page.m_templateList.GetCount(); }), 2);
  EXPECT_FLOAT_EQ(page.PaperWidth(), 8.5f);
  EXPECT_FLOAT_EQ(page.PaperHeight(), 11.0f);
  OnThread([&] { page.OnPreviewDone(); });
  EXPECT_TRUE(ui.isEnabled(Control(TemplateRepeatPage::kRepeatSize)));
  EXPECT_TRUE(ui.isEnabled(Control(TemplateRepeatPage::kUseTemplate)));
  EXPECT_EQ(ui.checkState(Control(TemplateRepeatPage::kRepeatSize)), BST_UNCHECKED);
  EXPECT_FALSE(ui.isEnabled(Control(TemplateRepeatPage::kAction)));
}

TEST_F(TemplateRepeatPageTest, ALayoutChosenIsShownOnTheAlbumViewPage) {
  OnThread([&] { page.OnPreviewDone(); });
  ASSERT_TRUE(ui.click(Control(TemplateRepeatPage::kUseTemplate)));
  EXPECT_TRUE(ui.isEnabled(Control(TemplateRepeatPage::kTemplateList)));
  EXPECT_FALSE(ui.isEnabled(Control(TemplateRepeatPage::kSizeList)));
  EXPECT_TRUE(ui.isEnabled(Control(TemplateRepeatPage::kAction)));
  EXPECT_EQ(SentOf(kShowLeftPage), (std::vector<Sent>{{kShowLeftPage, 2, 0}}));
  EXPECT_EQ(AlbumFrames().size(), 4u);
  ASSERT_TRUE(ui.select(Control(TemplateRepeatPage::kTemplateList), 1));
  EXPECT_EQ(AlbumFrames().size(), 8u);
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-template-repeat-page"), std::vector<std::string>{});
}

// The size file's templates have 1, 2, 3, 4, 1, 2 ... frames: on Letter,
// entries 0 and 1 show the third, 2 and 3 the fourth, 4 the first, 6 the
// second and 8 the ninth.
TEST_F(TemplateRepeatPageTest, ARepeatSizeShowsItsSizeTemplateOnTheAlbumViewPage) {
  OnThread([&] { page.OnPreviewDone(); });
  ASSERT_TRUE(ui.click(Control(TemplateRepeatPage::kRepeatSize)));
  EXPECT_TRUE(ui.isEnabled(Control(TemplateRepeatPage::kSizeList)));
  EXPECT_FALSE(ui.isEnabled(Control(TemplateRepeatPage::kTemplateList)));
  EXPECT_TRUE(ui.isEnabled(Control(TemplateRepeatPage::kAction)));
  EXPECT_EQ(AlbumFrames().size(), 3u);
  const struct {
    int entry;
    size_t frames;
  } cases[] = {{1, 3}, {2, 4}, {3, 4}, {4, 1}, {6, 2}, {8, 1}, {0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_TRUE(ui.select(Control(TemplateRepeatPage::kSizeList), c.entry));
    EXPECT_EQ(AlbumFrames().size(), c.frames);
  }
  EXPECT_EQ(SentOf(kShowLeftPage).size(), 8u);
}

TEST_F(TemplateRepeatPageTest, TheScriptedChoiceTakesEntriesUpTo53Only) {
  const struct {
    int n;
    size_t shown;  // requests to show the album view page
  } cases[] = {{-1, 0}, {54, 0}, {1, 1}, {53, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    OnThread([&] { page.SelectTemplate(c.n); });
    EXPECT_EQ(SentOf(kShowLeftPage).size(), c.shown);
  }
  OnThread([&] { page.EnableControls(); });
  for (int on : {TemplateRepeatPage::kRepeatSize, TemplateRepeatPage::kUseTemplate, TemplateRepeatPage::kSizeList,
                 TemplateRepeatPage::kTemplateList, TemplateRepeatPage::kAction})
    EXPECT_TRUE(ui.isEnabled(Control(on))) << on;
}

// The copy's task takes a copy of the album's page with its frames scaled
// to the scan's resolution; the album's own page keeps its sizes, so a
// second run scales from the same page. Without a device the task fails:
// its result is told and the page goes back.
TEST_F(TemplateRepeatPageTest, TheCopyLeavesTheAlbumsPageAsItWasAndAFailureGoesBack) {
  OnThread([&] { page.OnPreviewDone(); });
  ASSERT_TRUE(ui.click(Control(TemplateRepeatPage::kUseTemplate)));
  const std::vector<FRECT> before = AlbumFrames();
  ASSERT_EQ(before.size(), 4u);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    OnThread([&] { page.OnPrintNow(); });
    OnThread([] {});
    ASSERT_TRUE(platform::user::waitForQueueToDrain(main.m_hWnd, 120000));
    ASSERT_EQ(SentOf(kTaskResult).size(), static_cast<size_t>(run));
    EXPECT_NE(SentOf(kTaskResult).back().wParam, static_cast<WPARAM>(AIO_TASK_SUCCESS));
    EXPECT_EQ(Read<int>([&] { return sheet.goBackCalls; }), run);
    const std::vector<FRECT> after = AlbumFrames();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_FLOAT_EQ(after[i].left, before[i].left) << i;
      EXPECT_FLOAT_EQ(after[i].right, before[i].right) << i;
    }
  }
}

}  // namespace
}  // namespace template_repeat_page_test
