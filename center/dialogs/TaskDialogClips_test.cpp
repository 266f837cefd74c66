// The clips of the task dialogs play: the lamp dialog's and the 3D window's
// frames move on with the clock.
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDialogsCaller.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/ThreadMessages.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using center::testing::TaskDialogsCaller;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::takeMessagesUntil;
using platform::user::testing::UiDriver;

// Every dialog and window looked up in these tests is found by this caption.
constexpr const char* kTaskCaption = "Scanner Tasks";

// The frames the control shows, until it has shown each of `frames` in turn.
bool showsInTurn(HWND animation, const std::vector<int>& frames,
                 const std::function<bool(const std::function<bool()>&)>& wait) {
  // Each frame gets its own wait, begun only after the one before it was seen, so the list is an
  // order and not a set. The callers' run of last frame, 0, 1 thus needs the clip to start over at
  // its end.
  for (int frame : frames) {
    // The record is read anew at every check, and a clip that stands still on the wanted frame
    // does not count.
    const bool shown = wait([&] {
      platform::user::AnimationRecord record;
      return platform::user::animationOf(animation, record) && record.playing && record.frame == frame;
    });
    if (!shown) return false;
  }
  return true;
}

TEST(TaskDialogClipsTest, TheLampDialogsClipPlaysWhileTheLampWarms) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // With answer 3 the lamp does not count as warm, so the dialog stays up until the click below
  // ends it.
  center::testing::setTwainDeviceAnswer(3);
  center::testing::resetTwainLampQuestions();
  void* callback = reinterpret_cast<void*>(&center::testing::twainLampCallback);
  const int answer =
      shownWhileDriven<int>([&] { return library.show(2, 0, callback, nullptr); },
                            [&](UiDriver& ui) {
                              HWND dialog = ui.waitFor(Query::ofText(kTaskCaption));
                              ASSERT_NE(dialog, nullptr);
                              HWND animation = ui.child(dialog, 16011);
                              platform::user::AnimationRecord record;
                              ASSERT_TRUE(platform::user::animationOf(animation, record));
                              EXPECT_EQ(record.clip, "#16012");
                              // With at least 3 frames the run has three different ones: 3 frames
                              // give 2, 0, 1, while 2 frames would give 1, 0, 1.
                              ASSERT_GT(record.frames, 2);
                              EXPECT_TRUE(showsInTurn(animation, {record.frames - 1, 0, 1},
                                                      [&](const std::function<bool()>& c) { return ui.waitUntil(c); }));
                              ui.click(ui.child(dialog, 2));
                            });
  EXPECT_EQ(answer, 3);
}

TEST(TaskDialogClipsTest, TheThreeDWindowsClipPlaysWhileItShows) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The last argument is the show flag: 1 shows the window and null hides it. The call returns
  // while the window stays up, so no driver is needed.
  EXPECT_EQ(library.show(22, 0, nullptr, reinterpret_cast<void*>(std::intptr_t{1})), 1);
  HWND window = UiDriver(2000).find(Query::ofText(kTaskCaption));
  ASSERT_NE(window, nullptr);
  HWND animation = GetDlgItem(window, 19115);
  platform::user::AnimationRecord record;
  ASSERT_TRUE(platform::user::animationOf(animation, record));
  EXPECT_EQ(record.clip, "#19117");
  ASSERT_GT(record.frames, 2);
  // The window lives on this thread: its timer comes with this thread's messages.
  EXPECT_TRUE(showsInTurn(animation, {record.frames - 1, 0, 1},
                          [](const std::function<bool()>& c) { return takeMessagesUntil(c); }));
  // Both calls answer 1, so only the window's handle tells that it is gone.
  EXPECT_EQ(library.show(22, 0, nullptr, nullptr), 1);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
