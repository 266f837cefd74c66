// The progress window of an application's installation and the two disc
// prompts, as a person sees and answers them.
#include "platform/files/testing/CdDrive.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/ThreadMessages.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/utility/postinstall/CDConfirmation.h"
#include "ui/utility/postinstall/CFaxConfirmation.h"
#include "ui/utility/postinstall/CInstallApp.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::takeMessagesUntil;
using platform::user::testing::UiDriver;
using postinstall::testing::text;

class SmallWindowsTest : public postinstall::testing::PostInstallTest {};

// Each row marks some programs, shows the window, then reads the line in control 6224 and the
// animation in control 6225. With markers 1 and 5 the line must be program 5's, so the higher
// number wins.
TEST_F(SmallWindowsTest, TheProgressLineIsTheMakersTextOrTheProgramsOwnAndTheMarkersAreCleared) {
  const struct {
    const char* what;
    // Used directly as indexes into g_bProgramMarker, so they must stay within 1 to 5.
    std::vector<int> markers;
    std::string preload;
    std::string line;
    bool playing;
  } cases[] = {
      {"the program's own text", {1}, "", "Installing the photo application...", true},
      {"the maker's text", {2}, "[Apps]\nP2=Installing the maker's OCR\n", "Installing the maker's OCR", true},
      {"\"Default\" is no text", {2}, "[Apps]\nP2=Default\n", "Installing the text recognition application...", true},
      {"the null text is no text", {3}, "[Apps]\nP3=None\n", "Installing the photo album...", true},
      {"two markers: the later program", {1, 5}, "", "Installing the printer tools...", true},
      {"no marker: the template's line", {}, "", "Please wait while the software is installed.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    // These options name the keys under which the preload file holds each program's line: with P2
    // set for program 2, the entry "P2=Installing the maker's OCR" becomes the line shown.
    Edition({text("IDO_PRELOAD_KEY_PROGRAM1PROGRESSSTRING", "P1"), text("IDO_PRELOAD_KEY_PROGRAM2PROGRESSSTRING", "P2"),
             text("IDO_PRELOAD_KEY_PROGRAM3PROGRESSSTRING", "P3"), text("IDO_PRELOAD_KEY_PROGRAM4PROGRESSSTRING", "P4"),
             text("IDO_PRELOAD_KEY_PROGRAM5PROGRESSSTRING", "P5")});
    if (!c.preload.empty()) Preload(c.preload);
    // Set before the window is created, because the line is checked right after CreateShown.
    for (int n : c.markers) g_bProgramMarker[n] = TRUE;
    CInstallApp window;
    ASSERT_TRUE(window.CreateShown());
    UiDriver ui;
    EXPECT_EQ(ui.text(ui.child(window.m_hWnd, 6224)), c.line);
    // The window has to use up the markers. ResetPostInstallState leaves them alone, so one still
    // set would reach the next progress window of the process.
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(g_bProgramMarker[n]) << n;
    platform::user::AnimationRecord animation;
    // The row without a marker needs an animation record too; only its playing flag differs.
    ASSERT_TRUE(platform::user::animationOf(ui.child(window.m_hWnd, 6225), animation));
    EXPECT_EQ(animation.playing, c.playing);
    if (c.markers == std::vector<int>{1}) {
      EXPECT_EQ(galleryPicture(window.m_hWnd, "postinstall-progress"), std::vector<std::string>{});
      // The picture shows on the white skin.
      EXPECT_EQ(platform::user::testing::unpaintedAreas(window.m_hWnd), std::vector<std::string>{});
    }
  }
}

TEST_F(SmallWindowsTest, TheProgressWindowsClipPlaysItsFramesOverAndOver) {
  Edition({});
  // Without a marker the clip would stand still, as the last row of the table above expects.
  g_bProgramMarker[1] = TRUE;
  CInstallApp window;
  ASSERT_TRUE(window.CreateShown());
  HWND animation = UiDriver().child(window.m_hWnd, 6225);
  platform::user::AnimationRecord record;
  ASSERT_TRUE(platform::user::animationOf(animation, record));
  EXPECT_EQ(record.clip, "#6512");
  // With a single frame, last would be 0 and the waits below would prove no movement.
  ASSERT_GT(record.frames, 1);
  EXPECT_TRUE(IsWindowVisible(animation));
  // The clock moves the frames on to the last and round to the first again.
  const int last = record.frames - 1;
  // The order proves the loop: a clip of 10 frames must reach 9, then 0, then 1. A clip that
  // stopped at its end would fail at 0.
  for (int frame : {last, 0, 1})
    EXPECT_TRUE(takeMessagesUntil([&] {
      // The record is filled again on each try, so playing and frame come from the same reading.
      return platform::user::animationOf(animation, record) && record.playing && record.frame == frame;
    })) << frame;
  window.DestroyWindow();
}

// The rows depend on their order. The third expects 1 with the disc out and a new prompt object,
// because the second row's Continue found the installer; moved to the front, it would have no such
// answer to keep.
TEST_F(SmallWindowsTest, ApplicationOnesPromptFindsItsInstallerOnTheDiscInTheCdDriveOnly) {
  Edition({text("IDO_BUNDLED_APPS1_NAME", "setup.exe"), text("IDO_BUNDLED_APP1_PATH", "Apps\\App1\\")});
  platform::testing::CdDrive cd('d');
  const std::string disc = cd.discFolder("PNQT_CD1");
  std::filesystem::create_directories(disc + "/Apps/App1");
  std::ofstream(disc + "/Apps/App1/setup.exe") << "1";
  // The last row needs this copy: the installer does exist below its root C:\, so the expected 0
  // shows that a matching file alone is not enough.
  File("C:\\Apps\\App1\\setup.exe");
  const struct {
    const char* root;
    bool inserted;
    bool continued;  // else Escape
    int result;
  } cases[] = {
      {"D:\\", false, true, 0},
      {"D:\\", true, true, 1},
      // Escape keeps the last Continue's answer.
      {"D:\\", false, false, 1},
      // A copy on a hard disk is never the disc.
      {"C:\\", true, true, 0},
  };
  // Declared outside the loop so that only the first prompt is pictured.
  bool pictured = false;
  for (const auto& c : cases) {
    if (c.inserted) ASSERT_TRUE(cd.insert("PNQT_CD1"));
    else cd.eject();
    // The prompt is given no arguments, so the root has to be in this global before it opens.
    std::strcpy(g_szMediaRootPath, c.root);
    CFaxConfirmation prompt;
    // RunModal returns only when the prompt closes, so the second callable has to answer it
    // meanwhile.
    const int result = shownWhileDriven<int>([&] { return prompt.RunModal(); },
                                             [&](UiDriver& ui) {
                                               HWND dialog = ui.waitFor(Query::ofText("Printer software setup"));
                                               // A failed ASSERT leaves only this lambda, not the
                                               // test around it.
                                               ASSERT_NE(dialog, nullptr);
                                               if (!pictured) {
                                                 EXPECT_EQ(galleryPicture(dialog, "postinstall-disc-one-prompt"),
                                                           std::vector<std::string>{});
                                               }
                                               pictured = true;
                                               if (c.continued) ui.click(ui.child(dialog, 6036));
                                               else ui.pressKey(ui.child(dialog, 6036), VK_ESCAPE);
                                               // Every row's prompt has the same title; waiting
                                               // here keeps the next row from finding this one.
                                               ASSERT_TRUE(ui.waitUntilGone(dialog));
                                             });
    EXPECT_EQ(result, c.result) << c.root << " inserted " << c.inserted << " continued " << c.continued;
  }
}

TEST_F(SmallWindowsTest, TheInstallationDiscPromptOnlyCloses) {
  CDConfirmation prompt;
  const INT_PTR result = shownWhileDriven<INT_PTR>([&] { return prompt.DoModal(); },
                                                   [&](UiDriver& ui) {
                                                     HWND dialog = ui.waitFor(Query::ofText("Printer software setup"));
                                                     ASSERT_NE(dialog, nullptr);
                                                     EXPECT_EQ(galleryPicture(dialog, "postinstall-disc-prompt"),
                                                               std::vector<std::string>{});
                                                     // Its Continue is the skin's face on white.
                                                     HWND button = ui.child(dialog, 6036);
                                                     // The low style bits hold the button type as one
                                                     // number, not as separate flags, so they are masked
                                                     // and compared whole. A plain bit test for
                                                     // BS_OWNERDRAW would also match other button types.
                                                     EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK,
                                                               BS_OWNERDRAW);
                                                     EXPECT_EQ(platform::user::testing::unpaintedAreas(dialog),
                                                               std::vector<std::string>{});
                                                     ui.pressKey(ui.child(dialog, 6036), VK_RETURN);
                                                     ASSERT_TRUE(ui.waitUntilGone(dialog));
                                                   });
  // 1 is the value of IDOK, here the answer to Return on the prompt's button.
  EXPECT_EQ(result, 1);
}

}  // namespace
