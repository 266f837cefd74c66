// The file preview page's delete question as a person meets it: the count
// of the chosen items as it was given, the texts for folders or for files,
// Yes answering 6, No 7 and Escape cancelling.
#include "center/app/shell/TextPageNoticeDlg.h"

#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace text_page_notice_dlg_test {
namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// Takes the expected wording from the string resources, so a CenterResources object must be alive
// when it is called.
std::string loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text.str();
}

// Sets both members before DoModal, since the dialog reads them only as it starts, and returns the
// dialog's answer. `drive` has to close the window, or the call does not come back.
INT_PTR runQuestion(int count, int folders, const std::function<void(UiDriver&, HWND)>& drive) {
  CTextPageNoticeDlg question;
  question.m_nItemCount = count;
  question.m_bFolders = folders;
  return platform::user::testing::shownWhileDriven<INT_PTR>([&] { return question.DoModal(); },
                                                            [&](UiDriver& ui) {
                                                              // The title tells the question apart from other
                                                              // windows of the standard dialog class #32770.
                                                              HWND window = ui.waitFor(
                                                                  Query::ofClass("#32770").withText("Delete"));
                                                              ASSERT_NE(window, nullptr);
                                                              drive(ui, window);
                                                            });
}

// Files and folders each have their own heading and question, and the rows name the resource
// numbers directly, so swapping a pair in the dialog fails here. The count 1250 has to appear as
// plain digits, with no thousands separator.
TEST(TextPageNoticeDlgTest, ItShowsTheCountAsGivenWithTheTextsOfFoldersOrFiles) {
  // Declared first, so that it is there for the dialog template and texts and is released only
  // after the last dialog has closed.
  center::testing::CenterResources resources;
  ASSERT_NE(resources.module(), nullptr);
  const struct {
    int count;
    int folders;
    UINT heading;
    UINT question;
    const char* shown;
    const char* picture;
  } cases[] = {{3, 0, 3848, 3851, "3", "center-delete-question-files"},
               {1, 1, 3849, 3850, "1", "center-delete-question-folders"},
               {1250, 0, 3848, 3851, "1250", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(runQuestion(c.count, c.folders,
                          [&](UiDriver& ui, HWND window) {
                            EXPECT_EQ(ui.text(ui.child(window, CTextPageNoticeDlg::kCount)), c.shown);
                            EXPECT_EQ(ui.text(ui.child(window, CTextPageNoticeDlg::kHeading)), loaded(c.heading));
                            EXPECT_EQ(ui.text(ui.child(window, CTextPageNoticeDlg::kQuestion)), loaded(c.question));
                            // The row with 1250 has no picture and checks the texts alone.
                            if (c.picture)
                              EXPECT_EQ(platform::user::testing::galleryPicture(window, c.picture),
                                        std::vector<std::string>{});
                            // The answer does not matter to this test, but the dialog has to be
                            // closed for DoModal to return; No gives the IDNO expected below.
                            ASSERT_TRUE(ui.click(ui.child(window, CTextPageNoticeDlg::kNo)));
                            ASSERT_TRUE(ui.waitUntilGone(window));
                          }),
              IDNO);
  }
}

// Yes and No are compared with the plain numbers 6 and 7, which pins the values a caller receives
// and not just the names IDYES and IDNO.
TEST(TextPageNoticeDlgTest, YesAnswersSixNoSevenAndEscapeCancels) {
  center::testing::CenterResources resources;
  const struct {
    const char* what;
    int button;  // 0: Escape
    INT_PTR answer;
  } cases[] = {{"Yes", CTextPageNoticeDlg::kYes, 6}, {"No", CTextPageNoticeDlg::kNo, 7}, {"Escape", 0, IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runQuestion(2, 0,
                          [&](UiDriver& ui, HWND window) {
                            // 0 is free to stand for Escape because the buttons' ids are 2134 and
                            // 2135. The key goes to the Yes button, a child, and still has to
                            // cancel the whole dialog.
                            if (c.button)
                              ASSERT_TRUE(ui.click(ui.child(window, c.button)));
                            else
                              ASSERT_TRUE(ui.pressKey(ui.child(window, CTextPageNoticeDlg::kYes), VK_ESCAPE));
                            ASSERT_TRUE(ui.waitUntilGone(window));
                          }),
              c.answer);
  }
}

}  // namespace
}  // namespace text_page_notice_dlg_test
