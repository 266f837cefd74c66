// The animation buttons of the center's main window over the places of its
// page, driven with the mouse: the clip plays once each time the pointer
// comes over the button, and shows its first frame again a quarter second
// after it ends; a place the page lacks gets no button.
#include "center/controls/AviBtn.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace avi_button_test {

namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using platform::user::testing::UiDriver;

constexpr UINT kCenterPage = 9400;
constexpr int kPlaces[] = {3946, 3947, 3948};
constexpr UINT kClips[] = {24200, 24201, 24202};

platform::user::AnimationRecord recordOf(HWND animation) {
  platform::user::AnimationRecord record;
  EXPECT_TRUE(platform::user::animationOf(animation, record));
  return record;
}

class AviBtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
    page = std::make_unique<HostedPage>(kCenterPage, [this](ControlsHost& host) {
      for (int i = 0; i < 3; ++i) made[i] = buttons[i].Create(&host, kPlaces[i], kClips[i]);
      missing = lost.Create(&host, 4242, kClips[0]);
    });
  }
  HWND animationOf(int i) const { return ::GetDlgItem(page->control(kPlaces[i]), kPlaces[i]); }

  CAviBtn buttons[3];
  CAviBtn lost;
  int made[3] = {};
  int missing = -1;
  std::unique_ptr<HostedPage> page;
  UiDriver ui;
};

TEST_F(AviBtnTest, EachPlaceShowsTheFirstFrameOfItsClipAndAMissingPlaceGetsNothing) {
  const struct {
    const char* clip;
    int frames;
  } clips[] = {{"#24200", 82}, {"#24201", 45}, {"#24202", 89}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kPlaces[i]);
    EXPECT_NE(made[i], 0);
    HWND animation = animationOf(i);
    ASSERT_NE(animation, nullptr);
    const auto record = recordOf(animation);
    EXPECT_EQ(record.clip, clips[i].clip);
    EXPECT_EQ(record.frames, clips[i].frames);
    EXPECT_EQ(record.frame, 0);
    EXPECT_FALSE(record.playing);
    EXPECT_EQ(record.plays, 0);
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(lost.m_hWnd, nullptr);
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-animation-buttons"),
            std::vector<std::string>{});
}

TEST_F(AviBtnTest, TheClipPlaysOncePerEntryAndItsFirstFrameComesBackAQuarterSecondAfterItsEnd) {
  HWND button = page->control(kPlaces[1]);
  HWND animation = animationOf(1);
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    // Moving about over the button starts the clip once.
    ASSERT_TRUE(ui.moveTo(button, POINT{5, 5}));
    ASSERT_TRUE(ui.moveTo(button, POINT{12, 14}));
    ASSERT_TRUE(ui.moveTo(button, POINT{8, 20}));
    EXPECT_TRUE(recordOf(animation).playing);
    ASSERT_TRUE(ui.waitUntil([&] { return !recordOf(animation).playing; }));
    const auto ended = std::chrono::steady_clock::now();
    const auto stopped = recordOf(animation);
    EXPECT_EQ(stopped.plays, entry);
    EXPECT_EQ(stopped.frame, stopped.frames - 1);  // it rests on its last frame first
    ASSERT_TRUE(ui.waitUntil([&] { return recordOf(animation).frame == 0; }));
    const auto rested = std::chrono::steady_clock::now() - ended;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(rested).count(), 200);
    // More moves without leaving play nothing.
    ASSERT_TRUE(ui.moveTo(button, POINT{10, 10}));
    EXPECT_FALSE(recordOf(animation).playing);
    EXPECT_EQ(recordOf(animation).plays, entry);
    // The pointer leaves for the page's close button; it comes back for
    // the next entry.
    ASSERT_TRUE(ui.moveTo(page->control(IDCANCEL), POINT{5, 5}));
  }
}

}  // namespace

}  // namespace avi_button_test
