// The template list of the center's template pages on a host page that is
// the main window: the dropped list widens by its longest name and reaches
// down to 10 pixels above the main window's bottom, once per drop.
#include "center/controls/TemplateCombo.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace template_combo_test {

namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

constexpr UINT kCenterPage = 9400;
constexpr int kTemplates = 9401;

// The page as the center's main window, with the template list filled.
class TemplateComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
    page = std::make_unique<HostedPage>(kCenterPage, [this](ControlsHost& host) {
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &host;
      combo.SubclassDlgItem(kTemplates, &host);
      for (const char* name : {"Greeting card", "Photo album page with four pictures and a title", "Calendar"}) {
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_TEXT;
        item.iItem = -1;
        item.pszText = const_cast<char*>(name);
        combo.InsertItem(&item);
      }
      combo.SetCurSel(0);
    });
  }
  void TearDown() override {
    if (!page) return;
    page->onPage([&] { program.reset(); });
    page.reset();
  }
  // The dropped list, once it shows.
  HWND droppedList() { return ui.waitFor(Query::ofClass("ComboLBox")); }
  // Paints the list again, on its thread.
  void repaint(HWND list) {
    page->onPage([&] {
      ::InvalidateRect(list, nullptr, TRUE);
      ::UpdateWindow(list);
    });
  }

  UiDriver ui;
  CTemplateCombo combo;
  std::unique_ptr<CWinThread> program;
  std::unique_ptr<HostedPage> page;
};

TEST_F(TemplateComboTest, TheDroppedListReachesTenPixelsAboveTheMainWindowsBottomOnce) {
  HWND box = page->control(kTemplates);
  const RECT field = ui.screenRect(box);
  const RECT main = ui.screenRect(page->window());
  // The longest name's width in the combo's font.
  int longest = 0;
  page->onPage([&] {
    CClientDC dc(&combo);
    CFont* previous = dc.SelectObject(combo.GetFont());
    longest = dc.GetTextExtent("Photo album page with four pictures and a title").cx;
    dc.SelectObject(previous);
  });
  for (int drop = 0; drop < 2; ++drop) {
    SCOPED_TRACE(drop);
    // Opened with a click, then with the keyboard.
    if (drop == 0) {
      ASSERT_TRUE(ui.click(box));
    } else {
      ASSERT_TRUE(ui.pressKey(box, VK_F4));
    }
    HWND list = droppedList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.screenRect(list).bottom == main.bottom - 10; }));
    const RECT moved = ui.screenRect(list);
    EXPECT_EQ(moved.top, field.bottom);
    EXPECT_EQ(moved.right, field.right);
    EXPECT_EQ(moved.left, field.left - longest - 20);
    // A second colour request of the same drop leaves it where it is.
    repaint(list);
    EXPECT_EQ(ui.screenRect(list).left, moved.left);
    EXPECT_EQ(ui.screenRect(list).bottom, moved.bottom);
    ASSERT_TRUE(ui.pressKey(box, VK_ESCAPE));
    ASSERT_TRUE(ui.waitUntilGone(list, true));
  }
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-center-page"),
            std::vector<std::string>{});
  EXPECT_TRUE(page->keepWithDroppedList(kTemplates, "controls-template-combo-dropped"));
}

}  // namespace

}  // namespace template_combo_test
