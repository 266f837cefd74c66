// The wizard pages' key filter, and a wizard ended from its page.
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;

namespace {

TEST(SkinnedWizardPageTest, EnterActsAsSpaceAndTheFiltersSwallowPageTurnsAndAltF4) {
  const struct {
    UINT message;
    WPARAM key;
    unsigned filters;
    WizardKeyState keys;
    bool swallowed;
    WPARAM passed;
  } cases[] = {
      {WM_KEYDOWN, 13, kEnterFilter, {}, false, 32},
      {WM_CHAR, 13, kEnterFilter, {}, false, 32},
      {WM_KEYUP, 13, kEnterFilter, {}, false, 32},
      {WM_KEYDOWN, 'A', kEnterFilter, {}, false, 'A'},
      // Ctrl+Tab turns no alignment page, but reaches a post-install page.
      {WM_KEYDOWN, VK_TAB, kCtrlFilter, {true, false, false}, true, VK_TAB},
      {WM_KEYDOWN, VK_PRIOR, kCtrlFilter, {true, false, false}, true, VK_PRIOR},
      {WM_KEYDOWN, VK_NEXT, kCtrlFilter, {true, false, false}, true, VK_NEXT},
      {WM_KEYDOWN, VK_TAB, kCtrlFilter, {}, false, VK_TAB},
      {WM_KEYDOWN, VK_TAB, kEnterFilter, {true, false, false}, false, VK_TAB},
      // Alt+F4 on the first alignment page, either key first.
      {WM_SYSKEYDOWN, VK_F4, kCtrlFilter | kAltF4Filter, {false, true, false}, true, VK_F4},
      {WM_SYSKEYDOWN, VK_MENU, kCtrlFilter | kAltF4Filter, {false, false, true}, true, VK_MENU},
      {WM_SYSKEYDOWN, VK_F4, kCtrlFilter, {false, true, false}, false, VK_F4},
      {WM_SYSKEYDOWN, VK_F4, kCtrlFilter | kAltF4Filter, {}, false, VK_F4},
  };
  for (const auto& c : cases) {
    MSG msg{};
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(FilterWizardKey(msg, c.filters, c.keys), c.swallowed) << c.message << " " << c.key;
    EXPECT_EQ(msg.wParam, c.passed) << c.message << " " << c.key;
  }
}

}  // namespace

namespace {

std::vector<std::int32_t> g_codes;
std::int32_t recordCode(std::int32_t code, void*, std::int32_t, std::int32_t) {
  g_codes.push_back(code);
  return 1;
}

class AlignmentLikePage : public CSkinnedWizardPage {
 public:
  // The automatic alignment's finish page template.
  AlignmentLikePage() : CSkinnedWizardPage(6371, Painting::Direct, kCtrlFilter) {}
};

// A sheet of one skinned page on the host's thread, over the utility
// library's resources, with a utility window whose host callback records.
class SkinnedPageSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    g_codes.clear();
    host.onHostThread([this] {
      AfxSetResourceHandle(host.library());
      window = new CXKUTabDlg;
      theCXKUTabDlg = window;
      window->m_pfnHostCallback = &recordCode;
      sheet = std::make_unique<CWizardSheet>(nullptr);
      sheet->AddPage(&page);
      sheet->NoTabs();
      sheet->SetWizardTitle("Skinned page test");
      return 1;
    });
  }
  void TearDown() override {
    host.onHostThread([this] {
      sheet.reset();
      // The window retired itself when the wizard, its last window, ended.
      utility::CollectRetiredSessions();
      return 1;
    });
  }
  HostDouble host{"pnqtxkur.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  CXKUTabDlg* window = nullptr;
  AlignmentLikePage page;
  std::unique_ptr<CWizardSheet> sheet;
};

TEST_F(SkinnedPageSheetTest, AModelessWizardEndedFromItsPageClosesTheSessionAndIsDestroyed) {
  ASSERT_EQ(host.onHostThread([this] {
    sheet->m_nModal = 0;
    return sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE) ? 1 : 0;
  }),
            1);
  HWND shown = ui.waitFor(Query::ofText("Skinned page test"));
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(host.onHostThread([this] { return page.GetSheet() == sheet.get() ? 1 : 0; }), 1);
  host.onHostThread([this] {
    page.CloseWizard(0, kCloserAlignment, true);
    return 1;
  });
  EXPECT_TRUE(ui.waitUntilGone(shown));
  EXPECT_EQ(g_codes, (std::vector<std::int32_t>{CBCloseSession, CBNotifyXKUClosed}));
}

TEST_F(SkinnedPageSheetTest, AModalWizardEndedFromItsPageAnswersTheResultAndKeepsTheSessionWhenAsked) {
  std::atomic<int> result{-5};
  std::thread runner([&] { result = host.onHostThread([this] { return static_cast<int>(sheet->DoModal()); }); });
  HWND shown = ui.waitFor(Query::ofText("Skinned page test"));
  ASSERT_NE(shown, nullptr);
  host.onHostThread([this] {
    page.CloseWizard(7, kCloserAlignment, false);
    return 1;
  });
  runner.join();
  EXPECT_EQ(result.load(), 7);
  EXPECT_EQ(g_codes, (std::vector<std::int32_t>{CBNotifyXKUClosed}));
}

}  // namespace
