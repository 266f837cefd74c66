// The brightness slider on a host page: the step a person moves it to gives
// the value of the colour mode's row, a value finds its step, and a colour
// mode outside the table reads the colour row.
#include "center/controls/BrightnessSlider.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace brightness_slider_test {
namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using center::testing::kBrightnessSlider;
using center::testing::kSettingsPage;
using platform::user::testing::UiDriver;

// The center's own use: it sets the default step itself.
class PageSlider : public CBrightnessSlider {
 public:
  using CBrightnessSlider::SetDefaultPos;
};

struct SliderPage {
  PageSlider slider;
  std::unique_ptr<HostedPage> page;

  explicit SliderPage(int position) {
    page = std::make_unique<HostedPage>(kSettingsPage, [this, position](ControlsHost& host) {
      slider.SubclassDlgItem(kBrightnessSlider, &host);
      slider.Init(position);
    });
  }
  int position() {
    int at = 0;
    page->onPage([&] { at = slider.GetPos(); });
    return at;
  }
};

TEST(BrightnessSliderTest, TheStepAPersonChoosesGivesTheValueOfEachColourModesRow) {
  SliderPage page(3);
  UiDriver ui;
  HWND slider = page.page->control(kBrightnessSlider);
  ASSERT_TRUE(ui.focusOn(slider));
  ASSERT_TRUE(ui.pressKey(slider, VK_HOME));
  const int expected[3][7] = {
      {188, 113, 38, 0, -150, -240, -338}, {188, 113, 38, 0, -150, -240, -338}, {360, 210, 60, 0, -165, -330, -495}};
  for (int position = 0; position < 7; ++position) {
    SCOPED_TRACE(position);
    if (position > 0) ASSERT_TRUE(ui.pressKey(slider, VK_RIGHT));
    ASSERT_EQ(page.position(), position);
    page.page->onPage([&] {
      for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(page.slider.GetBrightLevel(static_cast<AIO_COLOR_INTENT>(mode)), expected[mode][position]) << mode;
      // Read at a step, the stored mode is left alone.
      EXPECT_EQ(page.slider.GetColorMode(), AIO_COLOR_COLOR);
    });
  }
  ASSERT_TRUE(ui.pressKey(slider, VK_RIGHT));  // the last step holds
  EXPECT_EQ(page.position(), 6);
}

TEST(BrightnessSliderTest, AValueFindsItsStepInTheModesRowAndAnyOtherTheMiddle) {
  SliderPage page(0);
  const struct {
    AIO_COLOR_INTENT mode;
    int value;
    int result;
    int position;
  } cases[] = {
      {AIO_COLOR_GRAYSCALE, -240, 1, 5},
      {AIO_COLOR_GRAYSCALE, -200, 0, 3},
      {AIO_COLOR_BLACK_WHITE, 188, 1, 0},
      {AIO_COLOR_COLOR, -330, 1, 5},
      {AIO_COLOR_COLOR, -240, 0, 3},
      {AIO_COLOR_COLOR, 0, 1, 3},
      // A mode outside the table (kept by GetBrightLevel, taken by
      // SetColorMode) reads the colour row.
      {AIO_COLOR_NONE, -495, 1, 6},
      {AIO_COLOR_NONE, -338, 0, 3},
      {static_cast<AIO_COLOR_INTENT>(-1), 210, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.value));
    page.page->onPage([&] {
      page.slider.SetColorMode(c.mode);
      EXPECT_EQ(page.slider.SetBrightLevel(c.value), c.result);
    });
    EXPECT_EQ(page.position(), c.position);
  }
}

TEST(BrightnessSliderTest, OffTheStepsTheMiddleStandsInAndTheAskedModeIsKept) {
  SliderPage page(9);  // no step: the middle
  EXPECT_EQ(page.position(), 3);
  page.page->onPage([&] {
    EXPECT_EQ(page.slider.SetDefaultPos(-1), 0);
    EXPECT_EQ(page.slider.GetPos(), 3);
    EXPECT_EQ(page.slider.SetDefaultPos(6), 1);
    // A mode outside the table at a step: the colour row, and the mode kept.
    EXPECT_EQ(page.slider.GetBrightLevel(AIO_COLOR_NONE), -495);
    EXPECT_EQ(page.slider.GetColorMode(), AIO_COLOR_NONE);
    // The slider widened by its page beyond the steps.
    page.slider.SetRange(0, 10, FALSE);
    page.slider.SetPos(9);
    EXPECT_EQ(page.slider.GetBrightLevel(AIO_COLOR_GRAYSCALE), 0);
    EXPECT_EQ(page.slider.GetColorMode(), AIO_COLOR_GRAYSCALE);
    EXPECT_EQ(page.slider.GetBrightLevel(AIO_COLOR_NONE), 0);
    EXPECT_EQ(page.slider.GetColorMode(), AIO_COLOR_GRAYSCALE);
  });
}

}  // namespace
}  // namespace brightness_slider_test
