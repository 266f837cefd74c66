// The tab selector and the page container as a person uses them: a click
// on a tab or an arrow key shows that tab's page in the main dialog.
#include "ui/prefs/pages/PrinterTabButton.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"

#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using ui::testing::number;
using ui::testing::OptionLibrary;

class PageContainerTest : public prefs::testing::PreferencesRun {
 protected:
  bool qualityPageShows() const { return control(IDC_QUALITY_AUTO) != nullptr; }
  bool waitForQualityPage(bool shown) const {
    return ui.waitUntil([&] { return qualityPageShows() == shown; });
  }
};

TEST_F(PageContainerTest, TheTabsShowTheirPagesByMouseAndArrowKeysAndTheTabInFrontTakesNoClick) {
  ASSERT_NE(open(), nullptr);
  HWND tabs = ui.child(window, IDC_MAIN_TABS);
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(waitForQualityPage(true));
  // The labels keep their texts; the selector draws them.
  EXPECT_EQ(ui.text(ui.child(window, IDC_TAB_PAPER)), "Paper");
  EXPECT_EQ(galleryPicture(window, "prefs-quality-page", ui::testing::kPreferencesMenuButtons),
            std::vector<std::string>{});

  ASSERT_TRUE(ui.clickAt(tabs, tabPoint(2)));
  EXPECT_TRUE(waitForQualityPage(false));
  ASSERT_TRUE(ui.clickAt(tabs, tabPoint(1)));
  EXPECT_TRUE(waitForQualityPage(true));
  // The tab in front takes no click: the page stays as the user left it.
  ASSERT_TRUE(ui.clickAt(tabs, tabPoint(1)));
  EXPECT_TRUE(qualityPageShows());

  ASSERT_TRUE(ui.focusOn(tabs));
  ASSERT_TRUE(ui.pressKey(tabs, VK_DOWN));
  EXPECT_TRUE(waitForQualityPage(false));
  ASSERT_TRUE(ui.pressKey(tabs, VK_DOWN));
  ASSERT_TRUE(ui.pressKey(tabs, VK_DOWN));
  ASSERT_TRUE(ui.pressKey(tabs, VK_UP));
  ASSERT_TRUE(ui.pressKey(tabs, VK_UP));
  EXPECT_TRUE(waitForQualityPage(true));
  // The arrows keep the focus on the tabs.
  EXPECT_EQ(ui.focus(window), tabs);
  finish(IDOK);
  EXPECT_EQ(record.dmReturnState, 1);
}

TEST_F(PageContainerTest, TheFirstTabShowsTheListPageOnlyWhenNeitherThePortNorTheEditionSensesPaper) {
  struct Case {
    DWORD editionSenses;  // "IDO_AUTOMEDIASENSE_AUTOQUALITY"
    LONG portSenses;      // the automatic-media value of the run
    bool qualityPage;
  };
  for (const Case& c : {Case{1, 1, true}, Case{1, 0, true}, Case{0, 1, true}, Case{0, 0, false}}) {
    OptionLibrary options("pnqtjswr.dll", {number("IDO_AUTOMEDIASENSE_AUTOQUALITY", c.editionSenses)});
    ASSERT_NE(open(1, c.portSenses), nullptr);
    HWND tabs = ui.child(window, IDC_MAIN_TABS);
    ASSERT_TRUE(ui.clickAt(tabs, tabPoint(2)));
    ASSERT_TRUE(waitForQualityPage(false));
    ASSERT_TRUE(ui.clickAt(tabs, tabPoint(1)));
    // The pages carry their names as window texts.
    const char* page = c.qualityPage ? "Quality" : "Paper Type";
    EXPECT_NE(ui.waitFor(platform::user::testing::Query::ofText(page).in(window)), nullptr)
        << c.editionSenses << c.portSenses;
    EXPECT_EQ(qualityPageShows(), c.qualityPage);
    finish(IDCANCEL);
  }
}

}  // namespace
