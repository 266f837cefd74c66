// The resource library as the controls and the center program meet it:
// the dialogs with their texts as they stand in the ANSI page of the
// center's roots, and the animation buttons' clips of the given shape.
#include "center/controls/ControlsModule.h"
#include "platform/classlib/classlib.h"
#include "platform/gdi/clips.h"
#include "platform/resources/resources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace controls_resources_test {
namespace {

using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

TEST(ControlsResourcesTest, TheAlbumPageWarningShowsItsChineseTextsThroughTheChain) {
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  CDialog warning(24084u);
  std::vector<std::string> texts;
  shownWhileDriven<INT_PTR>([&] { return warning.DoModal(); },
                            [&](UiDriver& ui) {
                              // "确认删除"
                              HWND dialog = ui.waitFor(Query::ofText("\xC8\xB7\xC8\xCF\xC9\xBE\xB3\xFD"));
                              ASSERT_NE(dialog, nullptr);
                              for (int id : {24084, 24085, 24086, 24087})
                                texts.push_back(ui.text(ui.child(dialog, id)));
                              EXPECT_EQ(
                                  platform::user::testing::galleryPicture(dialog, "controls-album-delete-warning"),
                                  std::vector<std::string>{});
                              ASSERT_TRUE(ui.click(ui.child(dialog, 24087)));
                            });
  EXPECT_EQ(
      texts,
      (std::vector<std::string>{
          "\xC4\xFA\xC8\xB7\xC8\xCF\xD2\xAA\xC9\xBE\xB3\xFD\xB5\xB1\xC7\xB0\xB5\xC4\xD5\xD5\xC6\xAC\xD2\xB3\xC3\xE6"
          "\xC2\xF0\xA3\xBF",
          "\xC9\xBE\xB3\xFD\xD2\xB3\xC3\xE6\xCA\xB1\xD7\xDC\xCA\xC7\xCF\xD4\xCA\xBE\xB4\xCB\xD0\xC5\xCF\xA2\xA1\xA3",
          "\xCA\xC7(&Y)", "\xB7\xF1(&N)"}));
}

TEST(ControlsResourcesTest, TheTextEntryDialogHoldsItsControlsInTheSongFace) {
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  CDialog entry(135u);
  shownWhileDriven<INT_PTR>([&] { return entry.DoModal(); },
                            [&](UiDriver& ui) {
                              // The template has no caption text of its own.
                              HWND dialog = ui.waitFor(Query::ofClass("#32770").withText(""));
                              ASSERT_NE(dialog, nullptr);
                              HWND edit = ui.child(dialog, 1123);
                              ASSERT_NE(edit, nullptr);
                              EXPECT_EQ(ui.text(ui.child(dialog, 2152)), "\xCE\xC4\xD7\xD6");      // "文字"
                              EXPECT_EQ(ui.text(ui.child(dialog, IDOK)), "\xC8\xB7\xB6\xA8");      // "确定"
                              EXPECT_EQ(ui.text(ui.child(dialog, IDCANCEL)), "\xC8\xA1\xCF\xFB");  // "取消"
                              EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE);
                              ASSERT_TRUE(ui.type(edit, "ab"));
                              EXPECT_EQ(ui.text(edit), "ab");
                              EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "controls-text-entry-template"),
                                        std::vector<std::string>{});
                              ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
                            });
}

TEST(ControlsResourcesTest, TheButtonClipsAreTwentyFourBitFramesOfTheirCountAndRate) {
  ASSERT_NE(InitControlsDLL(), 0);
  const HMODULE library = center::controls::resourceModule();
  ASSERT_NE(library, nullptr);
  const struct {
    WORD id;
    std::size_t frames;
    DWORD microseconds;
  } clips[] = {{24200, 82, 33333}, {24201, 45, 66666}, {24202, 89, 33333}};
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.id);
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(clip.id), "AVI");
    ASSERT_NE(found, nullptr);
    platform::AviClip decoded;
    ASSERT_EQ(
        platform::decodeAviClip(LockResource(LoadResource(library, found)), SizeofResource(library, found), &decoded),
        ERROR_SUCCESS);
    EXPECT_EQ(decoded.frames.size(), clip.frames);
    EXPECT_EQ(decoded.frameMicroseconds, clip.microseconds);
    for (const auto& frame : decoded.frames) {
      EXPECT_EQ(frame.header.biWidth, 32);
      EXPECT_EQ(frame.header.biHeight, 34);
      EXPECT_EQ(frame.header.biBitCount, 24);
      EXPECT_EQ(frame.header.biCompression, static_cast<DWORD>(BI_RGB));
    }
  }
}

}  // namespace
}  // namespace controls_resources_test
