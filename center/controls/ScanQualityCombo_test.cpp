// The scan quality list on a host page: its uses in Japan and elsewhere,
// resolutions asked for with and without a custom item, the advanced entry
// and what a person's choice does to it. Everywhere the item labelled
// 150 DPI scans at 150 dots per inch.
#include "center/controls/ScanQualityCombo.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace scan_quality_combo_test {
namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using center::testing::kQualityCombo;
using center::testing::kSettingsPage;
using platform::user::testing::UiDriver;

constexpr const char* kJapan = "00000411";
constexpr const char* kUnitedStates = "00000409";

struct QualityPage {
  CScanQualityCombo combo;
  std::unique_ptr<HostedPage> page;

  explicit QualityPage(const char* locale) {
    EXPECT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
    prefs::testing::SetUserLocale(locale);
    page = std::make_unique<HostedPage>(kSettingsPage,
                                        [this](ControlsHost& host) { combo.SubclassDlgItem(kQualityCombo, &host); });
  }
  // Each item's use and resolution, and the selected item.
  std::vector<std::pair<int, int>> items() {
    std::vector<std::pair<int, int>> found;
    page->onPage([&] {
      for (int item = 0; item < combo.GetCount(); ++item)
        found.emplace_back(static_cast<int>(combo.GetItemData(item)), combo.GetResolution(item));
    });
    return found;
  }
  int selected() {
    int item = 0;
    page->onPage([&] { item = combo.GetCurSel(); });
    return item;
  }
};

using Items = std::vector<std::pair<int, int>>;

TEST(ScanQualityComboTest, OffersFourUsesWhoseLabelsMatchTheirResolutionsInJapanAndElsewhere) {
  const struct {
    const char* locale;
    Items items;
    std::vector<std::string> texts;
  } cases[] = {
      {kJapan, {{5, 72}, {4, 200}, {1, 150}, {6, 300}}, {"200 DPI", "150 DPI", "300 DPI"}},
      {kUnitedStates, {{5, 72}, {1, 150}, {2, 200}, {6, 300}}, {"150 DPI", "200 DPI", "300 DPI"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    QualityPage page(c.locale);
    EXPECT_EQ(page.items(), c.items);
    UiDriver ui;
    const std::vector<std::string> texts = ui.items(page.page->control(kQualityCombo));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].rfind("72 DPI (", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.texts);
    page.page->onPage([&] {
      EXPECT_EQ(page.combo.GetScanUse(), -1);
      EXPECT_EQ(page.combo.GetCurResolution(), -1);
      EXPECT_EQ(page.combo.GetResolution(-1), -1);
    });
  }
}

TEST(ScanQualityComboTest, AResolutionSelectsItsItemOrAddsACustomOneWhenAsked) {
  const struct {
    const char* locale;
    int resolution, addCustom;
    int selectedResolution;  // -1: no selection
    int count;
  } steps[] = {
      // Each step on the list the steps before it left.
      {kUnitedStates, 600, 1, 600, 5},    // a custom item "600 DPI"
      {kUnitedStates, 200, 1, 200, 5},    // the fixed item, the custom one kept
      {kUnitedStates, 150, 1, 150, 5},    // the fixed 150 item: no custom one for it
      {kUnitedStates, 600, 0, 600, 5},    // the custom item is there
      {kUnitedStates, 1200, 1, 1200, 5},  // replaces the custom item
      {kUnitedStates, 600, 0, -1, 5},     // none of 600 now: no selection
      {kJapan, 600, 0, -1, 4},           {kJapan, 150, 1, 150, 4}, {kJapan, 100, 1, 100, 5},
  };
  std::unique_ptr<QualityPage> page;
  const char* locale = nullptr;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.locale) + " " + std::to_string(step.resolution) + " " +
                 std::to_string(step.addCustom));
    if (step.locale != locale) {
      page.reset();
      page = std::make_unique<QualityPage>(step.locale);
      locale = step.locale;
    }
    page->page->onPage([&] {
      page->combo.SetCurResolution(step.resolution, step.addCustom);
      EXPECT_EQ(page->combo.GetCurResolution(), step.selectedResolution);
      EXPECT_EQ(page->combo.GetCount(), step.count);
      EXPECT_EQ(page->combo.IsAdvancedSelected(), step.count > 4);
    });
  }
  UiDriver ui;
  EXPECT_EQ(ui.items(page->page->control(kQualityCombo)).back(), "100 DPI");
}

TEST(ScanQualityComboTest, AUseSelectsItsItemAndAStoredUseThreeFindsTheItemOf150) {
  const struct {
    const char* locale;
    int use;
    int result;
    int resolution;  // of the selection afterwards; -1 none
  } cases[] = {
      {kUnitedStates, 1, 1, 150}, {kUnitedStates, 2, 1, 200}, {kUnitedStates, 3, 1, 150}, {kUnitedStates, 4, 0, -1},
      {kUnitedStates, 5, 1, 72},  {kUnitedStates, 6, 1, 300}, {kJapan, 1, 1, 150},        {kJapan, 2, 1, 150},
      {kJapan, 3, 1, 200},        {kJapan, 4, 1, 200},        {kJapan, 0, 0, -1},         {kJapan, 7, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " use " + std::to_string(c.use));
    QualityPage page(c.locale);
    page.page->onPage([&] {
      EXPECT_EQ(page.combo.SetCurSelection(static_cast<AIO_SCAN_USE>(c.use)), c.result);
      EXPECT_EQ(page.combo.GetCurResolution(), c.resolution);
    });
  }
}

TEST(ScanQualityComboTest, TheAdvancedEntryComesOnceAndGoesWhenAPersonChoosesAFixedUse) {
  QualityPage page(kUnitedStates);
  page.page->onPage([&] {
    page.combo.AddAdvancedScan();
    page.combo.AddAdvancedScan();
    EXPECT_EQ(page.combo.GetCount(), 5);
    EXPECT_EQ(page.combo.GetScanUse(), AIO_SCAN_USE_ADVANCED);
    EXPECT_EQ(page.combo.GetCurResolution(), 0);
    EXPECT_TRUE(page.combo.IsAdvancedSelected());
  });
  UiDriver ui;
  HWND combo = page.page->control(kQualityCombo);
  // Choosing the advanced entry again keeps it (no change for the page).
  ASSERT_TRUE(ui.select(combo, 4));
  EXPECT_EQ(ui.items(combo).size(), 5u);
  ASSERT_TRUE(ui.select(combo, 2));
  EXPECT_EQ(ui.items(combo).size(), 4u);
  // The page hears the change too.
  EXPECT_EQ(page.page->host().commands(kQualityCombo, CBN_SELCHANGE), 1);
  page.page->onPage([&] {
    EXPECT_EQ(page.combo.GetCurResolution(), 200);
    EXPECT_FALSE(page.combo.IsAdvancedSelected());
    page.combo.AddAdvancedScan();
    page.combo.DeleteAdvancedScan(static_cast<AIO_SCAN_USE>(6));
    EXPECT_EQ(page.combo.GetCount(), 4);
    EXPECT_EQ(page.combo.GetCurResolution(), 300);
    // A custom resolution is no advanced entry: it stays, and no entry is
    // added beside it.
    page.combo.SetCurResolution(600, 1);
    page.combo.AddAdvancedScan();
    page.combo.DeleteAdvancedScan(static_cast<AIO_SCAN_USE>(5));
    EXPECT_EQ(page.combo.GetCount(), 5);
    EXPECT_EQ(page.combo.GetCurResolution(), 72);
  });
}

}  // namespace
}  // namespace scan_quality_combo_test
