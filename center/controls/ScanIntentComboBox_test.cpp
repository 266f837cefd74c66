// The document kind list on a host page: its intents in both modes, the
// advanced entry added once, and what a person's choice keeps as the last
// colour intent.
#include "center/controls/ScanIntentComboBox.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace scan_intent_combo_test {
namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using center::testing::kIntentCombo;
using center::testing::kSettingsPage;
using platform::user::testing::UiDriver;

struct IntentPage {
  CScanIntentComboBox combo;
  std::unique_ptr<HostedPage> page;

  IntentPage() {
    EXPECT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
    page = std::make_unique<HostedPage>(kSettingsPage,
                                        [this](ControlsHost& host) { combo.SubclassDlgItem(kIntentCombo, &host); });
  }
  std::vector<int> intents() {
    std::vector<int> found;
    page->onPage([&] {
      for (int item = 0; item < combo.GetCount(); ++item) found.push_back(static_cast<int>(combo.GetItemData(item)));
    });
    return found;
  }
};

TEST(ScanIntentComboBoxTest, OffersTheDocumentKindsOfEachModeInTheirOrderWithTheColourPhotoChosen) {
  IntentPage page;
  UiDriver ui;
  HWND combo = page.page->control(kIntentCombo);
  // The template's sorted style is cleared: the order is the list's own.
  EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & CBS_SORT, 0);
  EXPECT_EQ(page.intents(), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(ui.items(combo),
            (std::vector<std::string>{"Colour document", "Colour photo", "Black-and-white document", "Black-and-white photo"}));
  page.page->onPage([&] {
    EXPECT_EQ(page.combo.GetScanIntent(), AIO_SCAN_COLOR_PHOTO);
    EXPECT_EQ(page.combo.GetColorIntent(), AIO_COLOR_COLOR);
    page.combo.SetColorOnlyMode(1);
    EXPECT_EQ(page.combo.GetColorOnlyMode(), 1);
    EXPECT_EQ(page.combo.GetScanIntent(), AIO_SCAN_COLOR_PHOTO);
  });
  EXPECT_EQ(page.intents(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(ui.items(combo), (std::vector<std::string>{"Colour", "Greyscale", "Black and white"}));
  const struct {
    AIO_SCAN_INTENT intent;
    int result;
    AIO_COLOR_INTENT colour;
  } cases[] = {{AIO_SCAN_BW_PHOTO, 1, AIO_COLOR_GRAYSCALE},
               {AIO_SCAN_BW_DOCUMENT, 1, AIO_COLOR_BLACK_WHITE},
               {AIO_SCAN_COLOR_DOCUMENT, 0, AIO_COLOR_NONE},  // not in this mode: no selection
               {AIO_SCAN_COLOR_PHOTO, 1, AIO_COLOR_COLOR}};
  for (const auto& c : cases) {
    page.page->onPage([&] {
      EXPECT_EQ(page.combo.SetCurIntent(c.intent), c.result) << c.intent;
      EXPECT_EQ(page.combo.GetColorIntent(), c.colour) << c.intent;
    });
  }
}

TEST(ScanIntentComboBoxTest, TheAdvancedEntryComesOnceAndAPersonsChoiceOfAKindRemovesIt) {
  IntentPage page;
  page.page->onPage([&] {
    page.combo.SetAdvancedSettings(1);
    page.combo.SetAdvancedSettings(1);
    EXPECT_EQ(page.combo.GetScanIntent(), AIO_SCAN_ADVANCED);
    EXPECT_EQ(page.combo.GetColorIntent(), AIO_COLOR_NONE);
  });
  EXPECT_EQ(page.intents(), (std::vector<int>{4, 3, 2, 1, 5}));
  UiDriver ui;
  HWND combo = page.page->control(kIntentCombo);
  const struct {
    int item;
    std::vector<int> intents;
    AIO_COLOR_INTENT last;
  } choices[] = {
      {4, {4, 3, 2, 1, 5}, AIO_COLOR_COLOR},     // the advanced entry itself: nothing changes
      {2, {4, 3, 2, 1}, AIO_COLOR_BLACK_WHITE},  // a kind: the entry goes
      {3, {4, 3, 2, 1}, AIO_COLOR_GRAYSCALE},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.item);
    ASSERT_TRUE(ui.select(combo, choice.item));
    EXPECT_EQ(page.intents(), choice.intents);
    page.page->onPage([&] { EXPECT_EQ(page.combo.GetLastColorIntent(), choice.last); });
  }
  EXPECT_GE(page.page->host().commands(kIntentCombo, CBN_SELCHANGE), 2);
  page.page->onPage([&] {
    // Switched off with nothing selected: the colour photo.
    page.combo.SetAdvancedSettings(1);
    page.combo.SetCurSel(-1);
    page.combo.SetAdvancedSettings(0);
    EXPECT_EQ(page.combo.GetScanIntent(), AIO_SCAN_COLOR_PHOTO);
    EXPECT_EQ(page.combo.GetCount(), 4);
  });
}

TEST(ScanIntentComboBoxTest, AListFilledAgainHasNoAdvancedEntryToRemove) {
  IntentPage page;
  page.page->onPage([&] {
    page.combo.SetAdvancedSettings(1);
    page.combo.SetColorOnlyMode(1);
    // The entry went with the old list; switching it off keeps every kind.
    page.combo.SetAdvancedSettings(0);
    EXPECT_EQ(page.combo.GetCount(), 3);
    page.combo.SetAdvancedSettings(1);
    EXPECT_EQ(page.combo.GetCount(), 4);
    EXPECT_EQ(page.combo.GetScanIntent(), AIO_SCAN_ADVANCED);
  });
}

}  // namespace
}  // namespace scan_intent_combo_test
