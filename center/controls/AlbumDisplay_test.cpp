// The album on a real (virtual) X display, on its host page: a page of
// three picture frames, two filled, shows its pictures on the screen; a
// person's click at the X server selects a frame, and a drag there moves a
// picture onto the empty frame, where the screen then shows it.
// Its own program, since the presenter looks at DISPLAY once per process.
#include "center/controls/ControlsModule.h"
#include "center/controls/GUIAlbumCtrl.h"
#include "center/controls/testing/AlbumPage.h"
#include "center/testing/ControlsHost.h"
#include "center/testing/Pictures.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using center::testing::AlbumPage;
using center::testing::ControlsHost;
using center::testing::kThree;
using center::testing::Template;
using platform::user::testing::Screenshot;
using platform::user::testing::VirtualScreen;

constexpr char kPhoto[] = "C:\\Photos\\a.bmp";
constexpr char kOther[] = "C:\\Photos\\b.bmp";

// The pixels of a screen rectangle with a colour of their own (not white,
// grey or black): a picture's, where the page and empty frames have none.
int colouredPixels(const Screenshot& shot, const RECT& box) {
  int coloured = 0;
  for (LONG y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, shot.height); ++y)
    for (LONG x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, shot.width); ++x) {
      const std::uint32_t pixel = shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                                              static_cast<std::size_t>(x)];
      const int blue = pixel & 0xFF, green = (pixel >> 8) & 0xFF, red = (pixel >> 16) & 0xFF;
      if (std::max({red, green, blue}) - std::min({red, green, blue}) > 60) ++coloured;
    }
  return coloured;
}

// Where a frame lies on the screen.
RECT frameOnScreen(AlbumPage& page, int frame) {
  return page.ask<RECT>([frame](CGUIAlbumCtrl& album) {
    CRect box;
    album.GetFrame(frame)->GetWindowRect(&box);
    return RECT(box);
  });
}

POINT middleOf(const RECT& box) { return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

// Whether the screen shows a picture in the frame: most of it coloured.
bool showsPicture(const Screenshot& shot, const RECT& frame) {
  return colouredPixels(shot, frame) > (frame.right - frame.left) * (frame.bottom - frame.top) / 3;
}

// Screens until the condition holds of one, each taken once the presenter
// has shown the page as it is; that one kept as `picture`.
bool waitForScreen(VirtualScreen& screen, HWND window, const std::function<bool(const Screenshot&)>& condition,
                   const char* picture) {
  Screenshot last;
  for (int frame = 0; frame < 20; ++frame) {
    if (!platform::user::presenter::waitUntilShown(window, 10000)) return false;
    Screenshot shot = screen.screenshot();
    if (shot.complete() && condition(shot)) return shot.keep(picture);
    last = std::move(shot);
  }
  // What the screen showed instead, for whoever looks into the failure.
  if (last.complete()) last.keep(std::string("failed-") + picture);
  return false;
}

TEST(AlbumDisplayTest, APageShowsOnTheDisplayAndAPersonsClickAndDragThereSelectAndMoveAPicture) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  ASSERT_TRUE(center::testing::writePicture(kPhoto, 400, 300, 254));
  ASSERT_TRUE(center::testing::writePicture(kOther, 300, 400, 254));
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // The first frame filled last is the active one.
  ASSERT_TRUE(page.drop({kOther}, page.centreOf(1)));
  ASSERT_TRUE(page.drop({kPhoto}, page.centreOf(0)));
  ASSERT_EQ(page.ask<int>([](CGUIAlbumCtrl& a) { return a.GetActiveControl(); }), 0);
  ASSERT_TRUE(platform::user::presenter::running());
  RECT frames[3];
  for (int i = 0; i < 3; ++i) frames[i] = frameOnScreen(page, i);
  EXPECT_TRUE(waitForScreen(
      screen, page.window(),
      [&](const Screenshot& shot) {
        return showsPicture(shot, frames[0]) && showsPicture(shot, frames[1]) && !showsPicture(shot, frames[2]);
      },
      "controls-album-screen.png"));

  // A click on the middle frame selects it, and the page hears so.
  page.forget();
  screen.display().clickAt(middleOf(frames[1]));
  EXPECT_TRUE(page.ui.waitUntil([&] { return page.ask<int>([](CGUIAlbumCtrl& a) { return a.GetActiveControl(); }) == 1; }));
  const std::vector<ControlsHost::Notification> selected = page.sent(CGUIAlbumCtrl::kFrameSelectedMessage);
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected.back().wParam, static_cast<WPARAM>(MAKEWPARAM(1, kTemplateItemPicture)));
  // The frame holds the mouse from the press until it has taken the
  // release, and a press meanwhile would go to it: the next one comes once
  // the click has ended, as a person's does.
  EXPECT_TRUE(
      page.ui.waitUntil([&] { return page.ask<HWND>([](CGUIAlbumCtrl&) { return ::GetCapture(); }) == nullptr; }));

  // The first frame's picture dragged by the pointer onto the empty last one.
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(page.window(), 10000));
  const POINT from = middleOf(frames[0]);
  const POINT onto = middleOf(frames[2]);
  auto& display = screen.display();
  display.moveTo(from);
  display.press(1);
  for (int step = 1; step <= 10; ++step)
    display.moveTo(POINT{from.x + (onto.x - from.x) * step / 10, from.y + (onto.y - from.y) * step / 10});
  // The picture goes with the pointer once the frame has seen it leave (the
  // frame lets the mouse go at a move outside it; the next one is a leave):
  // the pointer wiggles over the last frame until the drag holds the mouse.
  const platform::user::testing::UiDriver briefly(500);
  bool dragging = false;
  for (int wiggle = 0; wiggle < 40 && !dragging; ++wiggle) {
    display.moveTo(POINT{onto.x + wiggle % 2, onto.y});
    dragging = briefly.waitUntil([] { return platform::user::rootMouseHolder() != nullptr; });
  }
  EXPECT_TRUE(dragging);
  // The button comes up once the last frame is the active one under the
  // pointer and the drag has taken every move, as a person lets go once
  // the frame shows it takes the picture.
  EXPECT_TRUE(page.ui.waitUntil([&] { return page.ask<int>([](CGUIAlbumCtrl& a) { return a.GetActiveControl(); }) == 2; }));
  EXPECT_TRUE(platform::user::waitForQueueToDrain(page.window(), 20000));
  display.release(1);
  EXPECT_TRUE(page.ui.waitUntil([&] { return page.pathOf(2) == kPhoto; }));
  EXPECT_EQ(page.pathOf(0), "");
  EXPECT_EQ(page.pathOf(1), kOther);
  EXPECT_TRUE(waitForScreen(
      screen, page.window(),
      [&](const Screenshot& shot) { return !showsPicture(shot, frames[0]) && showsPicture(shot, frames[2]); },
      "controls-album-moved-screen.png"));
}

}  // namespace
