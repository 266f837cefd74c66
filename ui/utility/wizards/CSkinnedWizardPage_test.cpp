// The wizard pages' key filter and text sizes.
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include <gtest/gtest.h>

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
