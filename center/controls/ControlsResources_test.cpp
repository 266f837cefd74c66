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

// Reads the four texts while the dialog is up and compares them only after the modal call has
// returned.
TEST(ControlsResourcesTest, TheAlbumPageWarningShowsItsEnglishTextsInAChineseRoot) {
  // Must come first: the dialog's template is in the resource library, which the resource chain
  // reaches only once this call has linked it.
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  CDialog warning(24084u);
  std::vector<std::string> texts;
  // DoModal holds its caller until the dialog ends, so the second function does the looking and
  // clicking while the dialog is up.
  shownWhileDriven<INT_PTR>([&] { return warning.DoModal(); },
                            [&](UiDriver& ui) {
                              HWND dialog = ui.waitFor(Query::ofText("Confirm Delete"));
                              ASSERT_NE(dialog, nullptr);
                              // The order of the ids is the order of the expected texts: the
                              // question, the check box, then the two buttons.
                              for (int id : {24084, 24085, 24086, 24087})
                                texts.push_back(ui.text(ui.child(dialog, id)));
                              EXPECT_EQ(
                                  platform::user::testing::galleryPicture(dialog, "controls-album-delete-warning"),
                                  std::vector<std::string>{});
                              // 24087 is the control whose text is read last above, "&No".
                              ASSERT_TRUE(ui.click(ui.child(dialog, 24087)));
                            });
  EXPECT_EQ(
      texts,
      (std::vector<std::string>{"Are you sure you want to delete the current photo page?",
                                "Always show this message when a page is deleted.", "&Yes", "&No"}));
}

TEST(ControlsResourcesTest, TheTextEntryDialogHoldsItsControlsWithEnglishTexts) {
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  // A plain CDialog on template 135, so what is tested is the template itself, without the code of
  // a dialog class of its own.
  CDialog entry(135u);
  shownWhileDriven<INT_PTR>([&] { return entry.DoModal(); },
                            [&](UiDriver& ui) {
                              // The template has no caption text of its own.
                              HWND dialog = ui.waitFor(Query::ofClass("#32770").withText(""));
                              ASSERT_NE(dialog, nullptr);
                              // Checked for null before its style is read and text is typed into
                              // it.
                              HWND edit = ui.child(dialog, 1123);
                              ASSERT_NE(edit, nullptr);
                              EXPECT_EQ(ui.text(ui.child(dialog, 2152)), "Text");
                              EXPECT_EQ(ui.text(ui.child(dialog, 2153)), "Preview");
                              EXPECT_EQ(ui.text(ui.child(dialog, IDOK)), "OK");
                              EXPECT_EQ(ui.text(ui.child(dialog, IDCANCEL)), "Cancel");
                              // The style comes from the template; without this bit the box would
                              // hold a single line.
                              EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE);
                              ASSERT_TRUE(ui.type(edit, "ab"));
                              EXPECT_EQ(ui.text(edit), "ab");
                              EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "controls-text-entry-template"),
                                        std::vector<std::string>{});
                              // CDialog's own handling of IDCANCEL ends the dialog, which lets
                              // DoModal return.
                              ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
                            });
}

TEST(ControlsResourcesTest, TheButtonClipsAreTwentyFourBitFramesOfTheirCountAndRate) {
  ASSERT_NE(InitControlsDLL(), 0);
  // The clips are looked up in this one module by its handle, not along the resource chain, so the
  // handle must be there before the loop.
  const HMODULE library = center::controls::resourceModule();
  ASSERT_NE(library, nullptr);
  // The last value is the time one frame stays up: 33333 microseconds is about 30 frames a second,
  // 66666 about 15. So 82 frames at 33333 run for about 2.7 seconds and 45 at 66666 for about 3.
  const struct {
    WORD id;
    std::size_t frames;
    DWORD microseconds;
  } clips[] = {{24200, 82, 33333}, {24201, 45, 66666}, {24202, 89, 33333}};
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.id);
    // The type is the string "AVI", not one of the numbered standard types, while the name is a
    // number and so goes through MAKEINTRESOURCEA.
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(clip.id), "AVI");
    ASSERT_NE(found, nullptr);
    platform::AviClip decoded;
    // An ASSERT, since the frames below mean nothing unless the clip was decoded; a failure ends
    // the test at this clip, which the trace names by its id.
    ASSERT_EQ(
        platform::decodeAviClip(LockResource(LoadResource(library, found)), SizeofResource(library, found), &decoded),
        ERROR_SUCCESS);
    EXPECT_EQ(decoded.frames.size(), clip.frames);
    EXPECT_EQ(decoded.frameMicroseconds, clip.microseconds);
    // Each frame carries a header of its own, so each is checked and not just the first.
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
