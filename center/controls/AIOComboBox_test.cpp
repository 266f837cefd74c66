// The setting combos' common base on a host page: texts inserted by id from
// the resource chain, refused when missing or (when asked) already listed,
// and the list disabled while it offers no choice.
#include "center/controls/AIOComboBox.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace aio_combo_box_test {
namespace {

using center::testing::HostedPage;
using center::testing::kSettingsPage;
using center::testing::kSpareCombo;
using platform::user::testing::UiDriver;

constexpr UINT kLetter = 5003, kA4 = 5004, kMissing = 5999;

TEST(AIOComboBoxTest, InsertsTextsByIdRefusingMissingAndDuplicateOnesAndDisablesAListWithoutChoice) {
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  CAIOComboBox combo;
  HostedPage page(kSettingsPage,
                  [&](center::testing::ControlsHost& host) { combo.SubclassDlgItem(kSpareCombo, &host); });
  struct Step {
    int index;
    UINT id;
    int unique, autoDisable;
    int result;
    int count;
    bool disabled;
  };
  // Each step on the list the steps before it left.
  const Step steps[] = {
      {-1, kLetter, 1, 1, 0, 1, true},    // one item: no choice
      {-1, kLetter, 1, 1, -2, 1, true},   // a duplicate is refused, the rule still applies
      {-1, kMissing, 1, 1, -1, 1, true},  // no such text
      {0, kA4, 1, 1, 0, 2, false},        // a second item: enabled again
      {-1, kLetter, 0, 0, 2, 3, false},   // without the unique flag a duplicate goes in
      {-1, kMissing, 0, 0, -1, 3, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.id) + " at " + std::to_string(step.index));
    int result = 0, count = 0;
    page.onPage([&] {
      result = combo.InsertResourceString(step.index, step.id, step.unique, step.autoDisable);
      count = combo.GetCount();
    });
    EXPECT_EQ(result, step.result);
    EXPECT_EQ(count, step.count);
    EXPECT_EQ((GetWindowLongA(page.control(kSpareCombo), GWL_STYLE) & WS_DISABLED) != 0, step.disabled);
  }
  UiDriver ui;
  EXPECT_EQ(ui.items(page.control(kSpareCombo)),
            (std::vector<std::string>{"A4 (210 x 297 mm)", "Letter (8.5 x 11 in)",
                                      "Letter (8.5 x 11 in)"}));
  // A single item with the rule cleared by hand stays as the caller left it
  // when the rule is not asked for.
  page.onPage([&] {
    combo.ResetContent();
    combo.ModifyStyle(WS_DISABLED, 0);
    combo.InsertResourceString(-1, kLetter, 1, 0);
  });
  EXPECT_TRUE(ui.isEnabled(page.control(kSpareCombo)));
}

}  // namespace
}  // namespace aio_combo_box_test
